#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "watcher_decisions/window_look.h"

namespace kf {
namespace {

// A window as the system would describe it, counting the questions asked about it.
struct FakeWindow {
    FakeWindow(std::u16string title, bool visible, bool ignored = false,
               std::u16string program = u"other.exe")
        : title(std::move(title)), visible(visible), ignored(ignored), program(std::move(program)) {
    }

    std::u16string title;
    bool visible;
    bool ignored;
    std::u16string program;
    mutable std::string asked; // T(itle), V(isible), I(gnored), P(rogram), in the order asked

    std::u16string Title() const {
        asked += 'T';
        return title;
    }
    bool Visible() const {
        asked += 'V';
        return visible;
    }
    bool Ignored() const {
        asked += 'I';
        return ignored;
    }
    std::u16string Program() const {
        asked += 'P';
        return program;
    }
};

std::vector<RowTarget> Targets(const std::vector<std::u16string>& texts) {
    std::vector<RowTarget> targets;
    for (const std::u16string& text : texts)
        targets.push_back(ParseRowText(text));
    return targets;
}

TEST(WindowLook, AnIdleSurveyAsksOneQuestionOfEveryWindowNoRuleMatches) {
    const std::vector<RowTarget> rules = Targets({u"notepad", u"mail"});
    struct Case {
        const char* name;
        LookDepth depth;
        FakeWindow window;
        bool visible;
        std::u16string title;
        bool ignored;
        std::string asked;
    };
    const Case cases[] = {
        // Title first: a title no rule matches is all that is read, shown or not.
        {"other, shown",
         LookDepth::TitleFirst,
         {u"Calculator", true},
         true,
         u"Calculator",
         false,
         "T"},
        {"other, hidden",
         LookDepth::TitleFirst,
         {u"Calculator", false},
         true,
         u"Calculator",
         false,
         "T"},
        {"untitled", LookDepth::TitleFirst, {u"", false}, true, u"", false, "T"},
        // A matching title (A-Z folded, anywhere in it) gets the full look.
        {"match, shown",
         LookDepth::TitleFirst,
         {u"a.txt - NOTEPAD", true},
         true,
         u"a.txt - NOTEPAD",
         false,
         "TVI"},
        {"match, hidden", LookDepth::TitleFirst, {u"Mail", false}, false, u"", false, "TV"},
        {"match, ignored", LookDepth::TitleFirst, {u"Mail", true, true}, true, u"", true, "TVI"},
        // The full look: the visibility first, the title only of a window that may be placed.
        {"full, shown", LookDepth::Full, {u"Calculator", true}, true, u"Calculator", false, "VIT"},
        {"full, hidden", LookDepth::Full, {u"Mail", false}, false, u"", false, "V"},
        {"full, ignored", LookDepth::Full, {u"Mail", true, true}, true, u"", true, "VI"},
    };
    for (const Case& test : cases) {
        FakeWindow window = test.window;
        const SurveyedWindow looked = LookAtWindow(7, test.depth, window, rules);
        EXPECT_EQ(looked.handle, 7u) << test.name;
        EXPECT_EQ(looked.visible, test.visible) << test.name;
        EXPECT_EQ(looked.title, test.title) << test.name;
        EXPECT_EQ(looked.ignored, test.ignored) << test.name;
        EXPECT_EQ(window.asked, test.asked) << test.name;
    }
}

// A window renamed into a rule while hidden, then shown: the tracker sees it appear only when
// shown, as it would with full looks.
TEST(WindowLook, AWindowRenamedIntoARuleWhileHiddenIsPlacedWhenShown) {
    const std::vector<std::u16string> titles = {u"mail"};
    const std::vector<RowTarget> targets = Targets(titles);
    PlacementTracker tracker;
    FakeWindow window{u"Inbox", false};
    const auto survey = [&] {
        return tracker.Survey({LookAtWindow(7, LookDepth::TitleFirst, window, targets)}, titles);
    };
    EXPECT_TRUE(survey().empty());
    window.title = u"Mail - Inbox";
    EXPECT_TRUE(survey().empty());
    window.visible = true;
    const std::vector<PlacementDue> due = survey();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].rows, std::vector<int>{1});
    EXPECT_TRUE(survey().empty());
}

// With a row that names a program, a title that only a window of that program would match asks
// for the program (read once per window, so cheap), and only that program's window gets the
// full look; a row's text in the title still matches whatever the program.
TEST(WindowLook, ARowNamingAProgramAsksForTheProgramOfTitlesItCouldMatch) {
    const std::vector<RowTarget> rules = Targets({u"notepad.exe Untitled", u"mail"});
    struct Case {
        const char* name;
        LookDepth depth;
        FakeWindow window;
        bool visible;
        std::u16string title;
        std::u16string program;
        std::string asked;
    };
    const Case cases[] = {
        {"other title",
         LookDepth::TitleFirst,
         {u"a.txt - Notepad", true, false, u"notepad.exe"},
         true,
         u"a.txt - Notepad",
         u"",
         "T"},
        {"its program",
         LookDepth::TitleFirst,
         {u"Untitled - Notepad", true, false, u"NOTEPAD.EXE"},
         true,
         u"Untitled - Notepad",
         u"NOTEPAD.EXE",
         "TPVI"},
        {"another program",
         LookDepth::TitleFirst,
         {u"Untitled - Paint", true},
         true,
         u"Untitled - Paint",
         u"other.exe",
         "TP"},
        {"its program, hidden",
         LookDepth::TitleFirst,
         {u"Untitled - Notepad", false, false, u"notepad.exe"},
         false,
         u"",
         u"",
         "TPV"},
        {"by title, program read",
         LookDepth::TitleFirst,
         {u"Mail", true},
         true,
         u"Mail",
         u"other.exe",
         "TVIP"},
        {"full", LookDepth::Full, {u"Mail", true}, true, u"Mail", u"other.exe", "VITP"},
    };
    for (const Case& test : cases) {
        FakeWindow window = test.window;
        const SurveyedWindow looked = LookAtWindow(7, test.depth, window, rules);
        EXPECT_EQ(looked.visible, test.visible) << test.name;
        EXPECT_EQ(looked.title, test.title) << test.name;
        EXPECT_EQ(looked.program, test.program) << test.name;
        EXPECT_EQ(window.asked, test.asked) << test.name;
    }
}

} // namespace
} // namespace kf
