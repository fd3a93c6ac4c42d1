#include <gtest/gtest.h>

#include "arrangements/window_match.h"

namespace kf {
namespace {

StoodWindow Stood(std::u16string program, std::u16string title, std::u16string className,
                  WindowHandle window = 0, std::uint32_t process = 0) {
    StoodWindow stood;
    stood.program = std::move(program);
    stood.title = std::move(title);
    stood.identity = {window, process, 1000, std::move(className)};
    return stood;
}

OpenWindow Open(std::u16string program, std::u16string title, std::u16string className,
                WindowHandle window, std::uint32_t process, std::uint64_t start = 1000) {
    return {{window, process, start, std::move(className)}, std::move(program), std::move(title)};
}

struct MatchCase {
    const char* name;
    std::vector<StoodWindow> stood;
    std::vector<OpenWindow> open;
    std::vector<WindowMatch> expected;
};

TEST(MatchWindows, EachRecordedWindowFindsItsOwnOpenWindow) {
    using M = MatchedBy;
    const std::vector<MatchCase> cases = {
        {"the same window, renamed meanwhile",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x10, 7)},
         {Open(u"ed.exe", u"b.txt - Ed", u"EdMain", 0x10, 7)},
         {{0, 0, M::SameWindow}}},
        {"the same window beats a window titled as it was",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x10, 7)},
         {Open(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x20, 7),
          Open(u"ed.exe", u"b.txt - Ed", u"EdMain", 0x10, 7)},
         {{0, 1, M::SameWindow}}},
        {"a handle reused by another process is not the same window",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x10, 7)},
         {Open(u"mail.exe", u"Inbox", u"MailMain", 0x10, 8)},
         {}},
        {"a handle reused by a later process of the same id is not the same window",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x10, 7)},
         {Open(u"ed.exe", u"c.txt - Ed", u"EdMain", 0x10, 7, 2000)},
         {{0, 0, M::ProgramAndClass}}},
        {"after a restart: by program and title, program in any letter case",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x10, 7)},
         {Open(u"ED.EXE", u"a.txt - Ed", u"EdMain", 0x99, 12)},
         {{0, 0, M::ProgramAndTitle}}},
        {"the title compared exactly",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain")},
         {Open(u"ed.exe", u"A.TXT - Ed", u"Other", 0x99, 12)},
         {}},
        {"the same title in another program is another window",
         {Stood(u"ed.exe", u"Untitled", u"EdMain")},
         {Open(u"paint.exe", u"Untitled", u"EdMain", 0x99, 12)},
         {}},
        {"by title before by class, whichever comes first",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain"), Stood(u"ed.exe", u"b.txt - Ed", u"EdMain")},
         {Open(u"ed.exe", u"new - Ed", u"edmain", 0x30, 12),
          Open(u"ed.exe", u"b.txt - Ed", u"EdMain", 0x31, 12)},
         {{0, 0, M::ProgramAndClass}, {1, 1, M::ProgramAndTitle}}},
        {"two windows titled alike take the open ones in order",
         {Stood(u"ed.exe", u"Untitled", u"EdMain"), Stood(u"ed.exe", u"Untitled", u"EdMain"),
          Stood(u"ed.exe", u"Untitled", u"EdMain")},
         {Open(u"ed.exe", u"Untitled", u"EdMain", 0x40, 12),
          Open(u"ed.exe", u"Untitled", u"EdMain", 0x41, 12)},
         {{0, 0, M::ProgramAndTitle}, {1, 1, M::ProgramAndTitle}}},
        {"an open window is taken once",
         {Stood(u"ed.exe", u"a.txt - Ed", u"EdMain"), Stood(u"ed.exe", u"a.txt - Ed", u"EdMain")},
         {Open(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x40, 12)},
         {{0, 0, M::ProgramAndTitle}}},
        {"an unknown program matches only the same window",
         {Stood(u"", u"Admin tool", u"Tool", 0x50, 3), Stood(u"", u"Admin tool", u"Tool")},
         {Open(u"", u"Admin tool", u"Tool", 0x51, 3), Open(u"", u"Admin tool", u"Tool", 0x50, 3)},
         {{0, 1, M::SameWindow}}},
        {"a row's place is the row's to find, never matched here",
         {StoodWindow{2, u"a.txt - Ed", 0, {}, u"ed.exe"}},
         {Open(u"ed.exe", u"a.txt - Ed", u"EdMain", 0x40, 12)},
         {}},
    };
    for (const MatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(MatchWindows(test.stood, test.open), test.expected);
    }
}

