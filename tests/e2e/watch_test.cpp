// The watcher (`Kestrafold.exe /watch`) against real windows of another process: what it
// places and when, what it leaves alone, its icon and menu, a second copy, the Run value.

#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

// Time for a window to be placed: without events the survey looks at least every 0.75 s.
constexpr Milliseconds kPlaceTimeout = 5s;
// Where no event tells of a window shown, hidden or renamed (Wine reports only creations), the
// survey finds it within 0.85 s of the survey before.
constexpr Milliseconds kSurveyBound = 1s;
// How long a window is watched to see that nothing moves it.
constexpr Milliseconds kQuietTime = 3s;

// How long the watcher holds a window it has just placed while the program settles (3 s from
// the end of its placement, which a test sees begin), and a margin.
constexpr Milliseconds kSettlingPeriod = 4s;

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(321, 123, 456, 345);

class Watch : public WatchFixture {};

TEST_F(Watch, PlacesWindowsAtTheStartAndEachMatchingWindowThatAppearsLater) {
    StoreRow(1, Placing(L"watched", kRuleRect));
    const Window before = target.Open(L"Watched before the start", kStart);
    const Window other = target.Open(L"Somebody else", kStart);
    Watcher watcher;
    watcher.Start();
    EXPECT_TRUE(EndsAt(before, kRuleRect)) << before.ScreenRect();

    // Several windows with one title, made visible in different ways.
    const Window first = target.Open(L"A WATCHED window", kStart);
    const Window second = target.Open(L"A WATCHED window", kStart, TargetState::CreatedVisible);
    const Window third = target.Open(L"A WATCHED window", kStart, TargetState::Hidden);
    target.Show(third, SW_SHOWNOACTIVATE);
    for (const Window& window : {first, second, third})
        EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    EXPECT_EQ(other.ScreenRect(), kStart);
}

