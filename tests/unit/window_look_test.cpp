#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "watch/window_look.h"

namespace kf {
namespace {

// A window as the system would describe it, counting the questions asked about it.
struct FakeWindow {
    FakeWindow(std::u16string title, bool visible, bool ignored = false)
        : title(std::move(title)), visible(visible), ignored(ignored) {}

    std::u16string title;
    bool visible;
    bool ignored;
    mutable std::string asked; // T(itle), V(isible), I(gnored), in the order asked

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
};

TEST(WindowLook, AnIdleSurveyAsksOneQuestionOfEveryWindowNoRuleMatches) {
    const std::vector<std::u16string> rules = {u"notepad", u"mail"};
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
    PlacementTracker tracker;
    FakeWindow window{u"Inbox", false};
    const auto survey = [&] {
        return tracker.Survey({LookAtWindow(7, LookDepth::TitleFirst, window, titles)}, titles);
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

} // namespace
} // namespace kf
