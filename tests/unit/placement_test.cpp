/*
 * Drives RunRule against a fake that records each window call as a line of text, so a test can
 * compare the whole sequence and not just the end state. A rule's text is looked for in each
 * listed title; a matching title is looked up as a window, which is then restored, placed,
 * maximized if asked, and brought forward. The number texts are judged only after the lookup, so
 * an empty or bad one shows up as a log that stops early. The last test passes a record as well,
 * which adds a question before the calls, a settling step after them and a report for each window.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "fake_window_ops.h"
#include "rules/placement.h"

namespace kf {
namespace {

using test_support::FakeWindowOps;
using Log = std::vector<std::string>;

// The order is title text, x, y, width, height, so a full run with this rule logs "place 101 10 20
// 300 400". The first window added to a fake gets handle 101, the next 102.
const RuleTexts kNotepadRule{u"notepad", u"10", u"20", u"300", u"400"};

// "NotePad" is folded to "notepad" and found inside the folded third line. The empty line, "Notes"
// and "note pad" do not contain it and so leave no "find" in the log; a title is looked up only
// after it has matched.
TEST(RunRule, FoldedTitleLooksUpMatchingLinesOnly) {
    FakeWindowOps ops;
    ops.AddWindow(u"Untitled - Notepad");
    RunRule({u"NotePad", u"10", u"20", u"300", u"400"}, false,
            {u"", u"Notes", u"Untitled - Notepad", u"note pad"}, ops);
    EXPECT_EQ(ops.log, (Log{"find untitled - notepad", "show 101 1", "place 101 10 20 300 400",
                            "foreground 101"}));
}

TEST(RunRule, MaximizeComesAfterPlacementAndBeforeForeground) {
    FakeWindowOps ops;
    ops.AddWindow(u"Untitled - Notepad");
    RunRule(kNotepadRule, true, {u"Untitled - Notepad"}, ops);
    EXPECT_EQ(ops.log, (Log{"find untitled - notepad", "show 101 1", "place 101 10 20 300 400",
                            "show 101 3", "foreground 101"}));
}

// CAF becomes caf, but U+00C9 is outside A to Z and stays as it is, so it differs from U+00E9 in
// the listed title. Not even a "find" is logged.
TEST(RunRule, OnlyLettersAToZAreFolded) {
    FakeWindowOps ops;
    ops.AddWindow(u"caf\u00e9");
    RunRule({u"CAF\u00c9", u"1", u"1", u"1", u"1"}, false, {u"caf\u00e9"}, ops);
    EXPECT_TRUE(ops.log.empty());
}

// Each matching line goes through its full sequence before the next is looked up; the calls for
// 101 and 102 are not grouped by kind.
TEST(RunRule, HandlesEveryMatchingLineInListOrder) {
    FakeWindowOps ops;
    ops.AddWindow(u"a.txt - Notepad");
    ops.AddWindow(u"b.txt - Notepad");
    RunRule(kNotepadRule, false, {u"a.txt - Notepad", u"Calculator", u"b.txt - Notepad"}, ops);
    EXPECT_EQ(ops.log, (Log{"find a.txt - notepad", "show 101 1", "place 101 10 20 300 400",
                            "foreground 101", "find b.txt - notepad", "show 102 1",
                            "place 102 10 20 300 400", "foreground 102"}));
}

// The lookup of a.txt gives no window, and the run goes on to the next line without an error. The
// window that does exist is 101 because it is the first one added.
TEST(RunRule, LineWithNoWindowIsPassedOver) {
    FakeWindowOps ops;
    ops.AddWindow(u"b.txt - Notepad");
    RunRule(kNotepadRule, false, {u"a.txt - Notepad", u"b.txt - Notepad"}, ops);
    EXPECT_EQ(ops.log, (Log{"find a.txt - notepad", "find b.txt - notepad", "show 101 1",
                            "place 101 10 20 300 400", "foreground 101"}));
}

TEST(RunRule, AnyEmptyNumberLeavesMatchingWindowsAlone) {
    // Bad numbers beside the empty one are never converted, so no error either.
    const RuleTexts rules[] = {
        {u"notepad", u"", u"bad", u"bad", u"bad"},
        {u"notepad", u"bad", u"", u"bad", u"bad"},
        {u"notepad", u"bad", u"bad", u"", u"bad"},
        {u"notepad", u"bad", u"bad", u"bad", u""},
    };
    for (const auto& rule : rules) {
        FakeWindowOps ops;
        ops.AddWindow(u"Untitled - Notepad");
        EXPECT_NO_THROW(RunRule(rule, true, {u"Untitled - Notepad"}, ops));
        // The title is still looked up, but the empty number ends the work before "show", so the
        // window is not even restored.
        EXPECT_EQ(ops.log, (Log{"find untitled - notepad"}));
    }
}

// An empty text is contained in every string, so a plain search would match both lines. The "x"
// numbers would raise an error if either window were acted on, and the empty log shows that
// neither was looked up.
TEST(RunRule, EmptyTitleMatchesNothing) {
    FakeWindowOps ops;
    ops.AddWindow(u"");
    ops.AddWindow(u"Untitled - Notepad");
    EXPECT_NO_THROW(
        RunRule({u"", u"x", u"x", u"x", u"x"}, true, {u"", u"Untitled - Notepad"}, ops));
    EXPECT_TRUE(ops.log.empty());
}

struct BadNumberCase {
    RuleTexts rule;
    std::u16string named; // the text the error names
};

// The order of conversion decides which error is reported: with both bad1 and bad4 present, the
// fourth text is converted first and bad4 is named. Three spaces are not an empty number, so they
// raise an error instead of leaving the window alone, and a trailing blank as in "12 " is refused
// too.
TEST(RunRule, ConvertsFourthThirdSecondFirstAndStopsAtTheFirstBadOne) {
    const BadNumberCase cases[] = {
        {{u"notepad", u"bad1", u"20", u"300", u"bad4"}, u"bad4"},
        {{u"notepad", u"bad1", u"bad2", u"bad3", u"400"}, u"bad3"},
        {{u"notepad", u"bad1", u"bad2", u"300", u"400"}, u"bad2"},
        {{u"notepad", u"bad1", u"20", u"300", u"400"}, u"bad1"},
        {{u"notepad", u"10", u"20", u"300", u"   "}, u"   "},
        {{u"notepad", u"10", u"20", u"300", u"12 "}, u"12 "},
    };
    for (const auto& c : cases) {
        FakeWindowOps ops;
        ops.AddWindow(u"a - Notepad");
        ops.AddWindow(u"b - Notepad");
        try {
            RunRule(c.rule, true, {u"a - Notepad", u"b - Notepad"}, ops);
            // Reached only if RunRule returns normally. ADD_FAILURE does not end the test, so the
            // log is still checked and the remaining cases still run.
            ADD_FAILURE() << "expected an error for " << ToUtf8(c.named);
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), u"'" + c.named + u"' is not a valid integer value");
        }
        // The window at hand is restored but not moved; the next line is never reached.
        EXPECT_EQ(ops.log, (Log{"find a - notepad", "show 101 1"})) << ToUtf8(c.named);
    }
}

TEST(RunRule, LaterRuleActsAgainAndUndoesEarlierMaximize) {
    FakeWindowOps ops;
    const WindowHandle editor = ops.AddWindow(u"notes.txt - Notepad");
    const std::vector<std::u16string> lines{u"notes.txt - Notepad"};
    RunRule({u"notepad", u"0", u"0", u"800", u"600"}, true, lines, ops);
    EXPECT_EQ(ops.windows[editor].showCommand, kShowMaximized);
    RunRule({u"notes.txt", u"1920", u"10", u"640", u"480"}, false, lines, ops);
    const auto& window = ops.windows[editor];
    // The second rule does not maximize, so its opening "show normal" is the last show command the
    // window gets. Without that restore the window would still count as maximized from the first
    // rule.
    EXPECT_EQ(window.showCommand, kShowNormal);
    EXPECT_EQ(window.x, 1920);
    EXPECT_EQ(window.y, 10);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
}

// Negative positions and a zero size go through without clamping. -2147483648 is the lowest 32-bit
// value, and $FFFFFFFF is read as hexadecimal whose 32 bits give -1.
TEST(RunRule, PassesNumbersUnchanged) {
    FakeWindowOps ops;
    ops.AddWindow(u"Notepad");
    RunRule({u"notepad", u"-1920", u"-2147483648", u"0", u"$FFFFFFFF"}, false, {u"Notepad"}, ops);
    EXPECT_EQ(ops.log, (Log{"find notepad", "show 101 1", "place 101 -1920 -2147483648 0 -1",
                            "foreground 101"}));
}

// The button's run is the run with a record (its report, its undo record): row after row, each
// over the list in order, and every matching window acted on by every row that matches it, in
// the calls of the closing tips: show normal, place, maximize, bring forward (each looked at
// once it has settled). A bad number stops everything after the window at hand is restored; a
// window whose program runs with higher rights is asked about first and gets no call.
TEST(RunRule, TheButtonsRunWithItsRecordKeepsTheOrderOfCallsRowAfterRow) {
    const std::vector<std::u16string> lines{u"notes.txt - Notepad", u"a.txt - Notepad"};
    const RuleTexts maximizeAll{u"notepad", u"0", u"0", u"800", u"600"};
    const RuleTexts notesElsewhere{u"notes.txt", u"1920", u"10", u"640", u"480"};
    // With a record, "refuses?" comes before the first call that changes the window and "settle"
    // after the last one; the four calls between them are the same as without a record.
    const Log firstRow{"find notes.txt - notepad",
                       "refuses? 101",
                       "show 101 1",
                       "place 101 0 0 800 600",
                       "show 101 3",
                       "foreground 101",
                       "settle 101",
                       "find a.txt - notepad",
                       "refuses? 102",
                       "show 102 1",
                       "place 102 0 0 800 600",
                       "show 102 3",
                       "foreground 102",
                       "settle 102"};
    // Both cases share the first row and differ in the second. The outcomes cover both rows
    // together, and a null error means the run must end normally.
    const struct {
        const char* name;
        RuleTexts second;
        Log secondRow;
        std::vector<PlacementOutcome> outcomes;
        const char16_t* error;
    } cases[] = {
        {"a later row acts again",
         notesElsewhere,
         {"find notes.txt - notepad", "refuses? 101", "show 101 1", "place 101 1920 10 640 480",
          "foreground 101", "settle 101"},
         {PlacementOutcome::Placed, PlacementOutcome::Placed, PlacementOutcome::Placed},
         nullptr},
        {"a bad number after the restore",
         {u"notes.txt", u"10", u"20", u"300", u"12 "},
         {"find notes.txt - notepad", "show 101 1"},
         {PlacementOutcome::Placed, PlacementOutcome::Placed},
         u"'12 ' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        FakeWindowOps ops;
        ops.AddWindow(u"notes.txt - Notepad");
        ops.AddWindow(u"a.txt - Notepad");
        RunRecord record;
        record.monitors = {{0, 0, 3840, 1080}};
        std::u16string error;
        try {
            for (const RuleTexts* row : {&maximizeAll, &c.second}) {
                // Raised before the run, so the rows are numbered from 1.
                ++record.row;
                // Comparing addresses gives the maximize flag: true for the first row, false for
                // the second.
                RunRule(*row, row == &maximizeAll, lines, ops, &record);
            }
        } catch (const Error& raised) {
            // The loop over the rows is inside the try, so an error ends the whole run. The record
            // lives outside it and keeps the reports made before the error.
            error = raised.message();
        }
        Log expected = firstRow;
        expected.insert(expected.end(), c.secondRow.begin(), c.secondRow.end());
        EXPECT_EQ(ops.log, expected) << c.name;
        std::vector<PlacementOutcome> outcomes;
        for (const WindowReport& report : record.reports)
            outcomes.push_back(report.outcome);
        EXPECT_EQ(outcomes, c.outcomes) << c.name;
        // A std::u16string must not be built from a null pointer, so a null expectation is turned
        // into an empty text first.
        EXPECT_EQ(error, c.error ? std::u16string(c.error) : std::u16string()) << c.name;
    }

    FakeWindowOps ops;
    // The refused window is looked up and asked about, then gets no further call. The second
    // listed title does not contain "notes.txt", so the log ends there, and the refusal is still
    // reported.
    ops.refusing[ops.AddWindow(u"notes.txt - Notepad")] = true;
    RunRecord record;
    record.row = 1;
    RunRule(notesElsewhere, false, lines, ops, &record);
    EXPECT_EQ(ops.log, (Log{"find notes.txt - notepad", "refuses? 101"}));
    ASSERT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(record.reports[0].outcome, PlacementOutcome::Refused);
}

} // namespace
} // namespace kf
