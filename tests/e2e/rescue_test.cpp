// Lost windows brought back: `/rescue /whatif` says which windows cannot be reached and where
// they would go, and moves nothing; `/rescue` brings them into the nearest monitor's work area,
// leaves a window partly on screen where it is, takes no focus, and `/undo` puts them back; the
// watcher's "Bring lost windows back" does the same.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kfe2e {
namespace {

const std::wstring kUndoKey = L"Software\\Quorvell\\KestrafoldUndo";

Rect PrimaryWorkArea() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right, work.bottom};
}

std::wstring Numbers(const Rect& rect) {
    return std::to_wstring(rect.left) + L", " + std::to_wstring(rect.top) + L", " +
           std::to_wstring(rect.right - rect.left) + L" x " +
           std::to_wstring(rect.bottom - rect.top);
}

// Where a window standing at `rect`, off the primary monitor's work area, is brought: its size
// kept unless larger than the work area, the least move that puts it whole inside.
Rect BroughtInto(const Rect& rect, const Rect& work) {
    const int width = std::min(rect.right - rect.left, work.right - work.left);
    const int height = std::min(rect.bottom - rect.top, work.bottom - work.top);
    const int left = std::clamp(rect.left, work.left, work.right - width);
    const int top = std::clamp(rect.top, work.top, work.bottom - height);
    return Rect::FromSize(left, top, width, height);
}

class Rescue : public testing::Test {
protected:
    void SetUp() override {
        registry::DeleteTree(Kestrafold::kSettingsRoot);
        registry::DeleteTree(kUndoKey);
        // Off, or on with KF_E2E_VISIBLE_FRAME=1: Wine gives no frame bounds, so the numbers
        // must hold either way.
        const char* on = std::getenv("KF_E2E_VISIBLE_FRAME");
        registry::WriteText(std::wstring(Kestrafold::kSettingsRoot) + L"\\Kestrafold Settings",
                            L"Numbers are the visible frame",
                            on && std::string(on) == "1" ? L"-1" : L"0");
    }
    void TearDown() override { registry::DeleteTree(Kestrafold::kSettingsRoot); }

    TargetProcess target;
    const Rect work = PrimaryWorkArea();
    // Partly off the left edge on purpose, its title bar in reach; and one in plain sight.
    const Rect partlyAt = Rect::FromSize(-150, 600, 400, 300);
    const Rect seenAt = Rect::FromSize(100, 100, 400, 300);
};

TEST_F(Rescue, WhatIfSaysWhichWindowsAreLostAndWhereTheyWouldGoAndMovesNothing) {
    const Window lost = target.Open(L"Rescue lost target", Rect::FromSize(5000, 5000, 320, 240));
    const Window partly = target.Open(L"Rescue partly target", partlyAt);
    const Window seen = target.Open(L"Rescue seen target", seenAt);
    TargetProcess hungProcess;
    const Window hung =
        hungProcess.Open(L"Rescue hung target", Rect::FromSize(6000, 100, 300, 200));
    hungProcess.Hang();
    const Rect lostAt = lost.ScreenRect();
    const Window foreground = ForegroundWindow();

    const SwitchRun run = RunWithSwitch(L"/rescue /whatif");
    EXPECT_EQ(run.exitCode, 1u) << Shown(run.lines);
    EXPECT_FALSE(run.showedAWindow);
    ASSERT_EQ(run.lines.size(), 3u) << Shown(run.lines);
    EXPECT_TRUE(Contains(run.lines, L"\"Rescue lost target\" at " + Numbers(lostAt) +
                                        L": would be brought back to " +
                                        Numbers(BroughtInto(lostAt, work)) + L"."))
        << Shown(run.lines);
    EXPECT_TRUE(Contains(run.lines, L"\"Rescue hung target\" at 6000, 100, 300 x 200: would not be "
                                    L"brought back: not responding."))
        << Shown(run.lines);
    EXPECT_EQ(run.lines.back(), L"Would bring back 1 of 2 windows; would not bring back: \"Rescue "
                                L"hung target\" (not responding).");

    lost.Send(WM_NULL);
    EXPECT_EQ(lost.ScreenRect(), lostAt);
    EXPECT_EQ(partly.ScreenRect(), partlyAt);
    EXPECT_EQ(seen.ScreenRect(), seenAt);
    EXPECT_EQ(hung.ScreenRect(), Rect::FromSize(6000, 100, 300, 200));
    EXPECT_EQ(ForegroundWindow(), foreground);
    EXPECT_FALSE(registry::KeyExists(kUndoKey)) << "a run that changed nothing was recorded";

    // It always places as the watcher does: there is no /quiet to go with it.
    EXPECT_EQ(RunWithSwitch(L"/rescue /quiet").exitCode, 3u);
    EXPECT_EQ(lost.ScreenRect(), lostAt);
}

