// The watcher and `/apply` leave the person's desktop alone: a window already where its rule
// wants it gets no call at all, `/apply /quiet` acts only on visible main windows, an event that
// changes no monitor moves nothing, and what the person does to a window just placed is kept.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(321, 123, 456, 345);
// The watcher's hold on a window it has just placed (3 s from its placement), and a margin.
constexpr Milliseconds kHoldPeriod = 4s;
// A layout hint is followed by a quiet second of sampling before anything would run.
constexpr Milliseconds kAfterHint = 2500ms;

// The WM_SIZE entries of a target window's log: every restore and maximize it was sent.
std::vector<std::string> SizeEntries(const std::vector<std::string>& log) {
    std::vector<std::string> sizes;
    std::copy_if(log.begin(), log.end(), std::back_inserter(sizes),
                 [](const std::string& entry) { return entry.find("size ") != std::string::npos; });
    return sizes;
}

std::string Joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += entry + "; ";
    return text;
}

void Broadcast(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &ignored);
}

void SendKeys(std::vector<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, up] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

class InPlace : public WatchFixture {};

// Many programs have hidden helper windows titled like them ("GDI+ Window (mspaint.exe)").
TEST_F(InPlace, ApplyQuietLeavesAHiddenHelperTitledLikeItsProgramHidden) {
    StoreRow(1, Placing(L"paint", kRuleRect));
    const Window main = target.Open(L"Untitled - Paint", kStart);
    const Window helper = target.Open(L"GDI+ Window (Paint)", kStart, TargetState::Hidden);

    // Asked first what it would do, it speaks of the main window alone.
    const SwitchRun preview = RunWithSwitch(L"/apply /quiet /whatif");
    EXPECT_EQ(preview.exitCode, 0u) << Shown(preview.lines);
    EXPECT_EQ(preview.lines.size(), 2u) << Shown(preview.lines);
    EXPECT_TRUE(Contains(preview.lines, L"Would place 1 window.")) << Shown(preview.lines);
    EXPECT_EQ(main.ScreenRect(), kStart);

    const SwitchRun run = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(main.ScreenRect(), kRuleRect);
    EXPECT_FALSE(helper.Visible());
    EXPECT_EQ(helper.ScreenRect(), kStart);
    EXPECT_TRUE(target.Log(helper).empty()) << Joined(target.Log(helper));
    EXPECT_EQ(run.lines.size(), 2u) << Shown(run.lines); // the main window's line, the summary
}

TEST_F(InPlace, AWindowMaximizedByItsRuleIsNeitherRestoredNorMaximizedAgain) {
    StoreRow(1, Placing(L"maximized target", kRuleRect), true);
    const Window window = target.Open(L"Maximized target", kStart);
    const SwitchRun first = RunWithSwitch(L"/apply /quiet");
    ASSERT_EQ(first.exitCode, 0u) << Shown(first.lines);
    ASSERT_TRUE(WaitUntil([&] { return window.Maximized(); }, 5s));
    const std::vector<std::string> sizes = SizeEntries(target.Log(window));
    ASSERT_FALSE(sizes.empty());

    const SwitchRun second = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(second.exitCode, 0u) << Shown(second.lines);
    EXPECT_TRUE(Contains(second.lines, L"Row 1, \"Maximized target\": 321, 123, 456 x 345, "
                                       L"maximized: already in place."))
        << Shown(second.lines);
    EXPECT_TRUE(Contains(second.lines, L"Placed 1 window.")) << Shown(second.lines);
    // The watcher's first run finds it in place too.
    Watcher watcher;
    watcher.Start();
    watcher.WaitForRounds(4);
    EXPECT_TRUE(window.Maximized());
    EXPECT_EQ(SizeEntries(target.Log(window)), sizes) << Joined(target.Log(window));
}

