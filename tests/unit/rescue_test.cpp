#include <gtest/gtest.h>

#include "core/text.h"
#include "fake_window_ops.h"
#include "rescue/lost_windows.h"
#include "rescue/rescue_run.h"

#include <limits>

namespace kf {
namespace {

using test_support::FakeWindowOps;
using Log = std::vector<std::string>;

// A 1920 x 1080 primary monitor with a 40 px taskbar at the bottom, and one of 1280 x 1024 to
// its left (negative numbers), its taskbar at the top.
const MonitorArea kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
const MonitorArea kLeft{{-1280, 0, 0, 1024}, {-1280, 30, 0, 1024}, 96};
// One above and to the left of the primary: both of its numbers negative.
const MonitorArea kAboveLeft{{-1920, -1200, 0, 0}, {-1920, -1200, 0, -40}, 96};

WindowRect At(std::int32_t x, std::int32_t y, std::int32_t width = 640, std::int32_t height = 480) {
    return {x, y, x + width, y + height};
}

PlacementAsk Ask(std::int32_t x, std::int32_t y, std::int32_t width = 640,
                 std::int32_t height = 480, bool maximize = false) {
    return {x, y, width, height, maximize};
}

TEST(Rescue, ALostWindowGoesTheLeastWayIntoTheNearestWorkAreaAndOneInReachStays) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const FrameMargins win10{7, 0, 7, 7};
    const struct {
        const char* name;
        LostWindowLook look;
        std::vector<MonitorArea> monitors;
        std::optional<PlacementAsk> expected;
    } cases[] = {
        {"on screen", {At(100, 100)}, {kPrimary}, std::nullopt},
        {"partly off screen on purpose, its title bar in reach",
         {At(-500, 900)},
         {kPrimary},
         std::nullopt},
        {"its right part off the right edge", {At(1700, 200)}, {kPrimary}, std::nullopt},
        {"pushed down on purpose, only its title bar above the taskbar",
         {At(300, 1000)},
         {kPrimary},
         std::nullopt},
        {"the same strip on a 200 % monitor is less than a caption there: lost",
         {At(300, 1000)},
         {{kPrimary.full, kPrimary.work, 192}},
         Ask(300, 560)},
        {"on no monitor, below right: into the corner of the work area",
         {At(5000, 5000)},
         {kPrimary},
         Ask(1280, 560)},
        {"far above: only moved down", {At(300, -3000)}, {kPrimary}, Ask(300, 0)},
        {"its title bar above the top edge, the rest in sight",
         {At(300, -300)},
         {kPrimary},
         Ask(300, 0)},
        {"on the taskbar alone: above the taskbar", {At(100, 1045)}, {kPrimary}, Ask(100, 560)},
        {"far left: onto the left monitor, below its taskbar",
         {At(-6000, -500)},
         {kPrimary, kLeft},
         Ask(-1280, 30)},
        {"below the left monitor, nearer it than the primary",
         {At(-1200, 1500)},
         {kPrimary, kLeft},
         Ask(-1200, 544)},
        {"above and left: the monitor with both numbers negative",
         {At(-4000, -4000)},
         {kPrimary, kAboveLeft},
         Ask(-1920, -1200)},
        {"larger than the work area: shrunk to it",
         {At(4000, 0, 2500, 1500)},
         {kPrimary},
         Ask(0, 0, 1920, 1040)},
        {"only its invisible border on the monitor: the visible frame brought in whole",
         {At(1913, 100), win10},
         {kPrimary},
         Ask(1287, 100)},
        {"borders known: the visible frame fits the work area, the borders stay around it",
         {At(5000, 5000), win10},
         {kPrimary},
         Ask(1287, 567)},
        {"maximized on a monitor that is gone: maximized again, its restored size kept",
         {At(1920, 0, 1920, 1080), std::nullopt, At(2000, 100, 800, 600), true},
         {kPrimary},
         Ask(1120, 100, 800, 600, true)},
        {"maximized in reach",
         {At(-8, -8, 1936, 1056), std::nullopt, At(10, 10), true},
         {kPrimary},
         std::nullopt},
        {"no monitor known: nothing moved", {At(5000, 5000)}, {}, std::nullopt},
        {"at the far end of the numbers",
         {{kMin, kMin, kMin + 640, kMin + 480}},
         {kPrimary, kLeft},
         Ask(-1280, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RescuePlace(c.look, c.monitors), c.expected);
    }
}

TEST(Rescue, TheNearestMonitorIsTheOneMostOverlappedElseTheClosest) {
    const MonitorArea right{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 96};
    const struct {
        const char* name;
        WindowRect rect;
        std::vector<MonitorArea> monitors;
        std::optional<std::size_t> expected;
    } cases[] = {
        {"overlaps the second more", At(1800, 100, 400, 300), {kPrimary, right}, 1},
        {"overlaps a little beats close by", At(-10, 1070), {kLeft, kPrimary}, 1},
        {"closest by the corner's distance", At(-3000, -3000), {kPrimary, kAboveLeft}, 1},
        {"equally far: the first", At(1920 - 320, 5000), {kPrimary, right}, 0},
        {"no monitor", At(0, 0), {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearestMonitor(c.rect, c.monitors), c.expected);
    }
}

SettledWindow Standing(const WindowRect& rect, bool maximized = false, bool minimized = false) {
    SettledWindow now;
    now.rect = rect;
    now.maximized = maximized;
    now.minimized = minimized;
    return now;
}

// The calls of a run that changes nothing, as WhatIfWindowOps makes them: every call that would
// change a window is left out.
class ChangesNothing final : public ForwardingWindowOps {
public:
    using ForwardingWindowOps::ForwardingWindowOps;
    void Show(WindowHandle, int) override {}
    void Place(WindowHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void BringToForeground(WindowHandle) override {}
};

TEST(Rescue, WhatIfNamesTheLostWindowsAndTouchesNone) {
    FakeWindowOps ops;
    const WindowHandle lost = ops.AddWindow(u"Lost");
    const WindowHandle seen = ops.AddWindow(u"Seen");
    ops.standing[lost] = Standing(At(5000, 5000));
    ops.standing[seen] = Standing(At(-500, 900));
    ops.settled[lost] = Standing(At(5000, 5000));
    ChangesNothing whatIf(ops);
    const RescueResult result =
        BringBackLostWindows({{lost, u"Lost"}, {seen, u"Seen"}}, whatIf, {kPrimary}, true,
                             [] { ADD_FAILURE() << "a run that changes nothing looked again"; });
    EXPECT_EQ(ops.log, (Log{"look 101", "look 102", "refuses? 101", "settle 101"}));
    ASSERT_EQ(result.reports.size(), 1u);
    EXPECT_EQ(result.lines, (std::vector<std::u16string>{
                                u"\"Lost\" at 5000, 5000, 640 x 480: would be brought back to "
                                u"1280, 560, 640 x 480.",
                                u"Would bring back 1 window."}));
    EXPECT_EQ(result.ExitCode(), 0);
}

TEST(Rescue, BringsBackOnlyTheLostOnesThroughTheRunsCalls) {
    FakeWindowOps ops;
    const WindowHandle lost = ops.AddWindow(u"Lost");
    const WindowHandle seen = ops.AddWindow(u"Seen");
    const WindowHandle maximized = ops.AddWindow(u"Maximized");
    const WindowHandle minimized = ops.AddWindow(u"Minimized");
    const WindowHandle unknown = ops.AddWindow(u"Minimized, place unknown");
    ops.standing[lost] = Standing(At(-6000, 200));
    ops.standing[seen] = Standing(At(100, 100));
    ops.standing[maximized] = Standing(At(1920, 0, 1920, 1080), true);
    ops.standing[minimized] = Standing(At(-32000, -32000, 160, 24), false, true);
    ops.standing[unknown] = Standing(At(-32000, -32000, 160, 24), false, true);
    const RescueResult result =
        BringBackLostWindows({{lost, u"Lost"},
                              {seen, u"Seen"},
                              {maximized, u"Maximized", At(2000, 100, 800, 600)},
                              {minimized, u"Minimized", At(300, 2000), true},
                              {unknown, u"Minimized, place unknown"}},
                             ops, {kPrimary}, false);
    // Every window looked at first; then the lost ones placed as every run nobody watches places
    // a window: asked whether it refuses, looked at for whether it stands in place already.
    EXPECT_EQ(ops.log, (Log{"look 101",
                            "look 102",
                            "look 103",
                            "look 104",
                            "look 105",
                            "refuses? 101",
                            "look 101",
                            "show 101 1",
                            "place 101 0 200 640 480",
                            "foreground 101",
                            "settle 101",
                            "refuses? 103",
                            "look 103",
                            "show 103 1",
                            "place 103 1120 100 800 600",
                            "show 103 3",
                            "foreground 103",
                            "settle 103",
                            "refuses? 104",
                            "look 104",
                            "show 104 1",
                            "place 104 300 560 640 480",
                            "show 104 3",
                            "foreground 104",
                            "settle 104"}));
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"\"Lost\" at -6000, 200, 640 x 480: brought back to 0, 200, 640 x 480.",
                  u"\"Maximized\" at 1920, 0, 1920 x 1080: brought back to 1120, 100, 800 x 600 "
                  u"and maximized.",
                  u"\"Minimized\" at 300, 2000, 640 x 480: brought back to 300, 560, 640 x 480 and "
                  u"maximized.",
                  u"Brought back 3 windows."}));
    EXPECT_EQ(result.ExitCode(), 0);
}

// A minimized window that restores maximized, brought back by `/rescue`: it opens at its new
// place unmaximized, and the line says so rather than "and maximized".
TEST(Rescue, AMinimizedWindowBroughtBackUnmaximizedIsSaidToOpenSo) {
    WindowReport report;
    report.title = u"Minimized";
    report.window = 104;
    report.ask = PlacementAsk{300, 560, 640, 480, true};
    report.opensUnmaximized = true;
    EXPECT_EQ(RescueLine(report, At(300, 2000)),
              u"\"Minimized\" at 300, 2000, 640 x 480: brought back to 300, 560, 640 x 480 (it "
              u"stays minimized and opens there, not maximized).");
}

TEST(Rescue, AWindowItsProgramPutsBackIsPlacedOnceMoreAfterTheWait) {
    FakeWindowOps ops;
    const WindowHandle lost = ops.AddWindow(u"Lost");
    ops.standing[lost] = Standing(At(5000, 5000));
    int waits = 0;
    const RescueResult result =
        BringBackLostWindows({{lost, u"Lost"}}, ops, {kPrimary}, false, [&] {
            ++waits;
            ops.windows[lost] = {5000, 5000, 640, 480, kShowNormal};
        });
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(ops.windows[lost].x, 1280);
    EXPECT_EQ(result.lines.front(), u"\"Lost\" at 5000, 5000, 640 x 480: brought back to 1280, "
                                    u"560, 640 x 480 (moved back by the program once).");
    EXPECT_EQ(result.ExitCode(), 0);
}

TEST(Rescue, AWindowThatWasNotBroughtBackIsNamedWithItsReason) {
    const auto settling = [](bool refused, bool responded) {
        SettledWindow settled = Standing(At(5000, 0)); // where it stood: it did not move
        settled.refused = refused;
        settled.responded = responded;
        return settled;
    };
    const struct {
        const char* name;
        bool refusesFirst; // its program runs with higher rights, known before any call
        std::optional<SettledWindow> settled;
        std::u16string line;
        Log log;
    } cases[] = {
        {"refused: no call at all",
         true,
         std::nullopt,
         u"\"W\" at 5000, 0, 640 x 480: not brought back: refused: it runs as administrator.",
         {"look 101", "refuses? 101"}},
        {"the system denied the calls",
         false,
         settling(true, true),
         u"\"W\" at 5000, 0, 640 x 480: not brought back: refused: it runs with higher rights.",
         {"look 101", "refuses? 101", "look 101", "show 101 1", "place 101 1280 0 640 480",
          "foreground 101", "settle 101"}},
        {"hung",
         false,
         settling(false, false),
         u"\"W\" at 5000, 0, 640 x 480: not brought back: not responding.",
         {"look 101", "refuses? 101", "look 101", "show 101 1", "place 101 1280 0 640 480",
          "foreground 101", "settle 101"}},
        {"it limits its own place",
         false,
         settling(false, true),
         u"\"W\" at 5000, 0, 640 x 480: not brought back: did not take its place (it is at "
         u"5000, 0, 640 x 480).",
         {"look 101", "refuses? 101", "look 101", "show 101 1", "place 101 1280 0 640 480",
          "foreground 101", "settle 101"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindowOps ops;
        const WindowHandle window = ops.AddWindow(u"W");
        ops.standing[window] = Standing(At(5000, 0));
        if (c.refusesFirst)
            ops.refusing[window] = true;
        if (c.settled)
            ops.settled[window] = *c.settled;
        const RescueResult result = BringBackLostWindows({{window, u"W"}}, ops, {kPrimary}, false,
                                                         [] { ADD_FAILURE() << "looked again"; });
        EXPECT_EQ(ops.log, c.log);
        ASSERT_EQ(result.lines.size(), 2u);
        EXPECT_EQ(result.lines.front(), c.line);
        EXPECT_EQ(result.ExitCode(), 1);
    }
}

TEST(Rescue, TheSummaryNamesEachWindowNotBroughtBackWithItsReason) {
    FakeWindowOps ops;
    const WindowHandle refused = ops.AddWindow(u"Admin");
    const WindowHandle stuck = ops.AddWindow(u"Stuck");
    ops.standing[refused] = Standing(At(5000, 0));
    ops.standing[stuck] = Standing(At(5000, 0));
    ops.refusing[refused] = true;
    ops.settled[stuck] = Standing(At(5000, 0)); // it limits its own place
    const RescueResult result =
        BringBackLostWindows({{refused, u"Admin"}, {stuck, u"Stuck"}}, ops, {kPrimary}, false);
    EXPECT_EQ(result.lines.back(),
              u"Brought back 0 of 2 windows; not brought back: \"Admin\" (refused: it runs as "
              u"administrator), \"Stuck\" (did not take its place).");
    EXPECT_EQ(result.ExitCode(), 1);
}

// A program that keeps a least size larger than the work area takes the corner but not the size;
// one that puts itself a little way off takes another place in sight. Both are back in reach:
// the report says where they stand, and the run succeeds. One left out of reach is not back.
TEST(Rescue, AWindowThatTookAnotherPlaceInReachIsBackAndOneOutOfReachIsNot) {
    FakeWindowOps ops;
    const WindowHandle large = ops.AddWindow(u"Least size");
    const WindowHandle nudged = ops.AddWindow(u"Nudged");
    const WindowHandle away = ops.AddWindow(u"Away");
    ops.standing[large] = Standing(At(5000, 5000, 2100, 1200));
    ops.standing[nudged] = Standing(At(5000, 5000));
    ops.standing[away] = Standing(At(5000, 5000));
    ops.settled[large] = Standing(At(0, 0, 2000, 1100));
    ops.settled[nudged] = Standing(At(1200, 500));
    ops.settled[away] = Standing(At(4000, 500));
    const RescueResult result = BringBackLostWindows(
        {{large, u"Least size"}, {nudged, u"Nudged"}, {away, u"Away"}}, ops, {kPrimary}, false);
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"\"Least size\" at 5000, 5000, 2100 x 1200: brought back to 0, 0, 2000 x 1100.",
                  u"\"Nudged\" at 5000, 5000, 640 x 480: brought back to 1200, 500, 640 x 480.",
                  u"\"Away\" at 5000, 5000, 640 x 480: not brought back: did not take its place "
                  u"(it is at 4000, 500, 640 x 480).",
                  u"Brought back 2 of 3 windows; not brought back: \"Away\" (did not take its "
                  u"place)."}));
    EXPECT_EQ(result.ExitCode(), 1);
}

TEST(Rescue, TheSummaryNamesAtMostThreeAndSaysWhenNoneIsLost) {
    const auto report = [](const char16_t* title, PlacementOutcome outcome, bool whatIf) {
        WindowReport made;
        made.title = title;
        made.outcome = outcome;
        made.whatIf = whatIf;
        return made;
    };
    using enum PlacementOutcome;
    EXPECT_EQ(RescueSummary({}, false),
              u"No window is lost: every visible main window can be reached on a monitor.");
    EXPECT_EQ(RescueSummary({}, true), RescueSummary({}, false));
    EXPECT_EQ(RescueSummary({report(u"A", Placed, false), report(u"B", Gone, false),
                             report(u"C", NotResponding, false), report(u"D", Gone, false),
                             report(u"E", Gone, false)},
                            false),
              u"Brought back 1 of 5 windows; not brought back: \"B\" (gone), \"C\" (not "
              u"responding), \"D\" (gone) and 1 more.");
    EXPECT_EQ(RescueSummary({report(u"A", Placed, true), report(u"B", NotResponding, true)}, true),
              u"Would bring back 1 of 2 windows; would not bring back: \"B\" (not responding).");
}

} // namespace
} // namespace kf