TEST_F(Rescue, BringsBackOnlyTheLostWindowsWithoutTheFocusAndUndoPutsThemBack) {
    const Window lost = target.Open(L"Rescue lost target", Rect::FromSize(5000, 5000, 320, 240));
    // Larger than the work area, above and left of every monitor.
    const Window large = target.Open(
        L"Rescue large target",
        Rect::FromSize(-5000, -4000, work.right - work.left + 300, work.bottom - work.top + 300));
    const Window partly = target.Open(L"Rescue partly target", partlyAt);
    const Window seen = target.Open(L"Rescue seen target", seenAt);
    const Rect lostAt = lost.ScreenRect();
    const Rect largeAt = large.ScreenRect();
    ASSERT_GT(largeAt.right - largeAt.left, work.right - work.left) << largeAt;
    const Window foreground = ForegroundWindow();

    const SwitchRun run = RunWithSwitch(L"/rescue");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_FALSE(run.showedAWindow);
    const Rect lostTo = BroughtInto(lostAt, work);
    const Rect largeTo = BroughtInto(largeAt, work);
    EXPECT_EQ(largeTo, work) << "shrunk to the work area";
    ASSERT_EQ(run.lines.size(), 3u) << Shown(run.lines);
    EXPECT_TRUE(Contains(run.lines, L"\"Rescue lost target\" at " + Numbers(lostAt) +
                                        L": brought back to " + Numbers(lostTo) + L"."))
        << Shown(run.lines);
    EXPECT_TRUE(Contains(run.lines, L"\"Rescue large target\" at " + Numbers(largeAt) +
                                        L": brought back to " + Numbers(largeTo) + L"."))
        << Shown(run.lines);
    EXPECT_EQ(run.lines.back(), L"Brought back 2 windows.");
    EXPECT_EQ(lost.ScreenRect(), lostTo);
    EXPECT_EQ(large.ScreenRect(), largeTo);
    EXPECT_EQ(partly.ScreenRect(), partlyAt) << "a window partly on screen was moved";
    EXPECT_EQ(seen.ScreenRect(), seenAt);
    EXPECT_EQ(ForegroundWindow(), foreground) << "the focus was taken";
    // Not even restored or sized in passing: all they met is their own opening.
    for (const Window& window : {partly, seen}) {
        const std::vector<std::string> log = target.Log(window);
        EXPECT_TRUE(
            std::all_of(log.begin(), log.end(),
                        [](const std::string& entry) { return entry.starts_with("self "); }))
            << window << ": " << ::testing::PrintToString(log);
    }

    // Nothing is lost any more: a second run moves nothing and keeps the record of the first.
    const SwitchRun again = RunWithSwitch(L"-RESCUE");
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_EQ(again.lines,
              std::vector<std::wstring>{
                  L"No window is lost: every visible main window can be reached on a monitor."});

    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_TRUE(WaitUntil([&] { return lost.ScreenRect() == lostAt; }, 2s)) << lost.ScreenRect();
    EXPECT_TRUE(WaitUntil([&] { return large.ScreenRect() == largeAt; }, 2s)) << large.ScreenRect();
    EXPECT_EQ(partly.ScreenRect(), partlyAt);
}

// A program that keeps a least size larger than the work area takes the work area's corner, not
// its size: it is in reach, so it is back, and the report says where it stands.
TEST_F(Rescue, AWindowThatCannotBeMadeSmallerComesBackInItsOwnSize) {
    const Window large = target.Open(
        L"Rescue least size target",
        Rect::FromSize(5000, 5000, work.right - work.left + 200, work.bottom - work.top + 150),
        TargetState::KeepsItsLeastSize);
    const Rect largeAt = large.ScreenRect();
    ASSERT_GT(largeAt.right - largeAt.left, work.right - work.left) << largeAt;

    const SwitchRun run = RunWithSwitch(L"/rescue");
    const Rect standsAt = Rect::FromSize(work.left, work.top, largeAt.right - largeAt.left,
                                         largeAt.bottom - largeAt.top);
    EXPECT_EQ(large.ScreenRect(), standsAt) << "its least size was not kept";
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{L"\"Rescue least size target\" at " + Numbers(largeAt) +
                                             L": brought back to " + Numbers(standsAt) + L".",
                                         L"Brought back 1 window."}));
}

