// The watcher and `/apply /quiet` on a desktop in use: the person's input counts only at the
// window it was aimed at, a rename moves only a window that has just opened, and a program that
// stops answering gets no call, neither while it hangs nor when it answers again.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(321, 123, 456, 345);
const Rect kMoved = Rect::FromSize(600, 420, 350, 250);
constexpr Milliseconds kPlaceTimeout = 5s;
// The watcher's hold on a window it has just placed (3 s from its placement), and a margin.
constexpr Milliseconds kHoldPeriod = 4s;
constexpr Milliseconds kQuietTime = 3s;

void Pause(Milliseconds time) {
    WaitUntil([] { return false; }, time);
}

// How often the program has put its window back at its own place.
std::ptrdiff_t MovesBack(TargetProcess& program, const Window& window) {
    const std::vector<std::string> log = program.Log(window);
    return std::count_if(log.begin(), log.end(), [](const std::string& entry) {
        return entry.rfind("self moved", 0) == 0;
    });
}

// Every change of the window's place or state another program made (its own moves left out).
std::vector<std::string> ChangesFromOutside(TargetProcess& program, const Window& window) {
    std::vector<std::string> changes;
    for (const std::string& entry : program.Log(window))
        if (entry.rfind("self ", 0) != 0)
            changes.push_back(entry);
    return changes;
}

void PressKey(WORD key) {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

DWORD LastInputTime() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    GetLastInputInfo(&info);
    return info.dwTime;
}

class WatchInput : public WatchFixture {};

// Under Wine a window moving away from under the resting pointer counts as the person's input
// (on Windows, the pointer moving anywhere does): no answer to a placement of a window that is
// not in front. The program puts its window back twice, 300 ms after each move; the watcher
// places it again each time, and it stays at the rule's place.
TEST_F(WatchInput, AWindowThatPutsItselfBackUnderTheRestingPointerIsHeld) {
    StoreRow(1, Placing(L"under the pointer", kRuleRect));
    Watcher watcher;
    watcher.Start();
    POINT pointer{};
    ASSERT_TRUE(GetCursorPos(&pointer));
    const Rect underPointer = Rect::FromSize(pointer.x - 150, pointer.y - 100, 300, 200);
    ASSERT_FALSE(pointer.x >= kRuleRect.left && pointer.x < kRuleRect.right &&
                 pointer.y >= kRuleRect.top && pointer.y < kRuleRect.bottom)
        << "the pointer rests where the rule puts the window";
    const Window window =
        target.Open(L"Under the pointer", underPointer, TargetState::MovesBackTwice);
    ASSERT_TRUE(WaitUntil([&] { return MovesBack(target, window) == 2; }, 20s))
        << testing::PrintToString(target.Log(window));
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    EXPECT_TRUE(StaysAt(window, kRuleRect, 5s)) << window.ScreenRect();
}

// The person types into another window all through the hold: the keys are no answer to the
// placement of the window that moves itself back.
TEST_F(WatchInput, KeysTypedIntoAnotherWindowDuringAHoldKeepIt) {
    StoreRow(1, Placing(L"held while typing", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window typing = target.Open(L"Where the person types", Rect::FromSize(900, 500, 400, 300),
                                      TargetState::Active);
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == typing; }, 5s));
    TargetProcess program;
    const Window window = program.Open(L"Held while typing", kStart, TargetState::MovesBackTwice);
    const DWORD inputBefore = LastInputTime();
    // Keys every 100 ms until the program has put its window back twice.
    const bool movedBackTwice = WaitUntil(
        [&] {
            PressKey('K');
            return MovesBack(program, window) == 2;
        },
        20s, 100ms);
    ASSERT_TRUE(movedBackTwice) << testing::PrintToString(program.Log(window));
    ASSERT_NE(LastInputTime(), inputBefore) << "the keys did not count as the person's input";
    ASSERT_EQ(ForegroundWindow(), typing);
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    EXPECT_TRUE(StaysAt(window, kRuleRect, 2s)) << window.ScreenRect();
}

