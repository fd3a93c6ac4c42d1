#include <gtest/gtest.h>

#include "rules/run_report.h"

namespace kf {
namespace {

WindowReport Report(int row, std::u16string title, WindowHandle window, PlacementOutcome outcome) {
    return {row,     std::move(title), window, PlacementAsk{0, 0, 500, 500, false},
            outcome, std::nullopt};
}

using P = PlacementOutcome;

TEST(RunSummary, OneLineForTheWholeRun) {
    struct Case {
        const char* name;
        std::vector<WindowReport> reports;
        std::u16string expected;
    };
    const Case cases[] = {
        {"nothing matched", {}, u"No window matched the rules."},
        {"one", {Report(1, u"Notepad", 1, P::Placed)}, u"Placed 1 window."},
        {"all placed",
         {Report(1, u"A", 1, P::Placed), Report(1, u"B", 2, P::Placed),
          Report(2, u"C", 3, P::Placed)},
         u"Placed 3 windows."},
        {"one hung",
         {Report(1, u"A", 1, P::Placed), Report(1, u"Task Manager", 2, P::NotResponding),
          Report(1, u"C", 3, P::Placed)},
         u"Placed 2 of 3 windows; not placed: \"Task Manager\" (not responding)."},
        {"a window left as it stood counts as placed",
         {Report(1, u"A", 1, P::AlreadyInPlace), Report(2, u"B", 2, P::Placed),
          Report(3, u"C", 3, P::Gone)},
         u"Placed 2 of 3 windows; not placed: \"C\" (gone)."},
        {"a window counts once, by its last row",
         {Report(1, u"A", 1, P::NotTaken), Report(2, u"A", 1, P::Placed)},
         u"Placed 1 window."},
        {"the last row decides the other way too",
         {Report(1, u"A", 1, P::Placed), Report(2, u"A", 1, P::Refused)},
         u"Placed 0 of 1 window; not placed: \"A\" (refused: it runs with higher rights)."},
        {"gone before it was found, by title",
         {Report(1, u"Old", 0, P::Gone), Report(2, u"Old", 0, P::Gone)},
         u"Placed 0 of 1 window; not placed: \"Old\" (gone)."},
        {"three named, then and N more",
         {Report(1, u"A", 1, P::Gone), Report(1, u"B", 2, P::NotTaken),
          Report(1, u"C", 3, P::NotResponding), Report(1, u"D", 4, P::Refused),
          Report(1, u"E", 5, P::Gone), Report(1, u"F", 6, P::Placed)},
         u"Placed 1 of 6 windows; not placed: \"A\" (gone), \"B\" (did not take its place), "
         u"\"C\" (not responding) and 2 more."},
        {"off screen counts as placed, and is named",
         {Report(1, u"A", 1, P::Placed), Report(1, u"Far", 2, P::OffScreen)},
         u"Placed 2 windows; off screen: \"Far\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunSummary(c.reports), c.expected);
    }
}

TEST(UnlistedMatch, NamesAWindowOpenNowThatARowWouldMatchButNoListedTitleDoes) {
    const std::vector<RuleTexts> rows{{u"notepad", u"0", u"0", u"500", u"500"},
                                      {u"calc", u"0", u"0", u"", u"500"}, // incomplete: passed over
                                      {u"paint", u"0", u"0", u"500", u"500"}};
    using Titles = std::vector<std::u16string>;
    int surveys = 0;
    // The inner lambda holds its titles by value because the parameter is gone once `now` returns.
    // The counter is held by reference, so it adds up over all the calls below.
    const auto now = [&](Titles titles) {
        return [&surveys, titles] {
            ++surveys;
            return titles;
        };
    };
    // Both complete rows, "notepad" and "paint", have a match in this list, so no row is left that
    // an open window could newly match.
    const Titles everyRowListed{u"Untitled - Notepad", u"Paint", u"Calculator"};
    EXPECT_EQ(UnlistedMatch(rows, everyRowListed, now({u"Another Notepad"})), std::nullopt);
    EXPECT_EQ(surveys, 0); // nothing to look for: the windows are not surveyed
    // The title comes back as the window writes it, although the row's text is in lower case.
    EXPECT_EQ(UnlistedMatch(rows, {u"Kestrafold"}, now({u"Kestrafold", u"Untitled - NOTEPAD"})),
              std::optional<std::u16string>(u"Untitled - NOTEPAD"));
    // "Untitled - Notepad" is open as well, but it is already listed, so the answer is the window
    // for the "paint" row.
    EXPECT_EQ(UnlistedMatch(rows, {u"Kestrafold", u"Untitled - Notepad"},
                            now({u"Untitled - Notepad", u"Paint"})),
              std::optional<std::u16string>(u"Paint"));
    EXPECT_EQ(UnlistedMatch(rows, {u"Kestrafold"}, now({u"Kestrafold"})), std::nullopt);
    // The first call made no survey and the three after it made one each, whether or not they
    // found a window.
    EXPECT_EQ(surveys, 3); // once per call at most
    EXPECT_EQ(StaleListNote(u"Paint"), u"Press Refresh: the window list is older than \"Paint\".");
}

TEST(ReportLine, SaysWhatWasAskedAndWhatBecameOfIt) {
    WindowReport placed = Report(1, u"Untitled - Notepad", 7, P::Placed);
    placed.ask->maximize = true;
    EXPECT_EQ(ReportLine(placed),
              u"Row 1, \"Untitled - Notepad\": 0, 0, 500 x 500, maximized: placed.");
    WindowReport limited = Report(3, u"Fixed", 8, P::NotTaken);
    limited.settledRect = WindowRect{10, 20, 110, 220};
    EXPECT_EQ(
        ReportLine(limited),
        u"Row 3, \"Fixed\": 0, 0, 500 x 500: did not take its place (it is at 10, 20, 100 x 200).");
    // A maximize rule's window kept minimized by a run that ends before it is restored: the
    // line does not let "maximized" stand for what the window will do.
    WindowReport keptMinimized = placed;
    keptMinimized.opensUnmaximized = true;
    EXPECT_EQ(ReportLine(keptMinimized),
              u"Row 1, \"Untitled - Notepad\": 0, 0, 500 x 500, maximized: placed (it stays "
              u"minimized and opens there, not maximized).");
    keptMinimized.whatIf = true;
    EXPECT_EQ(ReportLine(keptMinimized),
              u"Row 1, \"Untitled - Notepad\": would be placed at 0, 0, 500 x 500 (it stays "
              u"minimized and opens there, not maximized).");
    WindowReport gone{2, u"Old", 0, std::nullopt, P::Gone, std::nullopt};
    EXPECT_EQ(ReportLine(gone), u"Row 2, \"Old\": gone.");
    // Where the arrangement present has remembered places, which numbers the row used.
    placed.numbers = NumbersFrom::Remembered;
    EXPECT_EQ(ReportLine(placed), u"Row 1, \"Untitled - Notepad\": 0, 0, 500 x 500, maximized "
                                  u"(remembered for this arrangement): placed.");
    limited.numbers = NumbersFrom::RuleOwn;
    EXPECT_EQ(ReportLine(limited), u"Row 3, \"Fixed\": 0, 0, 500 x 500 (the rule's own): did not "
                                   u"take its place (it is at 10, 20, 100 x 200).");
    // A row that found the window by its program names the program.
    WindowReport byProgram = Report(1, u"a.txt - Notepad", 9, P::Placed);
    byProgram.program = u"notepad.exe";
    EXPECT_EQ(ReportLine(byProgram),
              u"Row 1, notepad.exe \"a.txt - Notepad\": 0, 0, 500 x 500: placed.");
    byProgram.whatIf = true;
    EXPECT_EQ(ReportLine(byProgram),
              u"Row 1, notepad.exe \"a.txt - Notepad\": would be placed at 0, 0, 500 x 500.");
    EXPECT_EQ(SkippedRowLine(2, u"'12 ' is not a valid integer value"),
              u"Row 2 skipped: '12 ' is not a valid integer value.");
}

TEST(ClosingMessage, SixLinesJoinedByLineFeedThenCarriageReturn) {
    // Five separators make six lines, two of them blank. The spaces that indent the text and those
    // before a separator are part of the expected message.
    EXPECT_EQ(ClosingMessage(u"Placed 1 window.", "https://kestrafold.example"),
              u"Placed 1 window.\n\r\n\r            Please consider donating to receive \n\r"
              u"          a version with extended functionality. \n\r\n\r"
              u"Visit https://kestrafold.example for more information.");
}

TEST(ClosingMessage, MakerAddressIsReadAsUtf8) {
    // "https://kestrafold.example/ünd/日本" in UTF-8: every character arrives whole.
    const std::u16string message =
        ClosingMessage(u"", "https://kestrafold.example/\xC3\xBCnd/\xE6\x97\xA5\xE6\x9C\xAC");
    // The two bytes C3 BC must become the one character U+00FC, and the three bytes E6 97 A5 the
    // one character U+65E5. Widening byte by byte would give two and three wrong characters
    // instead.
    EXPECT_NE(message.find(u"Visit https://kestrafold.example/\u00FCnd/\u65E5\u672C for more"),
              std::u16string::npos);
}

} // namespace
} // namespace kf