DisplayMonitor Monitor(std::u16string identity, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height) {
    return {std::move(identity), {left, top, left + width, top + height}};
}

TEST(LocatePlace, APlaceGoesWithItsMonitorWhereverItIsAndIsReportedWhereItIsMissing) {
    const Arrangement saved = MakeArrangement({Monitor(u"laptop", 0, 0, 1920, 1080),
                                               Monitor(u"desk", 1920, 0, 2560, 1440),
                                               Monitor(u"", -1280, 0, 1280, 1024)});
    // In the fixed order: "" (the unnamed one), "desk", "laptop".
    const auto on = [](std::optional<std::size_t> monitor, std::int32_t x, std::int32_t y) {
        StoodWindow stood;
        stood.monitor = monitor;
        stood.place = {x, y, 800, 600, false};
        return stood;
    };
    struct Case {
        const char* name;
        StoodWindow stood;
        Arrangement present;
        std::optional<std::int32_t> x, y; // none: no place
        bool missing;
    };
    const std::vector<Case> cases = {
        {"the same monitors", on(1, 2000, 50), saved, 2000, 50, false},
        {"the desk monitor now left of the laptop", on(1, 2000, 50),
         MakeArrangement(
             {Monitor(u"laptop", 0, 0, 1920, 1080), Monitor(u"DESK", -2560, -200, 2560, 1440)}),
         -2480, -150, false},
        {"the desk monitor missing", on(1, 2000, 50),
         MakeArrangement({Monitor(u"laptop", 0, 0, 1920, 1080)}), std::nullopt, std::nullopt, true},
        {"the desk monitor at another resolution: still the desk", on(1, 2000, 50),
         MakeArrangement({Monitor(u"desk", 0, 0, 1920, 1080)}), 80, 50, false},
        {"an unnamed monitor known by its rectangle", on(0, -1000, 10),
         MakeArrangement({Monitor(u"", -1280, 0, 1280, 1024)}), -1000, 10, false},
        {"an unnamed monitor moved is another monitor", on(0, -1000, 10),
         MakeArrangement({Monitor(u"", 1920, 0, 1280, 1024)}), std::nullopt, std::nullopt, true},
        {"on no monitor when saved: as it was", on(std::nullopt, 9000, 9000),
         MakeArrangement({Monitor(u"laptop", 0, 0, 1920, 1080)}), 9000, 9000, false},
        {"moved beyond the numbers a window can have", on(1, 2147483000, 50),
         MakeArrangement({Monitor(u"desk", 5000, 0, 2560, 1440)}), std::nullopt, std::nullopt,
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const PresentPlace found = LocatePlace(test.stood, saved, test.present);
        EXPECT_EQ(found.monitorMissing, test.missing);
        ASSERT_EQ(found.place.has_value(), test.x.has_value());
        if (found.place) {
            EXPECT_EQ(found.place->x, *test.x);
            EXPECT_EQ(found.place->y, *test.y);
            EXPECT_EQ(found.place->width, 800);
        }
    }
    // Twins of one identity: the one of the same size first.
    const Arrangement twins = MakeArrangement(
        {Monitor(u"desk", 0, 0, 1920, 1080), Monitor(u"desk", 1920, 0, 2560, 1440)});
    EXPECT_EQ(LocatePlace(on(1, 2000, 50), saved, twins).monitor, 1u);
}

} // namespace
} // namespace kf