// The second run changes no window and so keeps the first one's record: `/undo` puts the windows
// back where the person had them, not at the rules' places.
TEST_F(InPlace, ApplyTwiceThenUndoPutsTheWindowsBackWhereThePersonHadThem) {
    const Rect otherRule = Rect::FromSize(700, 300, 400, 250);
    const Rect otherStart = Rect::FromSize(90, 500, 350, 220);
    StoreRow(1, Placing(L"first twice", kRuleRect));
    StoreRow(2, Placing(L"second twice", otherRule));
    const Window first = target.Open(L"First twice", kStart);
    const Window second = target.Open(L"Second twice", otherStart);

    for (int run = 0; run < 2; ++run) {
        const SwitchRun apply = RunWithSwitch(L"/apply");
        EXPECT_EQ(apply.exitCode, 0u) << Shown(apply.lines);
        EXPECT_EQ(first.ScreenRect(), kRuleRect);
        EXPECT_EQ(second.ScreenRect(), otherRule);
        if (run == 1) {
            EXPECT_TRUE(Contains(apply.lines, L"Row 1, \"First twice\": 321, 123, 456 x 345: "
                                              L"already in place."))
                << Shown(apply.lines);
        }
    }
    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_TRUE(WaitUntil([&] { return first.ScreenRect() == kStart; }, 5s)) << first.ScreenRect();
    EXPECT_TRUE(WaitUntil([&] { return second.ScreenRect() == otherStart; }, 5s))
        << second.ScreenRect();
}

// The "moved" entries of a target window's log: every change of its rectangle.
std::vector<std::string> Moves(const std::vector<std::string>& log) {
    std::vector<std::string> moves;
    std::copy_if(log.begin(), log.end(), std::back_inserter(moves),
                 [](const std::string& entry) { return entry.rfind("moved ", 0) == 0; });
    return moves;
}

// Two rows that match one window (by its title, by its program) decide once, by the later row:
// a window already at that row's place is not moved at all, one elsewhere is moved once, and
// each row says in one line what became of each window.
TEST_F(InPlace, TwoRowsMatchingOneWindowDecideOnceByTheLaterRow) {
    const Rect later = Rect::FromSize(700, 300, 400, 250);
    StoreRow(1, Placing(L"overlap", kRuleRect));
    StoreRow(2, Placing(L"kf_target.exe overlap", later));
    const Window inPlace = target.Open(L"Overlap target", later);
    const Window elsewhere = target.Open(L"Overlap elsewhere target", kStart);

    const SwitchRun whatIf = RunWithSwitch(L"/apply /quiet /whatif");
    EXPECT_EQ(whatIf.lines,
              (std::vector<std::wstring>{
                  L"Row 1, \"Overlap elsewhere target\": overridden by row 2.",
                  L"Row 1, \"Overlap target\": overridden by row 2.",
                  L"Row 2, kf_target.exe \"Overlap elsewhere target\": would be placed at 700, "
                  L"300, 400 x 250.",
                  L"Row 2, kf_target.exe \"Overlap target\": already in place.",
                  L"Would place 1 of 2 windows; already in place: \"Overlap target\"."}));

    const SwitchRun apply = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(apply.exitCode, 0u) << Shown(apply.lines);
    EXPECT_EQ(apply.lines,
              (std::vector<std::wstring>{
                  L"Row 1, \"Overlap elsewhere target\": overridden by row 2.",
                  L"Row 1, \"Overlap target\": overridden by row 2.",
                  L"Row 2, kf_target.exe \"Overlap elsewhere target\": 700, 300, 400 x 250: "
                  L"placed.",
                  L"Row 2, kf_target.exe \"Overlap target\": 700, 300, 400 x 250: already in "
                  L"place.",
                  L"Placed 2 windows."}));
    EXPECT_EQ(elsewhere.ScreenRect(), later);
    // Anything still on its way would be taken in by now: the target answers at once.
    for (const Window& window : {inPlace, elsewhere})
        window.Send(WM_NULL);
    EXPECT_EQ(Moves(target.Log(inPlace)), std::vector<std::string>{})
        << Joined(target.Log(inPlace));
    EXPECT_EQ(Moves(target.Log(elsewhere)), std::vector<std::string>{"moved 700,300,1100,550"})
        << Joined(target.Log(elsewhere));
}

// The watcher too: a new window that two rows match is placed once, at the later row's place.
TEST_F(InPlace, TheWatcherPlacesAWindowTwoRowsMatchOnceByTheLaterRow) {
    const Rect later = Rect::FromSize(700, 300, 400, 250);
    StoreRow(1, Placing(L"overlap watched", kRuleRect));
    StoreRow(2, Placing(L"kf_target.exe overlap watched", later));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Overlap watched target", kStart);
    ASSERT_TRUE(WaitUntil([&] { return window.ScreenRect() == later; }, 5s)) << window;
    watcher.WaitForRounds(2);
    window.Send(WM_NULL);
    EXPECT_EQ(Moves(target.Log(window)), std::vector<std::string>{"moved 700,300,1100,550"})
        << Joined(target.Log(window));
}