TEST_F(Rescue, TheWatchersMenuBringsBackALostWindowAndItsUndoPutsItBack) {
    Watcher watcher;
    watcher.Start();
    const Window lost = target.Open(L"Rescue watched target", Rect::FromSize(-4000, 300, 320, 240));
    const Window partly = target.Open(L"Rescue partly target", partlyAt);
    const Rect lostAt = lost.ScreenRect();
    watcher.WaitForRounds(4);
    ASSERT_EQ(lost.ScreenRect(), lostAt) << "the watcher moved a window no rule names";

    watcher.OpenMenu();
    watcher.Choose(L'W'); // Bring lost windows back
    EXPECT_TRUE(WaitUntil([&] { return lost.ScreenRect() == BroughtInto(lostAt, work); }, 5s))
        << lost.ScreenRect();
    EXPECT_EQ(partly.ScreenRect(), partlyAt);
    ASSERT_TRUE(WaitUntil([] { return registry::KeyExists(kUndoKey); }, 5s));

    WaitUntil([&] { return !OpenMenuOf(watcher.Pid()); }, 5s);
    watcher.OpenMenu();
    watcher.Choose(L'U');
    EXPECT_TRUE(WaitUntil([&] { return lost.ScreenRect() == lostAt; }, 5s)) << lost.ScreenRect();
}

// ---- Several monitors (a multimon-x display: 1920x1080 at 0,0 and 1280x1024 at -1280,0) -----

using RescueMonitors = Rescue;

Rect WorkAreaOfMonitorAt(POINT point) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONULL), &monitor);
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right, work.bottom};
}

bool StartsWith(const std::wstring& text, const std::wstring& start) {
    return text.rfind(start, 0) == 0;
}

TEST_F(RescueMonitors, WindowsLeftOnAMonitorThatIsGoneComeBackToTheNearestMaximizedOnesMaximized) {
    ASSERT_EQ(MonitorCount(), 2);
    const Rect leftWork = WorkAreaOfMonitorAt({-640, 500});
    ASSERT_EQ(leftWork.left, -1280) << "the left monitor's numbers are negative";
    const Window farLeft =
        target.Open(L"Rescue far left target", Rect::FromSize(-6000, 300, 320, 240));
    const Window onLeft =
        target.Open(L"Rescue on left target", Rect::FromSize(-1000, 200, 500, 400));
    const Window maximized = target.Open(
        L"Rescue maximized target", Rect::FromSize(-1200, 100, 600, 400), TargetState::Maximized);
    ASSERT_TRUE(maximized.Maximized());

    // Both monitors there: only the window beyond the left one is lost, and it would go onto
    // the left monitor, the nearest.
    const SwitchRun whatIf = RunWithSwitch(L"/rescue /whatif");
    EXPECT_EQ(whatIf.exitCode, 0u) << Shown(whatIf.lines);
    EXPECT_EQ(
        whatIf.lines,
        (std::vector<std::wstring>{
            L"\"Rescue far left target\" at -6000, 300, 320 x 240: would be brought back to " +
                Numbers(BroughtInto(Rect::FromSize(-6000, 300, 320, 240), leftWork)) + L".",
            L"Would bring back 1 window."}));

    // The left monitor unplugged: Wine leaves the windows where they were.
    Relayout("1920x1080+0+0");
    ASSERT_TRUE(WaitUntil([] { return MonitorCount() == 1; }, 5s));
    const Rect maximizedAt = maximized.ScreenRect();
    const SwitchRun run = RunWithSwitch(L"/rescue");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    ASSERT_EQ(run.lines.size(), 4u) << Shown(run.lines);
    EXPECT_EQ(run.lines.back(), L"Brought back 3 windows.");
    const Rect work = PrimaryWorkArea();
    EXPECT_EQ(farLeft.ScreenRect(), BroughtInto(Rect::FromSize(-6000, 300, 320, 240), work));
    EXPECT_EQ(onLeft.ScreenRect(), BroughtInto(Rect::FromSize(-1000, 200, 500, 400), work));
    EXPECT_TRUE(maximized.Maximized());
    const Rect now = maximized.ScreenRect();
    EXPECT_LE(now.left, work.left);
    EXPECT_GE(now.right, work.right) << now << " is not maximized on the primary monitor";
    bool named = false;
    for (const std::wstring& line : run.lines)
        named = named || (StartsWith(line, L"\"Rescue maximized target\" at " +
                                               Numbers(maximizedAt) + L": brought back to ") &&
                          line.ends_with(L" and maximized."));
    EXPECT_TRUE(named) << Shown(run.lines);
}

} // namespace
} // namespace kfe2e
