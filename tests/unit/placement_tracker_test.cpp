#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "watcher_decisions/placement_tracker.h"

namespace kf {
namespace {

using Titles = std::vector<std::u16string>;
using Windows = std::vector<SurveyedWindow>;

// Row 3 is empty and matches nothing.
const Titles kRules{u"notepad", u"Firefox", u"", u"UNTITLED"};
// "Untitled - Notepad" matches rows 1 and 4, "a.txt - Notepad" row 1, "... Firefox" row 2.

SurveyedWindow Shown(WindowHandle handle, std::u16string title) {
    // The second field says whether the window is visible, the last whether it is to be ignored.
    return {handle, true, std::move(title), false};
}
SurveyedWindow Hidden(WindowHandle handle, std::u16string title) {
    return {handle, false, std::move(title), false};
}
// Visible on purpose, so that the ignore flag alone must keep it from being placed.
SurveyedWindow Ignored(WindowHandle handle, std::u16string title) {
    return {handle, true, std::move(title), true};
}

// A placement as the tests write it down: the handle and the rows.
struct Due {
    WindowHandle handle;
    std::vector<int> rows;
    // Lets whole vectors of expected placements be compared at once, including their order.
    friend bool operator==(const Due&, const Due&) = default;
};

// Drops the title, which would otherwise have to be repeated in each expected entry. The titles
// have a test of their own.
std::vector<Due> Brief(const std::vector<PlacementDue>& placements) {
    std::vector<Due> brief;
    for (const auto& placement : placements) {
        brief.push_back({placement.handle, placement.rows});
    }
    return brief;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Due.
// Without it a failed comparison would print raw bytes instead of something like {1: 1 4}.
void PrintTo(const Due& due, std::ostream* out) {
    *out << "{" << due.handle << ":";
    for (int row : due.rows) {
        *out << " " << row;
    }
    *out << "}";
}

// One survey: the windows it sees, the placements it must report and the rules in force. Leaving
// out the rules selects kRules; naming others in a later step stands for rules saved while the
// tracker is running.
struct SurveyStep {
    Windows windows;
    std::vector<Due> due;
    const Titles* rules = &kRules;
};

// The steps share one tracker, so their order matters and a step cannot be moved or dropped
// without changing what later ones expect.
struct Scenario {
    const char* name;
    std::vector<SurveyStep> steps;
};

const Titles kNotepadOnly{u"notepad"};
const Titles kNotepadAndCalculator{u"notepad", u"Calculator"};
// The empty first row keeps "calculator" at row 2, the number it has in the list above. Switching
// between the two lists thus leaves the Calculator windows with the same rows.
const Titles kCalculatorOnly{u"", u"calculator"};

// Rows count from 1 and include empty ones, so "Untitled - Notepad" gives {1, 4} under kRules.
// What matters is the set of rows, not the title: going from one Firefox tab to another stays at
// {2} and is not due, while going from {1} to {1, 4} is. Losing all matches, being hidden or
// missing a survey clears the record, so the next match is due again.
const Scenario kScenarios[] = {
    {"a new window is placed once, then left alone however often it is surveyed",
     {{{Shown(1, u"Untitled - Notepad"), Shown(2, u"Calculator")}, {{1, {1, 4}}}},
      {{Shown(1, u"Untitled - Notepad"), Shown(2, u"Calculator")}, {}},
      {{Shown(2, u"Calculator"), Shown(1, u"Untitled - Notepad")}, {}}}},
    {"a rename into matching places it",
     {{{Shown(1, u"Calculator")}, {}}, {{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}}}},
    {"a rename that keeps the same rows does not place it again",
     {{{Shown(1, u"Tab one - Mozilla Firefox")}, {{1, {2}}}},
      {{Shown(1, u"Tab two - Mozilla Firefox")}, {}},
      {{Shown(1, u"Tab three - MOZILLA FIREFOX")}, {}}}},
    {"a rename to other rows places it by the new rows",
     {{{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}},
      {{Shown(1, u"Untitled - Notepad")}, {{1, {1, 4}}}},
      {{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}},
      {{Shown(1, u"Firefox")}, {{1, {2}}}}}},
    {"a rename out of every row and back in places it again",
     {{{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}},
      {{Shown(1, u"Calculator")}, {}},
      {{Shown(1, u"b.txt - Notepad")}, {{1, {1}}}}}},
    {"hidden and shown again is a new appearance",
     {{{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}},
      {{Hidden(1, u"a.txt - Notepad")}, {}},
      {{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}}}},
    {"every window with the same title is placed, in survey order",
     {{{Shown(7, u"Untitled - Notepad"), Shown(3, u"Untitled - Notepad")},
       {{7, {1, 4}}, {3, {1, 4}}}},
      {{Shown(7, u"Untitled - Notepad"), Shown(3, u"Untitled - Notepad"),
        Shown(5, u"Untitled - Notepad")},
       {{5, {1, 4}}}}}},
    {"an ignored window is never placed",
     {{{Ignored(1, u"Untitled - Notepad")}, {}},
      {{Ignored(1, u"a.txt - Notepad")}, {}},
      {{Hidden(1, u"a.txt - Notepad")}, {}},
      {{Ignored(1, u"a.txt - Notepad")}, {}}}},
    {"a hidden window is never placed, until it is shown",
     {{{Hidden(1, u"Untitled - Notepad")}, {}},
      {{Hidden(1, u"a.txt - Notepad")}, {}},
      {{Shown(1, u"a.txt - Notepad")}, {{1, {1}}}}}},
    {"a handle that comes back after its window was gone is a new window",
     {{{Shown(1, u"a.txt - Notepad"), Shown(2, u"Firefox")}, {{1, {1}}, {2, {2}}}},
      {{Shown(2, u"Firefox")}, {}},
      {{Shown(1, u"a.txt - Notepad"), Shown(2, u"Firefox")}, {{1, {1}}}}}},
    {"untitled windows and empty rows match nothing",
     {{{Shown(1, u""), Shown(2, u" ")}, {}}, {{Shown(1, u""), Shown(2, u"")}, {}}}},
    {"saved rules apply to windows that appear or are renamed from then on",
     {{{Shown(1, u"Calculator"), Shown(2, u"a.txt - Notepad")}, {{2, {1}}}, &kNotepadOnly},
      {{Shown(1, u"Calculator"), Shown(2, u"a.txt - Notepad")}, {}, &kNotepadAndCalculator},
      {{Shown(1, u"Calculator 2"), Shown(2, u"a.txt - Notepad"), Shown(3, u"Calculator")},
       {{1, {2}}, {3, {2}}},
       &kNotepadAndCalculator},
      // Renamed while the rules no longer match it: nothing to place.
      {{Shown(1, u"Calculator 2"), Shown(2, u"b.txt - Notepad"), Shown(3, u"Calculator")},
       {},
       &kCalculatorOnly}}},
};

TEST(PlacementTracker, Scenarios) {
    for (const auto& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        // A fresh tracker for each scenario, since the scenarios reuse the same handles.
        PlacementTracker tracker;
        for (std::size_t step = 0; step < scenario.steps.size(); ++step) {
            // Counts surveys from 1 in failure messages, so "survey 2" is the second step in the
            // table.
            SCOPED_TRACE("survey " + std::to_string(step + 1));
            const auto& [windows, due, rules] = scenario.steps[step];
            EXPECT_EQ(Brief(tracker.Survey(windows, *rules)), due);
        }
    }
}

// The title in the report must be the one that matched, not the one recorded when the window was
// first seen.
TEST(PlacementTracker, ReportsTheCurrentTitle) {
    PlacementTracker tracker;
    EXPECT_TRUE(tracker.Survey({Shown(9, u"Calculator")}, kRules).empty());
    EXPECT_EQ(tracker.Survey({Shown(9, u"Untitled - Notepad")}, kRules),
              (std::vector<PlacementDue>{{9, u"Untitled - Notepad", {1, 4}}}));
}

TEST(PlacementTracker, ForgetsWhatLeftTheSurvey) {
    PlacementTracker tracker;
    (void)tracker.Survey({Shown(1, u"a"), Hidden(2, u"b"), Ignored(3, u"c"), Shown(4, u"d")},
                         kRules);
    // The shown windows 1 and 4 are counted although no rule matches them; the hidden and the
    // ignored one are not.
    EXPECT_EQ(tracker.KnownCount(), 2U);
    (void)tracker.Survey({Shown(4, u"d")}, kRules);
    EXPECT_EQ(tracker.KnownCount(), 1U);
    (void)tracker.Survey({}, kRules);
    EXPECT_EQ(tracker.KnownCount(), 0U);
}

// Observe and Survey share their records, so a window placed on an event is not placed a second
// time by the next survey.
TEST(PlacementTracker, ObservedWindowIsNotPlacedAgainBySurvey) {
    PlacementTracker tracker;
    const auto observed = tracker.Observe(Shown(1, u"a.txt - Notepad"), kRules);
    ASSERT_TRUE(observed);
    EXPECT_EQ(*observed, (PlacementDue{1, u"a.txt - Notepad", {1}}));
    EXPECT_TRUE(tracker.Survey({Shown(1, u"a.txt - Notepad")}, kRules).empty());
    // Reported again by another event with nothing changed.
    EXPECT_FALSE(tracker.Observe(Shown(1, u"a.txt - Notepad"), kRules));
}

TEST(PlacementTracker, ObserveFollowsTheSameDecisions) {
    PlacementTracker tracker;
    // Created hidden (the only event Wine delivers); the survey sees it shown.
    EXPECT_FALSE(tracker.Observe(Hidden(1, u"Firefox"), kRules));
    // The hidden sighting left nothing behind that would make this first visible look count as a
    // repeat.
    EXPECT_EQ(Brief(tracker.Survey({Shown(1, u"Firefox")}, kRules)), (std::vector<Due>{{1, {2}}}));
    // The new title still matches row 2 alone, so there is nothing to do.
    EXPECT_FALSE(tracker.Observe(Shown(1, u"Firefox - new tab"), kRules));
    EXPECT_TRUE(tracker.Observe(Shown(1, u"Untitled - Notepad"), kRules));
    // Hiding reports nothing but clears the record, which is why the same title is due again on
    // the next line.
    EXPECT_FALSE(tracker.Observe(Hidden(1, u"Untitled - Notepad"), kRules));
    EXPECT_TRUE(tracker.Observe(Shown(1, u"Untitled - Notepad"), kRules));
    EXPECT_FALSE(tracker.Observe(Ignored(2, u"Untitled - Notepad"), kRules));
    // Without this the next call would find the same rows and report nothing.
    tracker.Forget(1);
    EXPECT_TRUE(tracker.Observe(Shown(1, u"Untitled - Notepad"), kRules));
}

// A survey is taken as the full list of windows. Window 2 is missing from the second one, so its
// record goes, and its return in the third counts as a new appearance.
TEST(PlacementTracker, ObservedWindowMissingFromTheNextSurveyIsForgotten) {
    PlacementTracker tracker;
    (void)tracker.Survey({Shown(1, u"a")}, kRules);
    EXPECT_TRUE(tracker.Observe(Shown(2, u"Firefox"), kRules));
    EXPECT_TRUE(tracker.Survey({Shown(1, u"a")}, kRules).empty());
    EXPECT_EQ(Brief(tracker.Survey({Shown(1, u"a"), Shown(2, u"Firefox")}, kRules)),
              (std::vector<Due>{{2, {2}}}));
}

// With no earlier records, windows that were open all along are due just like new ones; MarkPlaced
// is the way to avoid that.
TEST(PlacementTracker, FreshTrackerPlacesEveryVisibleMatchingWindow) {
    PlacementTracker tracker;
    EXPECT_EQ(Brief(tracker.Survey({Shown(1, u"Firefox"), Hidden(2, u"Firefox"),
                                    Shown(3, u"Calculator"), Shown(4, u"notepad")},
                                   kRules)),
              (std::vector<Due>{{1, {2}}, {4, {1}}}));
}

TEST(PlacementTracker, MarkPlacedCountsEveryVisibleWindowAsPlaced) {
    PlacementTracker tracker;
    const Windows atStart{Shown(1, u"a.txt - Notepad"), Shown(2, u"Calculator"),
                          Hidden(3, u"Firefox"), Ignored(4, u"Firefox")};
    // Records the matching rows without reporting anything. Window 2 is recorded with no rows, so
    // a later rename into a match is still due, and the hidden window 3 is due once it is shown.
    tracker.MarkPlaced(atStart, kRules);
    EXPECT_TRUE(tracker.Survey(atStart, kRules).empty());
    // Afterwards the usual decisions: rename with the same rows, into a match, to other rows,
    // shown, new.
    EXPECT_EQ(
        Brief(tracker.Survey({Shown(1, u"b.txt - Notepad"), Shown(2, u"Firefox"),
                              Shown(3, u"Firefox"), Ignored(4, u"Firefox"), Shown(5, u"notepad")},
                             kRules)),
        (std::vector<Due>{{2, {2}}, {3, {2}}, {5, {1}}}));
    EXPECT_EQ(Brief(tracker.Survey({Shown(1, u"Untitled - Notepad")}, kRules)),
              (std::vector<Due>{{1, {1, 4}}}));
}

TEST(PlacementTracker, MarkPlacedTakesTheRowsOfTheRulesJustApplied) {
    // An apply with saved rules placed the window by the new rows; a later rename that keeps
    // those rows must not place it again.
    PlacementTracker tracker;
    // Leaves window 1 recorded with no rows, because these rules do not mention Calculator.
    EXPECT_TRUE(tracker.Survey({Shown(1, u"Calculator")}, kNotepadOnly).empty());
    // Must replace that record with row 2. If the old empty one stayed, the rename below would
    // look like a first match and be reported.
    tracker.MarkPlaced({Shown(1, u"Calculator")}, kNotepadAndCalculator);
    EXPECT_TRUE(tracker.Survey({Shown(1, u"Calculator 2")}, kNotepadAndCalculator).empty());
}

TEST(PlacementTracker, AWindowNotShownYetIsDueAgainUntilItIsPlaced) {
    // Cloaked when it was due: the watcher leaves it, and the next look (an uncloak event or a
    // survey) judges it as a newly shown window; once placed it is not due again.
    PlacementTracker tracker;
    const Windows window{Shown(1, u"a.txt - Notepad")};
    ASSERT_EQ(Brief(tracker.Survey(window, kRules)), (std::vector<Due>{{1, {1}}}));
    // Takes back the record made when the window was reported, so the same title and rows are due
    // once more.
    tracker.NotShownYet(1);
    EXPECT_EQ(Brief(tracker.Survey(window, kRules)), (std::vector<Due>{{1, {1}}}));
    // Done a second time so that Observe, too, is seen to report the window again. That report
    // then stands, and neither kind of look repeats it.
    tracker.NotShownYet(1);
    const auto observed = tracker.Observe(window[0], kRules);
    ASSERT_TRUE(observed.has_value());
    EXPECT_EQ(observed->rows, (std::vector<int>{1}));
    EXPECT_TRUE(tracker.Survey(window, kRules).empty());
    EXPECT_FALSE(tracker.Observe(window[0], kRules).has_value());
}

// A rename into other rows places a window only within its first seconds: a program that opens
// as "Untitled" and takes its real title a moment later, not a window in use (a browser
// switching to a tab a row matches). Both sides of the period, and what starts it.
TEST(PlacementTracker, ARenamePlacesAWindowOnlyWithinItsFirstSeconds) {
    constexpr std::int64_t kPeriod = PlacementTracker::kRenamePeriodMs;
    const struct {
        const char* name;
        std::int64_t renamedAfter; // since the window was first seen shown
        bool placed;
    } cases[] = {
        {"at once", 0, true},
        {"a moment later", 1500, true},
        {"at the end of the period", kPeriod, true},
        {"just after the period", kPeriod + 1, false},
        {"in use for 12 s", 12000, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        PlacementTracker tracker;
        EXPECT_TRUE(tracker.Survey({Shown(1, u"New tab - Browser")}, kRules, 1000).empty());
        // Surveys in between change nothing of its appearance.
        EXPECT_TRUE(tracker.Survey({Shown(1, u"New tab - Browser")}, kRules, 1400).empty());
        EXPECT_EQ(
            Brief(tracker.Survey({Shown(1, u"Inbox - Firefox")}, kRules, 1000 + item.renamedAfter)),
            (item.placed ? std::vector<Due>{{1, {2}}} : std::vector<Due>{}));
    }
    // An event's look counts the same, and so does a full run's mark; shown again after being
    // hidden is a new appearance, whose period starts then.
    PlacementTracker tracker;
    EXPECT_FALSE(tracker.Observe(Shown(1, u"New tab"), kRules, 0));
    EXPECT_FALSE(tracker.Observe(Shown(1, u"Inbox - Firefox"), kRules, 12000));
    tracker.MarkPlaced({Shown(2, u"Calculator")}, kRules, 20000);
    EXPECT_TRUE(tracker.Observe(Shown(2, u"a.txt - Notepad"), kRules, 21000));
    EXPECT_FALSE(tracker.Observe(Hidden(1, u"Inbox - Firefox"), kRules, 30000));
    EXPECT_FALSE(tracker.Observe(Shown(1, u"New tab"), kRules, 30000));
    EXPECT_TRUE(tracker.Observe(Shown(1, u"Untitled - Notepad"), kRules, 31000));
}

// Windows hides a hung program's window (its ghost stands in) and shows it again when the
// program answers: the same appearance, not placed again. A window its program hides, or one
// that never matched a row, is not asked about; a window hidden while hung that stays known is
// still forgotten when it is gone.
TEST(PlacementTracker, AWindowHiddenWhileItsProgramHangsIsTheSameWindowWhenItComesBack) {
    std::vector<WindowHandle> asked;
    bool hung = true;
    PlacementTracker tracker;
    tracker.SetHungCheck([&](WindowHandle window) {
        asked.push_back(window);
        return hung;
    });
    ASSERT_EQ(
        Brief(tracker.Survey({Shown(1, u"a.txt - Notepad"), Shown(2, u"Calculator")}, kRules)),
        (std::vector<Due>{{1, {1}}}));
    // Hidden while hung, for several surveys: asked once.
    EXPECT_TRUE(tracker.Survey({Hidden(1, u""), Hidden(2, u"")}, kRules).empty());
    EXPECT_TRUE(tracker.Survey({Hidden(1, u""), Hidden(2, u"")}, kRules).empty());
    EXPECT_EQ(asked, std::vector<WindowHandle>{1});
    EXPECT_EQ(tracker.KnownCount(), 1U);
    EXPECT_TRUE(
        tracker.Survey({Shown(1, u"a.txt - Notepad"), Shown(2, u"Calculator")}, kRules).empty());
    // Hidden by its program, which answers: shown again, it is a new appearance.
    hung = false;
    EXPECT_FALSE(tracker.Observe(Hidden(1, u""), kRules));
    EXPECT_EQ(asked, (std::vector<WindowHandle>{1, 1}));
    EXPECT_TRUE(tracker.Observe(Shown(1, u"a.txt - Notepad"), kRules));
    // Gone while hidden and hung: forgotten, as any window missing from a survey.
    hung = true;
    (void)tracker.Survey({Hidden(1, u"")}, kRules);
    (void)tracker.Survey({}, kRules);
    EXPECT_EQ(tracker.KnownCount(), 0U);
}

// The person began moving or sizing a window before the watcher placed it (a main window shown
// late, found by the survey after the person had it in hand): it is the person's for this
// appearance, renames included; shown again later it is a new window.
TEST(PlacementTracker, AWindowThePersonTookFirstIsNotPlacedForThisAppearance) {
    PlacementTracker tracker;
    tracker.TakenByPerson(Shown(1, u"a.txt - Notepad"), kRules, 0);
    EXPECT_TRUE(tracker.Survey({Shown(1, u"a.txt - Notepad")}, kRules, 100).empty());
    EXPECT_TRUE(tracker.Survey({Shown(1, u"Untitled - Notepad")}, kRules, 200).empty());
    EXPECT_FALSE(tracker.Observe(Hidden(1, u""), kRules, 300));
    EXPECT_TRUE(tracker.Observe(Shown(1, u"Untitled - Notepad"), kRules, 400));
    // A hidden or ignored window is nobody's yet.
    tracker.TakenByPerson(Hidden(2, u"Firefox"), kRules, 0);
    tracker.TakenByPerson(Ignored(3, u"Firefox"), kRules, 0);
    EXPECT_EQ(
        Brief(tracker.Survey({Shown(1, u"Untitled - Notepad"), Shown(2, u"Firefox")}, kRules, 500)),
        (std::vector<Due>{{2, {2}}}));
}

TEST(PlacementTracker, MoreRulesThanItCanTrackIsAnError) {
    PlacementTracker tracker;
    const Titles tooMany(PlacementTracker::kMaxRules + 1, u"x");
    // One rule over the limit raises an error rather than being dropped silently. The failed call
    // must not record the window as placed, since the same tracker has to report it below.
    EXPECT_THROW((void)tracker.Survey({Shown(1, u"x")}, tooMany), Error);
    // Exactly the limit is still accepted. Each rule matches the title, so the report lists as
    // many rows as there are rules, and the last row equals the limit because rows count from 1.
    const Titles most(PlacementTracker::kMaxRules, u"x");
    const auto due = tracker.Survey({Shown(1, u"x")}, most);
    ASSERT_EQ(due.size(), 1U);
    EXPECT_EQ(due[0].rows.size(), PlacementTracker::kMaxRules);
    EXPECT_EQ(due[0].rows.back(), static_cast<int>(PlacementTracker::kMaxRules));
}

} // namespace
} // namespace kf
