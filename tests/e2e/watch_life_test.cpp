// The watcher's full runs over windows that take long: a window that opens meanwhile does not
// wait for the run's end, and an exit during one ends it after the window at hand, with the undo
// record of what it changed.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(100, 120, 500, 350);
const Rect kStubbornRect = Rect::FromSize(700, 300, 400, 250);
const Rect kMoved = Rect::FromSize(650, 420, 320, 240);

class WatchLife : public WatchFixture {
protected:
    // Windows that refuse every move: each is waited for until the wait runs out (half a second),
    // so a full run over these takes seconds.
    void OpenStubbornWindows(int count) {
        for (int index = 1; index <= count; ++index)
            stubborn_.push_back(
                target.Open(L"Stubborn " + std::to_wstring(index), kStart, TargetState::Stubborn));
    }

private:
    std::vector<Window> stubborn_;
};

TEST_F(WatchLife, AWindowThatOpensWhileAFullRunIsUnderWayIsPlacedAtOnce) {
    StoreRow(1, Placing(L"stubborn", kStubbornRect));
    StoreRow(2, Placing(L"fresh", kRuleRect));
    OpenStubbornWindows(8);
    Watcher watcher;
    watcher.Start();
    watcher.DoubleClickIcon(); // a run over the eight, four seconds at least
    Sleep(300);
    const auto opened = Clock::now();
    const Window fresh = target.Open(L"Fresh window", kStart);
    EXPECT_TRUE(EndsAt(fresh, kRuleRect, 1500ms))
        << fresh.ScreenRect() << " after " << SecondsSince(opened) << " s";
}

// The turn cut short still makes its record: /undo afterwards puts the window back where the
// person had moved it, not where it stood before the run at the watcher's start.
TEST_F(WatchLife, ExitDuringALongRunEndsAfterTheWindowAtHandAndKeepsTheRunsUndoRecord) {
    StoreRow(1, Placing(L"exit target", kRuleRect));
    StoreRow(2, Placing(L"stubborn", kStubbornRect));
    const Window window = target.Open(L"Exit target", kStart);
    OpenStubbornWindows(8);
    Watcher watcher;
    watcher.Start();
    ASSERT_TRUE(EndsAt(window, kRuleRect)) << window.ScreenRect();
    MoveAsAUser(window, kMoved);
    watcher.DoubleClickIcon();
    // Row 1 comes first; the run then waits on the stubborn windows of row 2.
    ASSERT_TRUE(EndsAt(window, kRuleRect, 3s)) << window.ScreenRect();
    // The icon's Exit and a closing message end the watcher the same way.
    const auto asked = Clock::now();
    watcher.HiddenWindow().Post(WM_CLOSE);
    ASSERT_TRUE(watcher.WaitForExit(10s));
    // It waits for one stubborn window at most (half a second), not for the two seconds it
    // gives a worker that does not end. (Under Wine, with windows this busy, removing the icon
    // takes another 2 s of its own.)
    EXPECT_LT(SecondsSince(asked), 3.5) << "the watcher waited for the rest of the run";

    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_TRUE(EndsAt(window, kMoved)) << window.ScreenRect() << "\n" << Shown(undo.lines);
}

} // namespace
} // namespace kfe2e
