/*
 * Checks how the result of placing a window is judged, from the place asked for, the state the
 * window settled in and the monitors present. Two tables share one row type and one pair of
 * monitors: the first judges a window after a move, the second predicts what a run would do to a
 * window as it stands now. A short test between them fixes which outcomes count as a success. The
 * judges are handed plain values, so no real window or monitor is needed.
 */
#include <gtest/gtest.h>

#include "rules/outcome.h"

namespace kf {
namespace {

// Given as edges, not sizes: the primary is 1920 x 1080, and the second, 1280 x 1024, lies to its
// left at negative coordinates.
const std::vector<WindowRect> kTwoMonitors{{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}};

struct JudgeCase {
    const char* name;
    // Left, top, width and height, with an optional maximized flag.
    PlacementAsk ask;
    // The rectangle here holds edges, so an ask of 10, 20, 300 x 400 is met by 10, 20, 310, 420.
    // The flags before it say, in order, that the window still exists, that it responds and that
    // the system denied the move; after it come maximized, minimized and visible.
    SettledWindow settled;
    PlacementOutcome expected;
};

TEST(JudgePlacement, FromWhatWasAskedAndHowTheWindowSettled) {
    // A maximized window is judged by its monitor, not by exact edges: -4, -4, 1924, 1084
    // overhangs the primary and passes, while -1288 to 8 reaches 8 pixels into it and still
    // belongs to the left one. Off screen covers an ask whose numbers the system cut down, but a
    // window that stayed on a monitor did not take the ask. Any overlap is enough to be on screen:
    // the corner row shows 20 x 80 pixels.
    const JudgeCase cases[] = {
        {"exactly where asked",
         {10, 20, 300, 400},
         {true, true, false, {10, 20, 310, 420}, false},
         PlacementOutcome::Placed},
        {"on the monitor left of the primary",
         {-1000, 5, 300, 400},
         {true, true, false, {-1000, 5, -700, 405}, false},
         PlacementOutcome::Placed},
        {"refused the move",
         {10, 20, 300, 400},
         {true, true, false, {100, 100, 500, 400}, false},
         PlacementOutcome::NotTaken},
        {"limited its size",
         {10, 20, 30, 40},
         {true, true, false, {10, 20, 130, 140}, false},
         PlacementOutcome::NotTaken},
        {"maximized as asked",
         {10, 20, 300, 400, true},
         {true, true, false, {-4, -4, 1924, 1084}, true},
         PlacementOutcome::Placed},
        {"would not maximize",
         {10, 20, 300, 400, true},
         {true, true, false, {10, 20, 310, 420}, false},
         PlacementOutcome::NotTaken},
        {"maximized on the other monitor",
         {10, 20, 300, 400, true},
         {true, true, false, {-1288, -8, 8, 1032}, true},
         PlacementOutcome::NotTaken},
        {"hung",
         {10, 20, 300, 400},
         {true, false, false, {100, 100, 500, 400}, false},
         PlacementOutcome::NotResponding},
        {"closed during the run",
         {10, 20, 300, 400},
         {false, true, false, {}, false},
         PlacementOutcome::Gone},
        {"denied by the system",
         {10, 20, 300, 400},
         {true, true, true, {100, 100, 500, 400}, false},
         PlacementOutcome::Refused},
        {"past every monitor, numbers cut down",
         {2147483647, 2147483647, 500, 500},
         {true, true, false, {32767, 32767, 33267, 33267}, false},
         PlacementOutcome::OffScreen},
        {"off every monitor where asked",
         {5000, 0, 100, 100},
         {true, true, false, {5000, 0, 5100, 100}, false},
         PlacementOutcome::OffScreen},
        {"asked off screen, stayed on screen",
         {5000, 0, 100, 100},
         {true, true, false, {10, 10, 110, 110}, false},
         PlacementOutcome::NotTaken},
        {"a corner on a monitor is on screen",
         {1900, 1000, 100, 100},
         {true, true, false, {1900, 1000, 2000, 1100}, false},
         PlacementOutcome::Placed},
    };
    for (const JudgeCase& c : cases) {
        // Names the row in a failure message, since all rows fail on the same line of code.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JudgePlacement(c.ask, c.settled, kTwoMonitors), c.expected);
    }
}

TEST(JudgePlacement, OnlyPlacedOffScreenAndAlreadyInPlaceCountAsPlaced) {
    EXPECT_TRUE(CountsAsPlaced(PlacementOutcome::Placed));
    // OffScreen is a success because the window did go where it was asked, even if nobody can see
    // it there.
    EXPECT_TRUE(CountsAsPlaced(PlacementOutcome::OffScreen));
    EXPECT_TRUE(CountsAsPlaced(PlacementOutcome::AlreadyInPlace));
    for (auto outcome :
         {PlacementOutcome::NotTaken, PlacementOutcome::NotResponding, PlacementOutcome::Gone,
          PlacementOutcome::Refused, PlacementOutcome::NoMonitor})
        EXPECT_FALSE(CountsAsPlaced(outcome));
}

TEST(JudgeWhatIf, WhatARunWouldMakeOfTheWindowAsItStandsNow) {
    // Builds a window that exists, responds and was denied nothing; by default it is also restored
    // and visible, so a row spells out just what differs.
    const auto now = [](WindowRect rect, bool maximized = false, bool minimized = false,
                        bool visible = true) {
        return SettledWindow{true, true, false, rect, maximized, minimized, visible};
    };
    // AlreadyInPlace needs the right place and the right state: the same edges while minimized,
    // hidden or maximized still give Placed, as a run would have something to change. A hung
    // window is reported as such even when it already stands where asked. A place off every
    // monitor gives NoMonitor here, where the judge of a finished move says OffScreen.
    const JudgeCase cases[] = {
        {"elsewhere", {10, 20, 300, 400}, now({0, 0, 100, 100}), PlacementOutcome::Placed},
        {"already there",
         {10, 20, 300, 400},
         now({10, 20, 310, 420}),
         PlacementOutcome::AlreadyInPlace},
        {"there, but minimized",
         {10, 20, 300, 400},
         now({10, 20, 310, 420}, false, true),
         PlacementOutcome::Placed},
        {"there, but hidden",
         {10, 20, 300, 400},
         now({10, 20, 310, 420}, false, false, false),
         PlacementOutcome::Placed},
        {"there, but maximized",
         {10, 20, 300, 400},
         now({10, 20, 310, 420}, true),
         PlacementOutcome::Placed},
        {"maximized on the asked monitor",
         {10, 20, 300, 400, true},
         now({-4, -4, 1924, 1084}, true),
         PlacementOutcome::AlreadyInPlace},
        {"maximized on the other monitor",
         {10, 20, 300, 400, true},
         now({-1284, -4, 4, 1028}, true),
         PlacementOutcome::Placed},
        {"restored where a maximize is asked",
         {10, 20, 300, 400, true},
         now({10, 20, 310, 420}),
         PlacementOutcome::Placed},
        {"a place on no monitor",
         {5000, 0, 100, 100},
         now({0, 0, 100, 100}),
         PlacementOutcome::NoMonitor},
        {"a maximize on no monitor",
         {5000, 0, 100, 100, true},
         now({0, 0, 100, 100}),
         PlacementOutcome::NoMonitor},
        {"hung",
         {10, 20, 300, 400},
         {true, false, false, {10, 20, 310, 420}, false},
         PlacementOutcome::NotResponding},
        {"closed", {10, 20, 300, 400}, {false, true, false, {}, false}, PlacementOutcome::Gone},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Placed in this table is a forecast that a run would move or change the window, not a
        // finding that it did.
        EXPECT_EQ(JudgeWhatIf(c.ask, c.settled, kTwoMonitors), c.expected);
    }
    // Monitors that could not be read judge no place as off them.
    EXPECT_EQ(JudgeWhatIf({5000, 0, 100, 100}, now({0, 0, 1, 1}), {}), PlacementOutcome::Placed);
    // Maximized on a monitor that has gone, its border a few pixels over the one left: not
    // maximized where the ask is.
    EXPECT_EQ(JudgeWhatIf({10, 20, 300, 400, true}, now({-1288, -8, 8, 1032}, true),
                          {{0, 0, 1920, 1080}}),
              PlacementOutcome::Placed);
}

} // namespace
} // namespace kf