// A taskbar that moves, an app bar, a resume or an unlock with the same monitors: the windows
// the person has moved since stay where they are.
TEST_F(InPlace, AWorkAreaChangeAResumeOrAnUnlockWithTheSameMonitorsMovesNothing) {
    StoreRow(1, Placing(L"layout event target", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Layout event target", kStart);
    ASSERT_TRUE(EndsAt(window, kRuleRect)) << window.ScreenRect();
    WaitUntil([] { return false; }, kHoldPeriod); // then a move is the person's
    const Rect moved = Rect::FromSize(700, 500, 300, 200);
    MoveAsAUser(window, moved);

    Broadcast(WM_SETTINGCHANGE, SPI_SETWORKAREA);
    EXPECT_TRUE(StaysAt(window, moved, kAfterHint)) << "work area: " << window.ScreenRect();
    Broadcast(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
    EXPECT_TRUE(StaysAt(window, moved, kAfterHint)) << "resume: " << window.ScreenRect();
    // Only a window registered for them gets the session's changes: sent to the watcher's.
    watcher.HiddenWindow().Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 0);
    EXPECT_TRUE(StaysAt(window, moved, kAfterHint)) << "unlock: " << window.ScreenRect();
    // The watcher still works: a full run on request puts it back.
    watcher.DoubleClickIcon();
    EXPECT_TRUE(EndsAt(window, kRuleRect)) << window.ScreenRect();
}

// The person maximizes the window from its window menu (Alt+Space, x) right after the watcher
// placed it: the watcher's hold ends there, and the window stays maximized.
TEST_F(InPlace, AKeyboardMaximizeRightAfterThePlacementIsKept) {
    StoreRow(1, Placing(L"keyboard target", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Keyboard target", kStart, TargetState::Active);
    ASSERT_TRUE(EndsAt(window, kRuleRect)) << window.ScreenRect();
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == window; }, 2s));
    SendKeys({{VK_MENU, false}, {VK_SPACE, false}, {VK_SPACE, true}, {VK_MENU, true}});
    WaitUntil([] { return false; }, 300ms); // the window menu opens
    SendKeys({{'X', false}, {'X', true}});
    ASSERT_TRUE(WaitUntil([&] { return window.Maximized(); }, 3s)) << Joined(target.Log(window));
    EXPECT_FALSE(WaitUntil([&] { return !window.Maximized(); }, kHoldPeriod))
        << Joined(target.Log(window));
}

constexpr char kTwoMonitors[] = "1920x1080+0+0,1280x1024-1280+0";

class InPlaceMonitors : public WatchFixture {
protected:
    // The display as the suite started it: Wine does not end its processes well on another.
    void TearDown() override {
        if (MonitorCount() != 2)
            Relayout(kTwoMonitors);
        WatchFixture::TearDown();
    }
};

// A real change of the monitors runs the rules, and a window maximized where its rule wants it
// (on the monitor that stays) gets no restore and no maximize from that run.
TEST_F(InPlaceMonitors, ARealChangeOfMonitorsReappliesButLeavesAWindowInPlace) {
    StoreRow(1, Placing(L"maximized monitor target", kRuleRect), true);
    StoreRow(2, Placing(L"moved monitor target", kRuleRect));
    const Window maximized = target.Open(L"Maximized monitor target", kStart);
    Watcher watcher;
    watcher.Start();
    ASSERT_TRUE(WaitUntil([&] { return maximized.Maximized(); }, 5s));
    const Window moved = target.Open(L"Moved monitor target", kStart);
    ASSERT_TRUE(EndsAt(moved, kRuleRect)) << moved.ScreenRect();
    WaitUntil([] { return false; }, kHoldPeriod);
    const Rect away = Rect::FromSize(700, 500, 300, 200);
    MoveAsAUser(moved, away);
    const std::vector<std::string> sizes = SizeEntries(target.Log(maximized));

    Relayout("1920x1080+0+0");
    ASSERT_TRUE(WaitUntil([] { return MonitorCount() == 1; }, 5s));
    // The run after the change has happened: the window moved away is back at its rule's place.
    ASSERT_TRUE(EndsAt(moved, kRuleRect, 10s)) << moved.ScreenRect();
    EXPECT_TRUE(maximized.Maximized());
    EXPECT_EQ(SizeEntries(target.Log(maximized)), sizes) << Joined(target.Log(maximized));
}

} // namespace
} // namespace kfe2e