// A rename into a title a row matches places a window in its first seconds (a program that
// opens as "New tab" and takes its real title a moment later), not a window in use: open for
// 12 s, moved by hand and in front, it stays where the person put it.
TEST_F(WatchInput, ARenameIntoAMatchPlacesAWindowOnlyInItsFirstSeconds) {
    StoreRow(1, Placing(L"Gmail", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const auto opened = std::chrono::steady_clock::now();
    const Window inUse = target.Open(L"New tab - Browser", kStart, TargetState::Active);
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == inUse; }, 5s));
    MoveAsAUser(inUse, kMoved);

    const Window fresh = target.Open(L"New tab - Browser", kStart);
    Pause(1500ms);
    target.SetTitle(fresh, L"Inbox - Gmail");
    EXPECT_TRUE(EndsAt(fresh, kRuleRect, kPlaceTimeout)) << fresh.ScreenRect();

    Pause(12s -
          std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - opened));
    ASSERT_EQ(ForegroundWindow(), inUse);
    target.SetTitle(inUse, L"Inbox - Gmail");
    EXPECT_TRUE(StaysAt(inUse, kMoved, kQuietTime)) << inUse.ScreenRect();
}

// Windows hides a hung program's window behind its ghost and shows it again when the program
// answers: the window that comes back is the one the watcher placed before, not a new window,
// and where the person has put it since, it stays.
TEST_F(WatchInput, AWindowHiddenWhileItsProgramHangsIsNotPlacedAgainWhenItComesBack) {
    StoreRow(1, Placing(L"ghosted", kRuleRect));
    Watcher watcher;
    watcher.Start();
    TargetProcess program;
    const Window window = program.Open(L"Ghosted window", kStart);
    ASSERT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
    Pause(kHoldPeriod);
    MoveAsAUser(window, kMoved);

    program.HangFor(3s, window);
    ASSERT_FALSE(window.Visible());
    ASSERT_TRUE(WaitUntil([&] { return window.Visible(); }, 10s));
    EXPECT_TRUE(StaysAt(window, kMoved, kQuietTime)) << window.ScreenRect();

    // Hidden by a program that answers, and shown again: a new appearance, placed as before.
    program.Show(window, SW_HIDE);
    watcher.WaitForRounds(2);
    Pause(1s); // the survey finds it hidden within a second where no event tells
    watcher.WaitForRounds(2);
    program.Show(window, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(EndsAt(window, kRuleRect, kPlaceTimeout)) << window.ScreenRect();
}

// A program still busy starting up as its window appears: the watcher makes no call while it
// does not answer, and places the window by calls made once it answers, rather than counting it
// as placed and leaving it where it opened.
TEST_F(WatchInput, AWindowThatAppearsWhileItsProgramIsBusyIsPlacedOnceItAnswers) {
    StoreRow(1, Placing(L"busy at start", kRuleRect));
    Watcher watcher;
    watcher.Start();
    TargetProcess program;
    const Window window = program.Open(L"Busy at start", kStart, TargetState::Hidden);
    watcher.WaitForRounds(2);
    program.ShowAndHangFor(window, 3s);
    ASSERT_TRUE(window.Visible());
    EXPECT_TRUE(EndsAt(window, kRuleRect, 3s + kPlaceTimeout)) << window.ScreenRect();
}

// `/apply /quiet` during a 3 s hang: the window is reported as not responding, and when its
// program answers again nothing of the run reaches it (no call was queued for it).
TEST_F(WatchInput, ApplyQuietDuringAHangReachesTheWindowNeitherThenNorAfter) {
    StoreRow(1, Placing(L"quiet hang", kRuleRect));
    TargetProcess program;
    const Window window = program.Open(L"Quiet hang target", kStart);
    const std::vector<std::string> before = ChangesFromOutside(program, window);
    program.HangFor(3s);

    const SwitchRun run = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(run.exitCode, 1u) << Shown(run.lines);
    const std::wstring place =
        std::to_wstring(kRuleRect.left) + L", " + std::to_wstring(kRuleRect.top) + L", " +
        std::to_wstring(kRuleRect.Width()) + L" x " + std::to_wstring(kRuleRect.Height());
    EXPECT_TRUE(
        Contains(run.lines, L"Row 1, \"Quiet hang target\": " + place + L": not responding."))
        << Shown(run.lines);

    ASSERT_TRUE(WaitUntil([&] { return window.TrySend(WM_NULL, 0, 0, 500ms).has_value(); }, 10s))
        << "the program does not answer again";
    Pause(1s);
    EXPECT_EQ(window.ScreenRect(), kStart);
    EXPECT_EQ(ChangesFromOutside(program, window), before);
}

} // namespace
} // namespace kfe2e
