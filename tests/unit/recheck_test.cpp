#include <gtest/gtest.h>

#include "apply/stored_run.h"
#include "fake_window_ops.h"
#include "rules/recheck.h"
#include "rules/run_report.h"

namespace kf {
namespace {

using test_support::FakeWindowOps;
using test_support::WholeMonitors;
using Log = std::vector<std::string>;

const std::vector<WindowRect> kMonitors{{0, 0, 1920, 1080}};

// The numbers are stored as text and converted by the run, so a test can put in text that does not
// convert. Every row asks for y 20 and a size of 300 x 400 unless changed afterwards.
StoredRow Row(int row, std::u16string title, std::u16string x, bool maximize = false) {
    StoredRow stored;
    stored.row = row;
    stored.title = std::move(title);
    stored.first = std::move(x);
    stored.second = u"20";
    stored.third = u"300";
    stored.fourth = u"400";
    stored.maximize = maximize;
    return stored;
}

// Three windows: one stays, one is put back by its program, one is maximized and restored by
// its program; the run looks again after its wait and places the two once more.
TEST(Recheck, PlacesAgainOnlyTheWindowsThatMovedBackAndSaysSo) {
    FakeWindowOps ops;
    const WindowHandle stays = ops.AddWindow(u"Stays");
    const WindowHandle back = ops.AddWindow(u"Goes back");
    const WindowHandle unmaximized = ops.AddWindow(u"Unmaximized");
    int waits = 0;
    const auto programsMoveBack = [&] {
        ++waits;
        ops.windows[back] = {5, 5, 100, 100, kShowNormal};
        ops.windows[unmaximized].showCommand = kShowNormal;
        ops.log.clear();
    };
    const StoredRunResult result = RunStoredRows(
        {Row(1, u"stays", u"10"), Row(2, u"goes back", u"11"), Row(3, u"unmaximized", u"12", true)},
        {u"Goes back", u"Stays", u"Unmaximized"}, ops, WholeMonitors(kMonitors), RunKind::Place,
        programsMoveBack);

    EXPECT_EQ(waits, 1);
    // A look at each, and the placement's calls again (without converting anything) for two.
    EXPECT_EQ(ops.log,
              (Log{"look " + std::to_string(stays), "look " + std::to_string(back), "show 102 1",
                   "place 102 11 20 300 400", "foreground 102", "settle 102",
                   "look " + std::to_string(unmaximized), "show 103 1", "place 103 12 20 300 400",
                   "show 103 3", "foreground 103", "settle 103"}));
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"Row 1, \"Stays\": 10, 20, 300 x 400: placed.",
                  u"Row 2, \"Goes back\": 11, 20, 300 x 400: placed (moved back by the program "
                  u"once).",
                  u"Row 3, \"Unmaximized\": 12, 20, 300 x 400, maximized: placed (moved back by "
                  u"the program once).",
                  u"Placed 3 windows."}));
    EXPECT_EQ(result.ExitCode(), kAllPlaced);
}

TEST(Recheck, JudgesTheLastRowOfAWindowAndKeepsSkippedRowsInTheirPlace) {
    FakeWindowOps ops;
    const WindowHandle window = ops.AddWindow(u"Editor");
    StoredRow bad = Row(2, u"nothing", u"1");
    bad.fourth = u"12 ";
    const StoredRunResult result =
        RunStoredRows({Row(1, u"editor", u"10"), bad, Row(3, u"edit", u"30")}, {u"Editor"}, ops,
                      WholeMonitors(kMonitors), RunKind::Place, [&] {
                          ops.windows[window].x = 10;
                      }); // back to where row 1 would have put it: not row 3's place
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"Row 1, \"Editor\": overridden by row 3.",
                  u"Row 2 skipped: '12 ' is not a valid integer value.",
                  u"Row 3, \"Editor\": 30, 20, 300 x 400: placed (moved back by the program once).",
                  u"Placed 1 window."}));
    EXPECT_EQ(ops.windows[window].x, 30);
}

TEST(Recheck, NoWaitWhenNothingWasPlacedAndAWindowThatMovesAwayAgainIsNotPlaced) {
    FakeWindowOps ops;
    ops.AddWindow(u"Stubborn");
    int waits = 0;
    std::vector<WindowReport> none;
    EXPECT_EQ(RecheckPlaced(none, ops, kMonitors, [&] { ++waits; }), 0);
    EXPECT_EQ(waits, 0);

    // Not placed by the run: not looked at again either.
    std::vector<WindowReport> reports{{1, u"Stubborn", 101, PlacementAsk{1, 2, 3, 4, false},
                                       PlacementOutcome::NotTaken, WindowRect{}}};
    EXPECT_EQ(RecheckPlaced(reports, ops, kMonitors, [&] { ++waits; }), 0);
    EXPECT_EQ(waits, 0);

    // Placed, moved away, and it will not take the place again.
    reports[0].outcome = PlacementOutcome::Placed;
    // Sets what the fake reports after the second placement. The rectangle is given by its edges,
    // so 5 to 50 becomes the 45 x 45 in the line below.
    ops.settled[101] = {true, true, false, WindowRect{5, 5, 50, 50}, false};
    // The 1 counts the window that was placed again, not a success: its outcome turns to NotTaken
    // and `movedBack` stays false.
    EXPECT_EQ(RecheckPlaced(reports, ops, kMonitors, [&] { ++waits; }), 1);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(reports[0].outcome, PlacementOutcome::NotTaken);
    EXPECT_FALSE(reports[0].movedBack);
    EXPECT_EQ(
        ReportLine(reports[0]),
        u"Row 1, \"Stubborn\": 1, 2, 3 x 4: did not take its place (it is at 5, 5, 45 x 45).");
}

} // namespace
} // namespace kf
