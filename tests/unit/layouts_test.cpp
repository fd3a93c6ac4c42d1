/*
 * Checks the rules for layout names and the life of a saved layout: saving, listing, replacing,
 * loading, deleting and planning a restore. The functions under test are given a store that keeps
 * its values in a map, so no registry is touched, and the lines they return are compared word for
 * word. The store tests save windows from one shared desk under made-up monitors, then look at the
 * store, the decoded record or the restore plan. Steps within a test build on each other, because
 * the store carries its contents from one call to the next.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text.h"
#include "layouts/layout_name.h"
#include "layouts/layouts.h"

#include <map>

namespace kf {
namespace {

TEST(LayoutName, OnlyNamesSafeOnACommandLineInTheRegistryAndAsAFileAreTaken) {
    // The rows sit on both sides of each limit: a name of exactly kMostLayoutNameUnits passes and
    // one unit more fails. A device name is refused in any letter case and also with an extension
    // (con.txt), while com0 and console pass, so a mere prefix match would be too strict.
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {u"coding", true},
        {u"Meeting room 2", true},
        {u"é €", true},
        {std::u16string(kMostLayoutNameUnits, u'x'), true},
        {u"", false},
        {std::u16string(kMostLayoutNameUnits + 1, u'x'), false},
        {std::u16string(5000, u'x'), false},
        {u"say \"hi\"", false},
        {u"a\\b", false},
        {u"a/b", false},
        {u"what?", false},
        {u"tab\there", false},
        {u"line\nbreak", false},
        {u"con", false},
        {u"CON", false},
        {u"con.txt", false},
        {u"Lpt9", false},
        {u"com0", true},
        {u"console", true},
        {u" lead", false},
        {u"trail.", false},
        {u"-x", false},
        {u"x-", true},
        {u"trail.", false},
        {u"-x", false},
        {u"x-", true},
    };
    for (const auto& [name, good] : cases) {
        // The name is cut to 40 units so that a failure on the 5000-unit row stays readable;
        // substr from 0 is also valid for the empty name.
        SCOPED_TRACE(ToUtf8(name.substr(0, 40)));
        // LayoutNameProblem returns the reason for a refusal, so a good name is one that gets no
        // value back.
        EXPECT_EQ(!LayoutNameProblem(name).has_value(), good);
    }
    EXPECT_EQ(*LayoutNameProblem(u""), u"a layout name cannot be empty");
    EXPECT_TRUE(SameLayoutName(u"Coding", u"cODING"));
    EXPECT_FALSE(SameLayoutName(u"Coding", u"Coding 2"));
}

// The store in memory, names kept as first written (as the registry does), compared as it
// compares them; a name in `unreadable` throws as data of the wrong type does.
class FakeLayoutStore : public LayoutStore {
public:
    // Names come out in the map's order of code units, not in the order they were written.
    std::vector<std::u16string> Names() override {
        std::vector<std::u16string> names;
        for (const auto& [name, text] : values)
            names.push_back(name);
        return names;
    }
    // The lookup is exact, letter case included, so a caller has to find the stored spelling
    // first. The unreadable check comes before it, which lets a name be listed by Names and still
    // throw here.
    std::u16string Read(std::u16string_view name) override {
        if (unreadable.count(std::u16string(name)))
            throw Error(u"Invalid data type for '" + std::u16string(name) + u"'");
        const auto found = values.find(std::u16string(name));
        // A name that is absent reads as empty text, just like a value stored empty; no error
        // tells the two apart.
        return found == values.end() ? std::u16string() : found->second;
    }
    void Write(std::u16string_view name, std::u16string_view text) override {
        // Thrown before the map is touched, so a refused write leaves the old value in place.
        if (refuse)
            throw Error(u"Failed to set data for '" + std::u16string(name) + u"'");
        // The key is taken as given: writing "CODING" beside "Coding" would make a second entry.
        // The size checks in the tests rely on this to notice a save that did not reuse the stored
        // spelling.
        values[std::u16string(name)] = std::u16string(text);
    }
    // Erasing a key that is not there does nothing, so a delete under another spelling shows up as
    // a value left behind.
    void Remove(std::u16string_view name) override { values.erase(std::u16string(name)); }

    std::map<std::u16string, std::u16string> values;
    std::map<std::u16string, bool> unreadable;
    bool refuse = false;
};

// Takes a position and a size and stores edges: 1920, 0, 2560, 1440 becomes left 1920, top 0,
// right 4480, bottom 1440.
DisplayMonitor Monitor(std::u16string identity, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height) {
    return {std::move(identity), {left, top, left + width, top + height}};
}

Arrangement Docked() {
    return MakeArrangement(
        {Monitor(u"laptop", 0, 0, 1920, 1080), Monitor(u"desk", 1920, 0, 2560, 1440)});
}

Arrangement Undocked() {
    return MakeArrangement({Monitor(u"laptop", 0, 0, 1920, 1080)});
}

// Each window made here gets the same 100, 5 and "EdMain", the mail window too, so they differ
// just by handle, program, title and place.
WindowNow Window(std::u16string program, std::u16string title, WindowHandle handle,
                 WindowPlace place) {
    return {{{handle, 100, 5, u"EdMain"}, std::move(program), std::move(title)}, place};
}

// The two "Untitled - Ed" windows share program and title on purpose: one stands maximized on the
// desk monitor, the other minimized on the laptop, so matching has to cope with duplicates. The
// two flags after the size are maximized, then minimized.
const std::vector<WindowNow> kDesk = {
    Window(u"ed.exe", u"a.txt - Ed", 0x10, {100, 100, 800, 600}),
    Window(u"ed.exe", u"Untitled - Ed", 0x11, {2000, 50, 1000, 700, true}),
    Window(u"ed.exe", u"Untitled - Ed", 0x12, {300, 200, 640, 480, false, true}),
    Window(u"mail.exe", u"Inbox", 0x13, {2100, 100, 900, 900}),
};

std::u16string Joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines)
        text += line + u"\n";
    return text;
}

TEST(Layouts, SavedListedReplacedAndDeleted) {
    FakeLayoutStore store;
    const LayoutCommandResult saved =
        SaveLayout(store, u"Coding", kDesk, Docked(), 1799999999, true);
    EXPECT_EQ(saved.exitCode, kLayoutDone);
    EXPECT_EQ(Joined(saved.lines),
              u"Saved layout \"Coding\": 4 windows on 2 monitors (2560 x 1440, 1920 x 1080).\n"
              u"  ed.exe \"a.txt - Ed\": 100, 100, 800 x 600\n"
              u"  ed.exe \"Untitled - Ed\": 2000, 50, 1000 x 700, maximized\n"
              u"  ed.exe \"Untitled - Ed\": 300, 200, 640 x 480, minimized\n"
              u"  mail.exe \"Inbox\": 2100, 100, 900 x 900\n");
    const PlacesRecord layout = DecodeRecord(store.values.at(u"Coding"));
    EXPECT_TRUE(layout.visibleFrame);
    // An ASSERT, because the lines below index into the windows and would read past the end of a
    // shorter list.
    ASSERT_EQ(layout.windows.size(), 4u);
    // "desk" comes first in the fixed order; a window lies on the monitor it overlaps most.
    EXPECT_EQ(layout.windows[1].monitor, 0u);
    // The window spans 100 to 900 across, inside the laptop's 0 to 1920, and the laptop is second
    // in the fixed order.
    EXPECT_EQ(layout.windows[0].monitor, 1u);
    EXPECT_EQ(layout.windows[2].identity.window, 0x12u);

    // A time of 0 stands for no known time, which the listing below spells out instead of printing
    // 1970.
    SaveLayout(store, u"train", {kDesk[0]}, Undocked(), 0, false);
    // Listed with the laptop alone present, so "train" matches the monitors and "Coding" does not.
    // The time 1799999999 is 07:59:59, shown as 07:59: seconds are cut off, not rounded up.
    EXPECT_EQ(Joined(ListLayouts(store, Undocked()).lines),
              u"\"Coding\": 4 windows, saved 2027-01-15 07:59 UTC on 2 monitors (2560 x 1440, "
              u"1920 x 1080), other monitors.\n"
              u"\"train\": 1 window, saved at an unknown time on 1 monitor (1920 x 1080), the "
              u"monitors present.\n");

    // The same name in another letter case is the same layout, replaced where it is kept.
    const LayoutCommandResult replaced =
        SaveLayout(store, u"CODING", {kDesk[3]}, Docked(), 5, false);
    EXPECT_EQ(replaced.lines.front(),
              u"Replaced layout \"Coding\": 1 window on 2 monitors (2560 x 1440, 1920 x 1080).");
    EXPECT_EQ(store.values.size(), 2u);
    // One window, not five: a replacement drops the old windows rather than adding to them.
    EXPECT_EQ(DecodeRecord(store.values.at(u"Coding")).windows.size(), 1u);

    // 951782400 is midnight on 29 February 2000, a leap day because 2000 divides by 400; 3599
    // seconds more is 00:59:59, again cut to the minute.
    EXPECT_EQ(SavedAtText(951782400 + 3599), u"2000-02-29 00:59 UTC");

    // The answer quotes the stored spelling, not the one typed.
    EXPECT_EQ(DeleteLayout(store, u"coding").lines,
              std::vector<std::u16string>{u"Deleted layout \"Coding\"."});
    EXPECT_EQ(store.values.count(u"Coding"), 0u);
    EXPECT_EQ(store.values.count(u"train"), 1u);
    DeleteLayout(store, u"train");
    EXPECT_EQ(ListLayouts(store, Docked()).lines,
              std::vector<std::u16string>{u"No layout is saved. Save one with /save NAME."});
}

// The registry folds the case of every letter, not only of A to Z: "äpfel" is the value
// "Äpfel". A store that says so has the layout found, replaced (as it is spelled there) and
// deleted under either spelling, never a second one added beside it.
class FoldingLayoutStore final : public FakeLayoutStore {
public:
    // Both sides are folded, so it does not matter which of the two is the stored one.
    bool SameName(std::u16string_view stored, std::u16string_view name) override {
        return Folded(stored) == Folded(name);
    }

private:
    static std::u16string Folded(std::u16string_view text) {
        std::u16string folded = FoldAsciiCase(text);
        // Capitals from U+00C0 to U+00DE lie 0x20 below their small letters: U+00C4 becomes
        // U+00E4. U+00D7 is the multiplication sign and is left out, as adding 0x20 would turn it
        // into the division sign U+00F7.
        for (char16_t& unit : folded)
            if (unit >= u'\u00C0' && unit <= u'\u00DE' && unit != u'\u00D7')
                unit = static_cast<char16_t>(unit + 0x20);
        return folded;
    }
};

TEST(Layouts, ANameIsTheStoresWhateverLettersItFolds) {
    FoldingLayoutStore store;
    SaveLayout(store, u"\u00C4pfel", {kDesk[0]}, Docked(), 1, false);
    EXPECT_EQ(SaveLayout(store, u"\u00E4pfel", {kDesk[3]}, Docked(), 2, false).lines.front(),
              u"Replaced layout \"\u00C4pfel\": 1 window on 2 monitors (2560 x 1440, 1920 x "
              u"1080).");
    ASSERT_EQ(store.values.size(), 1u);
    // The key keeps its first spelling while the contents are those of the second save.
    EXPECT_EQ(DecodeRecord(store.values.at(u"\u00C4pfel")).windows.front().title, u"Inbox");
    // Small umlaut with capital ASCII letters: this spelling is found just when both kinds of
    // folding are applied together.
    const LoadedLayout loaded = LoadLayout(store, u"\u00E4PFEL");
    ASSERT_TRUE(loaded.record);
    EXPECT_EQ(loaded.name, u"\u00C4pfel");
    EXPECT_EQ(DeleteLayout(store, u"\u00E4pfel").exitCode, kLayoutDone);
    EXPECT_TRUE(store.values.empty());
}

TEST(Layouts, BadInputGetsAReasonAndAnExitCodeAndNothingElseChanges) {
    FakeLayoutStore store;
    SaveLayout(store, u"keep", kDesk, Docked(), 1, false);
    // A copy of the stored text, to show at the end of the cases that none of the failures altered
    // it.
    const std::u16string kept = store.values.at(u"keep");
    // Put straight into the map, since SaveLayout would not write a damaged text.
    store.values[u"broken"] = u"Kestrafold window places 2\nseen\t1";
    store.values[u"typed"] = u"x";
    store.unreadable[u"typed"] = true;

    struct Case {
        const char* name;
        LayoutCommandResult result;
        int exitCode;
        std::u16string line;
    };
    // The calls run while this list is being built, from top to bottom, and not in the loop below;
    // each result therefore reflects the store as the rows above left it.
    const std::vector<Case> cases = {
        {"an empty name", SaveLayout(store, u"", kDesk, Docked(), 1, false), kLayoutBadName,
         u"Nothing saved: a layout name cannot be empty."},
        {"a device name", SaveLayout(store, u"con", kDesk, Docked(), 1, false), kLayoutBadName,
         u"Nothing saved: a layout name cannot be a device name of Windows (con)."},
        {"a name of thousands of characters",
         SaveLayout(store, std::u16string(5000, u'x'), kDesk, Docked(), 1, false), kLayoutBadName,
         u"Nothing saved: a layout name has at most 64 characters."},
        {"no monitor", SaveLayout(store, u"new", kDesk, Arrangement{}, 1, false), kLayoutUnusable,
         u"Nothing saved: no monitor was found."},
        {"a store that refuses",
         [&] {
             store.refuse = true;
             LayoutCommandResult result = SaveLayout(store, u"new", kDesk, Docked(), 1, false);
             // Switched back at once, because the save over "KEEP" at the end of the test needs a
             // store that accepts writes.
             store.refuse = false;
             return result;
         }(),
         kLayoutUnusable, u"Nothing saved: Failed to set data for 'new'."},
        {"no such layout to delete", DeleteLayout(store, u"gone"), kLayoutUnusable,
         u"No layout is called \"gone\"."},
        {"a quote in the name to delete", DeleteLayout(store, u"a\"b"), kLayoutBadName,
         u"Nothing deleted: a layout name cannot hold any of \\ / : * ? \" < > |."},
        {"no such layout to restore", LoadLayout(store, u"gone").failure, kLayoutUnusable,
         u"No layout is called \"gone\"."},
        {"a damaged layout", LoadLayout(store, u"broken").failure, kLayoutUnusable,
         u"Nothing restored: layout \"broken\" cannot be read (the remembered places are damaged "
         u"(cut short))."},
        {"a layout of another type", LoadLayout(store, u"typed").failure, kLayoutUnusable,
         u"Nothing restored: layout \"typed\" cannot be read (Invalid data type for 'typed')."},
        {"a long name to restore", LoadLayout(store, std::u16string(3000, u'n')).failure,
         kLayoutBadName, u"Nothing restored: a layout name has at most 64 characters."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.result.exitCode, test.exitCode);
        // Guards the back() below, which is undefined on an empty vector.
        ASSERT_FALSE(test.result.lines.empty());
        EXPECT_EQ(test.result.lines.back(), test.line);
    }
    EXPECT_EQ(store.values.at(u"keep"), kept);
    // Two rows tried to save "new", one without a monitor and one with the store refusing; neither
    // may leave a trace.
    EXPECT_EQ(store.values.count(u"new"), 0u);
    // The damaged ones are listed with their reason, the good one as it is.
    const std::u16string listed = Joined(ListLayouts(store, Docked()).lines);
    EXPECT_NE(listed.find(u"\"broken\": cannot be read (the remembered places are damaged (cut "
                          u"short))."),
              std::u16string::npos);
    EXPECT_NE(listed.find(u"\"keep\": 4 windows"), std::u16string::npos);

    // A full store takes no new name, but still replaces one it has.
    for (std::size_t index = store.values.size(); index < kMostLayouts; ++index)
        store.values[u"n" + IntToText(static_cast<std::int64_t>(index))] = kept;
    // The broken and typed entries count towards kMostLayouts too: the loop above filled up from
    // the store's full size.
    EXPECT_EQ(SaveLayout(store, u"one more", kDesk, Docked(), 1, false).exitCode, kLayoutUnusable);
    EXPECT_EQ(SaveLayout(store, u"KEEP", kDesk, Docked(), 2, false).exitCode, kLayoutDone);
}

// Keeps the order of the windows, so an index into the result is also an index into the list
// given.
std::vector<OpenWindow> OpenNow(const std::vector<WindowNow>& windows) {
    std::vector<OpenWindow> open;
    for (const WindowNow& window : windows)
        open.push_back(window.who);
    return open;
}

TEST(Layouts, ARestoreMatchesEachWindowAndPlacesItByItsMonitorWherePresent) {
    FakeLayoutStore store;
    SaveLayout(store, u"desk", kDesk, Docked(), 1, false);
    // Loaded back through the store, so the plan works on what was encoded and decoded, not on the
    // windows in memory.
    const PlacesRecord layout = *LoadLayout(store, u"desk").record;

    // After a restart: new handles and processes; one "Untitled" editor window and the mail
    // window open, undocked and the laptop's screen now right of where the desk stood.
    const std::vector<OpenWindow> open = {
        {{0x90, 300, 9, u"EdMain"}, u"ed.exe", u"Untitled - Ed"},
        {{0x91, 301, 9, u"MailMain"}, u"mail.exe", u"Inbox"},
    };
    // The plan has one step per saved window, in saved order, whether or not a match is open.
    const std::vector<RestoreStep> steps = PlanRestore(layout, open, Undocked());
    ASSERT_EQ(steps.size(), 4u);
    using K = RestoreStepKind;
    EXPECT_EQ(steps[0].kind, K::NotOpen);
    EXPECT_EQ(steps[1].kind, K::MonitorMissing); // the first "Untitled" stood on the desk
    // An index into the open windows, not a handle: 0 is the editor window 0x90.
    EXPECT_EQ(steps[1].open, 0u);
    // The single open "Untitled" window went to the first saved one, so the second finds none
    // left; an open window is not used twice.
    EXPECT_EQ(steps[2].kind, K::NotOpen);
    // Matched by program and title although its process numbers and "MailMain" differ from what
    // was saved.
    EXPECT_EQ(steps[3].kind, K::MonitorMissing);

    // Docked again with the desk monitor moved to the left: its windows go with it.
    const Arrangement moved = MakeArrangement(
        {Monitor(u"laptop", 0, 0, 1920, 1080), Monitor(u"desk", -2560, 0, 2560, 1440)});
    const std::vector<RestoreStep> docked = PlanRestore(layout, OpenNow(kDesk), moved);
    for (const RestoreStep& step : docked)
        EXPECT_EQ(step.kind, K::Place);
    // The window stood 2000 - 1920 = 80 pixels from the left edge of the desk monitor, which now
    // starts at -2560, so it is asked to go to -2480.
    EXPECT_EQ(docked[1].ask, (PlacementAsk{2000 - 1920 - 2560, 50, 1000, 700, true}));
    EXPECT_EQ(docked[0].ask, (PlacementAsk{100, 100, 800, 600, false}));
    EXPECT_TRUE(docked[2].minimized);
    // With the old handles still open, each "Untitled" window gets its own place back instead of
    // its twin's.
    EXPECT_EQ(docked[2].open, 2u);

    // The report names every window; the windows not open and those on a missing monitor.
    WindowReport placed;
    placed.title = u"Untitled - Ed";
    placed.window = 0x90;
    placed.ask = PlacementAsk{1, 2, 3, 4, false};
    placed.program = u"ed.exe";
    // No window reports are passed, as no step of this plan places anything. The save time of 1
    // prints as a real date, unlike 0.
    const LayoutCommandResult report = RestoreReport(u"desk", layout, steps, {}, false);
    EXPECT_EQ(report.exitCode, kLayoutNotAllPlaced);
    EXPECT_EQ(Joined(report.lines),
              u"Restoring layout \"desk\" (4 windows, saved 1970-01-01 00:00 UTC):\n"
              u"  ed.exe \"a.txt - Ed\": not open.\n"
              u"  ed.exe \"Untitled - Ed\": not placed: its monitor (2560 x 1440) is not "
              u"connected; left where it is.\n"
              u"  ed.exe \"Untitled - Ed\": not open.\n"
              u"  mail.exe \"Inbox\": not placed: its monitor (2560 x 1440) is not connected; left "
              u"where it is.\n"
              u"No window placed. 2 windows of the layout are not open; nothing was started. 2 "
              u"windows are on a monitor that is not here.\n");
    std::vector<RestoreStep> one(2);
    one[0] = {0, 0, K::Place, *placed.ask, false};
    one[1].stood = 1;
    const LayoutCommandResult back = RestoreReport(u"desk", layout, one, {placed}, false);
    // The outcome was never set on this report, so its default is what reads as placed here.
    EXPECT_EQ(back.exitCode, kLayoutDone);
    EXPECT_EQ(back.lines[1], u"  ed.exe \"Untitled - Ed\": 1, 2, 3 x 4: placed.");
    placed.outcome = PlacementOutcome::Refused;
    // The steps are unchanged; the outcome in the window report alone turns the exit code.
    EXPECT_EQ(RestoreReport(u"desk", layout, one, {placed}, false).exitCode, kLayoutNotAllPlaced);
}

} // namespace
} // namespace kf