TEST_F(Watch, ARenameIntoAMatchingTitlePlacesItOnceAndAUserMoveIsKept) {
    StoreRow(1, Placing(L"report", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Browser - new tab", kStart);
    EXPECT_TRUE(StaysAt(window, kStart, 1s));

    target.SetTitle(window, L"Browser - Monthly report");
    ASSERT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();

    // The user moves it once its settling period is over: it stays there, also when its title
    // changes but matches the same rows.
    WaitUntil([] { return false; }, kSettlingPeriod);
    const Rect moved = Rect::FromSize(500, 400, 350, 250);
    MoveAsAUser(window, moved);
    EXPECT_TRUE(StaysAt(window, moved, kQuietTime)) << window.ScreenRect();
    target.SetTitle(window, L"Browser - Weekly report");
    EXPECT_TRUE(StaysAt(window, moved, kQuietTime)) << window.ScreenRect();

    // Hidden and shown again is a new appearance.
    target.Show(window, SW_HIDE);
    WaitUntil([&] { return !window.Visible(); }, 2s);
    // A round of the worker is not always a survey (an event or a settling look wakes it too),
    // but the survey comes at least every kSurveyBound: the first round after that surveyed.
    WaitUntil([] { return false; }, kSurveyBound);
    watcher.WaitForRounds(2);
    target.Show(window, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
}

TEST_F(Watch, HoldsANewPlacementWhileItsProgramPutsTheWindowBackOnceOrTwice) {
    StoreRow(1, Placing(L"settling", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window once = target.Open(L"Settling once", kStart, TargetState::MovesBackOnce);
    const Window twice = target.Open(L"Settling twice", kStart, TargetState::MovesBackTwice);
    // Once each program has moved its window back as often as it does, the watcher places it
    // at the rule's place a last time.
    const auto movedBack = [&](const Window& window) {
        const std::vector<std::string> log = target.Log(window);
        return std::count_if(log.begin(), log.end(), [](const std::string& entry) {
            return entry.rfind("self moved", 0) == 0;
        });
    };
    EXPECT_TRUE(WaitUntil([&] { return movedBack(once) == 1 && movedBack(twice) == 2; }, 20s));
    EXPECT_TRUE(EndsAt(once, kRuleRect, kPlaceTimeout)) << once.ScreenRect();
    EXPECT_TRUE(EndsAt(twice, kRuleRect, kPlaceTimeout)) << twice.ScreenRect();
    EXPECT_TRUE(StaysAt(once, kRuleRect, 1s)) << once.ScreenRect();
    EXPECT_TRUE(StaysAt(twice, kRuleRect, 1s)) << twice.ScreenRect();
}

// A program that puts its window back after every move gets it placed once and three more
// times, however fast or late the watcher finds and answers it: each move back comes 300 ms
// after the window took a placement, well within the period that runs from each placement. A
// busy program that takes each placement in late gets the same: a placement on its way is no
// move back. The program's own log counts the placements, so no look from here can miss one.
TEST_F(Watch, GivesUpAfterThreeMorePlacementsOnAWindowThatKeepsGoingBack) {
    StoreRow(1, Placing(L"restless", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const std::string atRule =
        "moved " + std::to_string(kRuleRect.left) + "," + std::to_string(kRuleRect.top) + "," +
        std::to_string(kRuleRect.right) + "," + std::to_string(kRuleRect.bottom);
    for (const TargetState state :
         {TargetState::KeepsMovingBack, TargetState::KeepsMovingBackBusy}) {
        const bool busy = state == TargetState::KeepsMovingBackBusy;
        SCOPED_TRACE(busy ? "busy program" : "quick program");
        TargetProcess program;
        const Window restless =
            program.Open(busy ? L"Restless busy window" : L"Restless window", kStart, state);
        const auto placements = [&] {
            const std::vector<std::string> log = program.Log(restless);
            return std::count(log.begin(), log.end(), atRule);
        };
        // Done once the watcher has placed it and nothing has changed for longer than the
        // period.
        std::ptrdiff_t seen = -1;
        auto quietSince = std::chrono::steady_clock::now();
        WaitUntil(
            [&] {
                const std::ptrdiff_t now = placements();
                if (now != seen || now == 0) {
                    seen = now;
                    quietSince = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - quietSince >= kSettlingPeriod;
            },
            30s, 100ms);
        std::string logged;
        for (const std::string& entry : program.Log(restless))
            logged += entry + "; ";
        EXPECT_EQ(placements(), 4) << "placed once, then three more times: " << logged;
        EXPECT_TRUE(StaysAt(restless, kStart, 1s)) << restless.ScreenRect();
    }

    // The watcher goes on as before.
    EXPECT_TRUE(watcher.Running());
    const Window next = target.Open(L"Restless no more", kStart);
    EXPECT_TRUE(EndsAt(next, kRuleRect, kPlaceTimeout)) << next.ScreenRect();
}

TEST_F(Watch, AMoveAfterTheSettlingPeriodIsKept) {
    StoreRow(1, Placing(L"period", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Period over", kStart);
    ASSERT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    WaitUntil([] { return false; }, kSettlingPeriod);
    const Rect moved = Rect::FromSize(500, 400, 350, 250);
    MoveAsAUser(window, moved);
    EXPECT_TRUE(StaysAt(window, moved, 1500ms)) << window.ScreenRect();
}

TEST_F(Watch, HiddenMatchingWindowsStayHiddenAndWhereTheyWere) {
    StoreRow(1, Placing(L"hidden target", kRuleRect), true);
    const Window before = target.Open(L"Hidden target 1", kStart, TargetState::Hidden);
    Watcher watcher;
    watcher.Start();
    const Window after = target.Open(L"Hidden target 2", kStart, TargetState::Hidden);
    // A full run as well, from the icon.
    watcher.DoubleClickIcon();
    const Window visible = target.Open(L"Visible hidden target", kStart);
    EXPECT_TRUE(WaitUntil([&] { return visible.Maximized(); }, kPlaceTimeout));
    for (const Window& window : {before, after}) {
        EXPECT_TRUE(StaysAt(window, kStart, 1s)) << window.ScreenRect();
        EXPECT_FALSE(window.Visible());
        EXPECT_FALSE(window.Maximized());
    }
}

TEST_F(Watch, AHungWindowDoesNotStopTheNextOneFromBeingPlaced) {
    StoreRow(1, Placing(L"hang target", kRuleRect), true);
    Watcher watcher;
    watcher.Start();
    TargetProcess hung;
    const Window frozen = hung.Open(L"Hang target (frozen)", kStart, TargetState::Hidden);
    hung.ShowAndHang(frozen);
    watcher.WaitForRounds(2); // the watcher meets it first
    const Window next = target.Open(L"Hang target (alive)", kStart);
    EXPECT_TRUE(WaitUntil([&] { return next.Maximized(); }, kPlaceTimeout));
    // Still answering, and the icon's menu still opens.
    const Window menu = watcher.OpenMenu();
    menu.Post(WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(Watch, PlacesWithoutTakingTheFocusOrChangingTheZOrder) {
    StoreRow(1, Placing(L"background", kRuleRect), true);
    Watcher watcher;
    watcher.Start();
    const Window quiet = target.Open(L"Not yet matching", kStart);
    const Window typing = target.Open(L"Where the user types", Rect::FromSize(200, 200, 400, 300),
                                      TargetState::Active);
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == typing; }, 5s));
    const auto order = [] {
        std::vector<Window> visible;
        for (const Window& window : TopLevelWindows())
            if (window.Visible())
                visible.push_back(window);
        return visible;
    };
    const std::vector<Window> orderBefore = order();

    target.SetTitle(quiet, L"Changed in the background");
    ASSERT_TRUE(WaitUntil([&] { return quiet.Maximized(); }, kPlaceTimeout));
    WaitUntil([&] { return false; }, 500ms);
    EXPECT_EQ(ForegroundWindow(), typing);
    EXPECT_EQ(order(), orderBefore);
    // Maximized where the row placed it: restoring gives the row's rectangle. Restored by its
    // program while the watcher still holds it, it would be maximized again (as it should), so
    // the restore waits until the hold is over.
    WaitUntil([] { return false; }, kSettlingPeriod);
    target.Show(quiet, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(EndsAt(quiet, kRuleRect)) << quiet.ScreenRect();
}

TEST_F(Watch, UsesRulesSavedToTheStoreFromTheNextWindowOn) {
    StoreRow(1, Placing(L"saved", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window first = target.Open(L"Saved rules 1", kStart);
    EXPECT_TRUE(EndsAt(first, kRuleRect, kPlaceTimeout)) << first.ScreenRect();

    const Rect changed = Rect::FromSize(99, 77, 333, 222);
    StoreRow(1, Placing(L"saved", changed));
    StoreRow(2, Placing(L"fresh", Rect::FromSize(10, 10, 250, 150)));
    watcher.WaitForRounds(2); // the change of the store has been noticed
    const Window second = target.Open(L"Saved rules 2", kStart);
    const Window third = target.Open(L"A fresh window", kStart);
    EXPECT_TRUE(EndsAt(second, changed, kPlaceTimeout)) << second.ScreenRect();
    EXPECT_TRUE(EndsAt(third, Rect::FromSize(10, 10, 250, 150), kPlaceTimeout))
        << third.ScreenRect();
    // The first window is not placed again because the rules changed.
    EXPECT_EQ(first.ScreenRect(), kRuleRect);
}

TEST_F(Watch, ASecondWatchExitsAndTheFirstAppliesTheRulesNow) {
    StoreRow(1, Placing(L"second copy", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Second copy target", kStart);
    ASSERT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    const Rect moved = Rect::FromSize(600, 300, 300, 200);
    MoveAsAUser(window, moved);

    Process second;
    second.Start(Settings().kestrafoldPath, L"/watch");
    ASSERT_TRUE(second.WaitForExit(10s));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    EXPECT_TRUE(watcher.Running());
    EXPECT_EQ(TrayIconWindows().size(), 1u);
}

TEST_F(Watch, TheMenuAppliesNowAndExitRemovesTheIcon) {
    StoreRow(1, Placing(L"menu target", kRuleRect));
    Watcher watcher;
    watcher.Start();
    ASSERT_EQ(TrayIconWindows().size(), 1u);
    const Window window = target.Open(L"Menu target", kStart);
    ASSERT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    const Rect moved = Rect::FromSize(600, 300, 300, 200);
    MoveAsAUser(window, moved);

    watcher.OpenMenu();
    watcher.Choose(L'A'); // Apply rules now
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();

    MoveAsAUser(window, moved);
    watcher.DoubleClickIcon();
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();

    watcher.OpenMenu();
    watcher.Choose(L'X'); // Exit
    ASSERT_TRUE(watcher.WaitForExit(10s));
    EXPECT_EQ(watcher.ExitCode(), 0u);
    EXPECT_TRUE(TrayIconWindows().empty());
}

TEST_F(Watch, ACloseMessageOrTheEndOfTheSessionEndsItWithNoIconLeft) {
    const struct {
        UINT message;
        WPARAM wParam;
    } endings[] = {{WM_CLOSE, 0}, {WM_ENDSESSION, TRUE}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.message == WM_CLOSE ? "WM_CLOSE" : "WM_ENDSESSION");
        Watcher watcher;
        watcher.Start();
        ASSERT_EQ(TrayIconWindows().size(), 1u);
        watcher.HiddenWindow().Post(ending.message, ending.wParam);
        ASSERT_TRUE(watcher.WaitForExit(10s));
        EXPECT_EQ(watcher.ExitCode(), 0u);
        EXPECT_TRUE(TrayIconWindows().empty());
    }
    // Nothing was written to the store.
    EXPECT_FALSE(registry::KeyExists(Kestrafold::kSettingsRoot));
}

TEST_F(Watch, TheMenuOpensTheRuleWindowAsAPlainStart) {
    Watcher watcher;
    watcher.Start();
    watcher.OpenMenu();
    watcher.Choose(L'O');
    Window form;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const Window& window : TopLevelWindows())
                if (window.ClassName() == L"TForm1" && window.Visible() &&
                    window.ProcessId() != watcher.Pid())
                    return static_cast<bool>(form = window);
            return false;
        },
        20s));
    form.Post(WM_CLOSE);
    WaitUntil([&] { return !form.Exists(); }, 10s);
}

// ---- Start with Windows ------------------------------------------------------------------

std::optional<std::wstring> RunValue() {
    const auto value = registry::Read(kRunKey, L"Kestrafold");
    if (!value)
        return std::nullopt;
    return value->AsText();
}

DWORD RunKestrafold(const std::wstring& arguments) {
    Process process;
    process.Start(Settings().kestrafoldPath, arguments);
    if (!process.WaitForExit(20s))
        throw HarnessError("Kestrafold " + Narrow(arguments) + " did not end");
    return process.ExitCode();
}

TEST_F(Watch, AutostartOnAndOffWriteAndRemoveTheRunValue) {
    EXPECT_EQ(RunKestrafold(L"/autostart on"), 0u);
    EXPECT_EQ(RunValue(), L"\"" + Settings().kestrafoldPath + L"\" /watch");
    EXPECT_EQ(RunKestrafold(L"/autostart on"), 0u);
    EXPECT_EQ(RunKestrafold(L"/autostart off"), 0u);
    EXPECT_FALSE(RunValue().has_value());
    EXPECT_EQ(RunKestrafold(L"/autostart off"), 0u); // nothing to remove is no error
    EXPECT_EQ(RunKestrafold(L"/autostart maybe"), 3u);
    EXPECT_FALSE(RunValue().has_value());
}

TEST_F(Watch, TheStartWithWindowsItemTogglesTheRunValue) {
    Watcher watcher;
    watcher.Start();
    watcher.OpenMenu();
    watcher.Choose(L'S');
    ASSERT_TRUE(WaitUntil([] { return RunValue().has_value(); }, 5s));
    EXPECT_EQ(RunValue(), L"\"" + Settings().kestrafoldPath + L"\" /watch");
    WaitUntil([&] { return !OpenMenuOf(watcher.Pid()); }, 5s);
    watcher.OpenMenu();
    watcher.Choose(L'S');
    EXPECT_TRUE(WaitUntil([] { return !RunValue().has_value(); }, 5s));
}

} // namespace
} // namespace kfe2e

// ---- A change of the monitor layout (on a multi-monitor display, see run-suite.sh) --------

namespace kfe2e {
namespace {

class WatchMonitors : public WatchFixture {};

TEST_F(WatchMonitors, AppliesTheRulesOnceAfterTheLayoutHasSettled) {
    StoreRow(1, Placing(L"layout target", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Layout target", kStart);
    ASSERT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    WaitUntil([] { return false; }, kSettlingPeriod); // then a move is the person's
    const Rect moved = Rect::FromSize(700, 500, 300, 200);
    MoveAsAUser(window, moved);

    // Three layouts in a row, each one shorter than the quiet second: one monitor removed, one
    // added again elsewhere, then the layout the display started with.
    // Each one is left until the watcher has read the layout once more (a quarter of a second
    // or so), so that it sees every one of them.
    Relayout("1920x1080+0+0");
    ASSERT_TRUE(WaitUntil([] { return MonitorCount() == 1; }, 5s));
    watcher.WaitForRounds(2);
    EXPECT_EQ(window.ScreenRect(), moved) << "applied on an intermediate layout";
    Relayout("1920x1080+0+0,1024x768+1920+0");
    ASSERT_TRUE(WaitUntil([] { return GetSystemMetrics(SM_CXVIRTUALSCREEN) == 1920 + 1024; }, 5s));
    watcher.WaitForRounds(2);
    EXPECT_EQ(window.ScreenRect(), moved) << "applied on an intermediate layout";
    Relayout("1920x1080+0+0,1280x1024-1280+0");
    const ULONGLONG lastChange = GetTickCount64();

    ASSERT_TRUE(EndsAt(window, kRuleRect, 10s)) << window.ScreenRect();
    EXPECT_GE(GetTickCount64() - lastChange, 800u) << "applied before the layout had settled";
    // Once: a window moved afterwards stays where it is put.
    MoveAsAUser(window, moved);
    EXPECT_TRUE(StaysAt(window, moved, kQuietTime)) << window.ScreenRect();
}

} // namespace
} // namespace kfe2e
