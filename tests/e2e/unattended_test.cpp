// The watcher and `/apply` left to themselves do no harm: a minimized window stays minimized,
// only a program's main window is placed, nothing is sent off every monitor, `/apply /quiet`
// takes no focus, the icon survives a new taskbar, and "Start with Windows" means it.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(100, 120, 500, 350);
const Rect kMoved = Rect::FromSize(650, 420, 320, 240);

class Unattended : public WatchFixture {};

TEST_F(Unattended, AMinimizedWindowStaysMinimizedAndOpensAtTheRulesPlace) {
    const Rect bigRect = Rect::FromSize(300, 200, 400, 300);
    StoreRow(1, Placing(L"notepad", kRuleRect));
    StoreRow(2, Placing(L"big editor", bigRect), true);
    Watcher watcher;
    watcher.Start();
    const Window plain = target.Open(L"Untitled - Notepad", kStart, TargetState::Minimized);
    const Window big = target.Open(L"Big editor", kStart, TargetState::Minimized);
    // Both have appeared and been handled by now; and stay minimized from then on.
    watcher.WaitForRounds(6);
    WaitUntil([&] { return plain.Minimized() && big.Minimized(); }, 3s);
    watcher.WaitForRounds(2);
    EXPECT_TRUE(plain.Minimized());
    EXPECT_TRUE(big.Minimized());

    // Restored by the person: at the rule's place; the maximize rule's window maximized there,
    // and at the rule's place once restored from that.
    target.Show(plain, SW_RESTORE);
    EXPECT_TRUE(EndsAt(plain, kRuleRect)) << plain.ScreenRect();
    target.Show(big, SW_RESTORE);
    EXPECT_TRUE(WaitUntil([&] { return big.Maximized(); }, 5s));
    target.Show(big, SW_RESTORE);
    EXPECT_TRUE(EndsAt(big, bigRect)) << big.ScreenRect();
}

// A maximize rule's window found minimized is not maximized while it is minimized (Windows
// documents no quiet way to make it open maximized): the watcher maximizes it once it is
// restored, without taking the focus, and only that once.
TEST_F(Unattended, AMinimizedWindowOfAMaximizeRuleIsMaximizedQuietlyOnceRestored) {
    const Rect bigRect = Rect::FromSize(300, 200, 400, 300);
    StoreRow(1, Placing(L"big editor", bigRect), true);
    const Window typing = target.Open(L"Where the user types", Rect::FromSize(900, 500, 400, 300),
                                      TargetState::Active);
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == typing; }, 5s));
    Watcher watcher;
    watcher.Start();
    const Window big = target.Open(L"Big editor", kStart, TargetState::Minimized);
    watcher.WaitForRounds(6);
    const auto maximizes = [&] {
        const std::vector<std::string> log = target.Log(big);
        return std::count(log.begin(), log.end(), std::string("size maximized"));
    };
    EXPECT_TRUE(big.Minimized());
    EXPECT_EQ(maximizes(), 0) << testing::PrintToString(target.Log(big));
    EXPECT_EQ(ForegroundWindow(), typing);

    // Restored by its program (Wine activates a window restored from minimized however it is
    // shown), and the person goes back to typing (under Wine: the typing window minimized and
    // restored, which activates it): maximized where the rule put it, the focus left where it is.
    target.Show(big, SW_SHOWNOACTIVATE);
    target.Show(typing, SW_MINIMIZE);
    target.Show(typing, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == typing; }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return big.Maximized(); }, 5s)) << big.ScreenRect();
    WaitUntil([] { return false; }, 500ms);
    EXPECT_EQ(ForegroundWindow(), typing);
    // Nor lifted above the window in use.
    const std::vector<Window> order = TopLevelWindows();
    EXPECT_LT(std::find(order.begin(), order.end(), typing) - order.begin(),
              std::find(order.begin(), order.end(), big) - order.begin());
    // Restored from that: at the rule's place, and left so.
    target.Show(big, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(EndsAt(big, bigRect)) << big.ScreenRect();
    watcher.WaitForRounds(3);
    EXPECT_FALSE(big.Maximized());
    EXPECT_EQ(maximizes(), 1) << testing::PrintToString(target.Log(big));
}

// `/apply /quiet` ends before anyone restores the window: a maximize rule's minimized window
// gets the rule's place to open at, unmaximized, and the report says so.
TEST_F(Unattended, ApplyQuietSaysAMinimizedWindowOfAMaximizeRuleOpensUnmaximized) {
    StoreRow(1, Placing(L"quiet big", kRuleRect), true);
    const Window big = target.Open(L"Quiet big editor", kStart, TargetState::Minimized);

    const SwitchRun whatIf = RunWithSwitch(L"/apply /quiet /whatif");
    EXPECT_EQ(whatIf.lines, (std::vector<std::wstring>{
                                L"Row 1, \"Quiet big editor\": would be placed at 100, 120, 500 x "
                                L"350 (it stays minimized and opens there, not maximized).",
                                L"Would place 1 window."}));
    const SwitchRun run = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines, (std::vector<std::wstring>{
                             L"Row 1, \"Quiet big editor\": 100, 120, 500 x 350, maximized: placed "
                             L"(it stays minimized and opens there, not maximized).",
                             L"Placed 1 window."}));
    EXPECT_TRUE(big.Minimized());
    target.Show(big, SW_RESTORE);
    EXPECT_TRUE(EndsAt(big, kRuleRect)) << big.ScreenRect();
    EXPECT_FALSE(big.Maximized());
}

TEST_F(Unattended, OnlyTheProgramsMainWindowIsPlacedNotItsMessageBoxOrToolWindow) {
    StoreRow(1, Placing(L"notepad", kRuleRect));
    Watcher watcher;
    watcher.Start();
    const Window tips = target.Open(L"Notepad tips", kStart, TargetState::ToolWindow);
    const Window main = target.Open(L"Notepad", kMoved);
    ASSERT_TRUE(EndsAt(main, kRuleRect)) << main.ScreenRect();
    target.ShowMessageBox(L"Notepad", L"Do you want to save changes?", MB_YESNOCANCEL, main);
    std::optional<MessageBoxInfo> prompt;
    ASSERT_TRUE(WaitUntil([&] { return (prompt = FindMessageBox(target.Pid())).has_value(); }));
    ASSERT_EQ(prompt->box.Owner(), main);
    const Rect promptRect = prompt->box.ScreenRect();
    watcher.WaitForRounds(4);
    EXPECT_EQ(prompt->box.ScreenRect(), promptRect);
    EXPECT_EQ(tips.ScreenRect(), kStart);

    // A full run finds the main window behind the prompt of the same title, and only that.
    MoveAsAUser(main, kMoved);
    watcher.DoubleClickIcon();
    EXPECT_TRUE(EndsAt(main, kRuleRect)) << main.ScreenRect();
    watcher.WaitForRounds(2);
    EXPECT_EQ(prompt->box.ScreenRect(), promptRect);
    EXPECT_EQ(tips.ScreenRect(), kStart);
}

TEST_F(Unattended, ApplyQuietPlacesWithoutTakingTheFocusAndLeavesMinimizedWindowsMinimized) {
    StoreRow(1, Placing(L"quiet target", kRuleRect));
    const Window shown = target.Open(L"Quiet target", kStart);
    const Window minimized =
        target.Open(L"Quiet target, minimized", kStart, TargetState::Minimized);
    const Window typing = target.Open(L"Where the user types", Rect::FromSize(900, 500, 400, 300),
                                      TargetState::Active);
    ASSERT_TRUE(WaitUntil([&] { return ForegroundWindow() == typing; }, 5s));

    const SwitchRun run = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_FALSE(run.showedAWindow);
    EXPECT_EQ(shown.ScreenRect(), kRuleRect);
    EXPECT_EQ(ForegroundWindow(), typing);
    EXPECT_TRUE(minimized.Minimized());
    target.Show(minimized, SW_RESTORE);
    EXPECT_TRUE(EndsAt(minimized, kRuleRect)) << minimized.ScreenRect();
}

// Each minimized window is placed once: the look after the run finds every one of them at the
// place it opens at, not only the last.
TEST_F(Unattended, ApplyQuietPlacesTwoMinimizedWindowsOnceEach) {
    StoreRow(1, Placing(L"quiet pair", kRuleRect));
    const Window first = target.Open(L"Quiet pair one", kStart, TargetState::Minimized);
    const Window second = target.Open(L"Quiet pair two", kStart, TargetState::Minimized);

    const SwitchRun run = RunWithSwitch(L"/apply /quiet");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{L"Row 1, \"Quiet pair one\": 100, 120, 500 x 350: placed.",
                                         L"Row 1, \"Quiet pair two\": 100, 120, 500 x 350: placed.",
                                         L"Placed 2 windows."}));
    for (const Window& window : {first, second}) {
        const std::vector<std::string> log = target.Log(window);
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("size minimized")), 1)
            << window.Title() << " was placed more than once: " << testing::PrintToString(log);
        EXPECT_TRUE(window.Minimized()) << window.Title();
        target.Show(window, SW_RESTORE);
        EXPECT_TRUE(EndsAt(window, kRuleRect)) << window.Title() << " " << window.ScreenRect();
    }
}

// The tooltip the notification area keeps for the icon, asked of its tooltip control
// (TTM_GETTEXTW) with the request and the answer in that process's memory, since the message
// carries pointers.
std::wstring TooltipOfIcon(const Window& icon) {
    Window tooltip;
    for (const Window& window : TopLevelWindowsOf(icon.ProcessId()))
        if (window.ClassName() == L"tooltips_class32")
            tooltip = window;
    if (!tooltip)
        throw HarnessError("the notification area has no tooltip control");
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 icon.ProcessId());
    if (!process)
        throw HarnessError("cannot open the notification area's process");
    constexpr std::size_t kTextOffset = 512;
    constexpr std::size_t kTextUnits = 256;
    auto* remote = static_cast<char*>(VirtualAllocEx(
        process, nullptr, kTextOffset + kTextUnits * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    std::wstring text;
    if (remote) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND;
        info.hwnd = icon.Handle();
        info.uId = reinterpret_cast<UINT_PTR>(icon.Handle());
        info.lpszText = reinterpret_cast<wchar_t*>(remote + kTextOffset);
        const wchar_t empty = L'\0';
        WriteProcessMemory(process, remote, &info, sizeof(info), nullptr);
        WriteProcessMemory(process, remote + kTextOffset, &empty, sizeof(empty), nullptr);
        tooltip.Send(TTM_GETTEXTW, kTextUnits, reinterpret_cast<LPARAM>(remote));
        wchar_t buffer[kTextUnits] = {};
        ReadProcessMemory(process, remote + kTextOffset, buffer, sizeof(buffer) - sizeof(wchar_t),
                          nullptr);
        text = buffer;
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}

TEST_F(Unattended, TheIconSurvivesANewTaskbarAndLeavesNoGhostAtExit) {
    StoreRow(1, Placing(L"one", kRuleRect));
    Watcher watcher;
    watcher.Start();
    ASSERT_EQ(TrayIconWindows().size(), 1u);
    // Sent as the shell sends it, to every top-level window, while the icon still exists (a DPI
    // change, a remote-desktop connection).
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, taskbarCreated, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    watcher.HiddenWindow().Send(WM_NULL); // it has handled the broadcast
    ASSERT_EQ(TrayIconWindows().size(), 1u);

    // The tooltip still follows the rules.
    ASSERT_EQ(TooltipOfIcon(TrayIconWindows().front()), L"Kestrafold: 1 rule");
    StoreRow(2, Placing(L"two", kRuleRect));
    watcher.WaitForRounds(2);
    EXPECT_TRUE(WaitUntil(
        [] { return TooltipOfIcon(TrayIconWindows().front()) == L"Kestrafold: 2 rules"; }, 5s));

    watcher.OpenMenu();
    watcher.Choose(L'X');
    ASSERT_TRUE(watcher.WaitForExit(10s));
    EXPECT_TRUE(TrayIconWindows().empty());
}

// ---- Start with Windows, and Windows' own record of it turned off ------------------------

constexpr wchar_t kStartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// As Task Manager's Startup tab writes it: 03 = turned off, then when.
void TurnOffInTaskManager() {
    const BYTE off[12] = {0x03, 0, 0, 0, 0x9A, 0x31, 0x5E, 0x21, 0x7C, 0x12, 0xDA, 0x01};
    registry::Write(kStartupApprovedKey, L"Kestrafold", REG_BINARY, off, sizeof off);
}

bool TurnedOffInWindows() {
    const auto value = registry::Read(kStartupApprovedKey, L"Kestrafold");
    return value && !value->data.empty() && (value->data[0] & 1) != 0;
}

bool RunValueThere() {
    return registry::Read(kRunKey, L"Kestrafold").has_value();
}

class UnattendedAutostart : public Unattended {
protected:
    void TearDown() override {
        registry::DeleteTree(kStartupApprovedKey);
        Unattended::TearDown();
    }
};

TEST_F(UnattendedAutostart, TheItemAndAutostartOnUndoATurnOffInTaskManager) {
    ASSERT_EQ(RunWithSwitch(L"/autostart on").exitCode, 0u);
    TurnOffInTaskManager();
    Watcher watcher;
    watcher.Start();
    // Unticked while Windows will not start it, so choosing the item turns it on, for real.
    watcher.OpenMenu();
    watcher.Choose(L'S');
    EXPECT_TRUE(WaitUntil([] { return !TurnedOffInWindows(); }, 5s));
    EXPECT_TRUE(RunValueThere());
    // Ticked now: choosing it again turns it off.
    WaitUntil([&] { return !OpenMenuOf(watcher.Pid()); }, 5s);
    watcher.OpenMenu();
    watcher.Choose(L'S');
    EXPECT_TRUE(WaitUntil([] { return !RunValueThere(); }, 5s));

    // /autostart on clears the record as well; /autostart off leaves none behind.
    TurnOffInTaskManager();
    EXPECT_EQ(RunWithSwitch(L"/autostart on").exitCode, 0u);
    EXPECT_FALSE(TurnedOffInWindows());
    EXPECT_TRUE(RunValueThere());
    TurnOffInTaskManager();
    EXPECT_EQ(RunWithSwitch(L"/autostart off").exitCode, 0u);
    EXPECT_FALSE(registry::Read(kStartupApprovedKey, L"Kestrafold").has_value());
    EXPECT_FALSE(RunValueThere());
}

} // namespace
} // namespace kfe2e

// ---- Places on a monitor that went away (on a two-monitor display, see run-suite.sh) -------

namespace kfe2e {
namespace {

const Rect kOnSecondMonitor = Rect::FromSize(2000, 100, 640, 480);
constexpr char kTwoMonitors[] = "1920x1080+0+0,1280x1024+1920+0";

class UnattendedMonitors : public WatchFixture {
protected:
    void TearDown() override {
        if (MonitorCount() != 2)
            Relayout(kTwoMonitors);
        WatchFixture::TearDown();
    }
};

TEST_F(UnattendedMonitors, TheWatcherNeverSendsAWindowOffEveryMonitor) {
    StoreRow(1, Placing(L"notepad", kOnSecondMonitor));
    Watcher watcher;
    watcher.Start();
    const Window window = target.Open(L"Untitled - Notepad", kStart);
    ASSERT_TRUE(EndsAt(window, kOnSecondMonitor)) << window.ScreenRect();

    // The second monitor goes away; the person brings the window back by hand (Windows would).
    Relayout("1920x1080+0+0");
    ASSERT_TRUE(WaitUntil([] { return MonitorCount() == 1; }, 5s));
    MoveAsAUser(window, kMoved);
    // The next change of the display (a resolution) applies the rules again: not this one.
    Relayout("1600x900+0+0");
    ASSERT_TRUE(WaitUntil([] { return GetSystemMetrics(SM_CXSCREEN) == 1600; }, 5s));
    EXPECT_TRUE(StaysAt(window, kMoved, 3s)) << window.ScreenRect();

    // A new window of the rule meanwhile stays where its program put it too.
    const Window later = target.Open(L"Second - Notepad", kStart);
    watcher.WaitForRounds(4);
    EXPECT_EQ(later.ScreenRect(), kStart);

    // The second monitor comes back: the rule applies again.
    Relayout(kTwoMonitors);
    EXPECT_TRUE(EndsAt(window, kOnSecondMonitor, 10s)) << window.ScreenRect();
    EXPECT_TRUE(EndsAt(later, kOnSecondMonitor, 5s)) << later.ScreenRect();
}

TEST_F(UnattendedMonitors, ApplyLeavesAWindowWhosePlaceIsOnNoMonitorAndSaysSo) {
    StoreRow(1, Placing(L"notepad", kOnSecondMonitor));
    StoreRow(2, Placing(L"calculator", kRuleRect));
    const Window notepad = target.Open(L"Untitled - Notepad", kStart);
    const Window calculator = target.Open(L"Calculator", kStart);
    Relayout("1920x1080+0+0");
    ASSERT_TRUE(WaitUntil([] { return MonitorCount() == 1; }, 5s));

    const SwitchRun run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 1u) << Shown(run.lines);
    EXPECT_EQ(notepad.ScreenRect(), kStart);
    EXPECT_EQ(calculator.ScreenRect(), kRuleRect);
    EXPECT_TRUE(Contains(run.lines, L"Row 1, \"Untitled - Notepad\": 2000, 100, 640 x 480: not "
                                    L"placed: its place is on no monitor now."))
        << Shown(run.lines);
    // The summary names it (the other window's outcome depends on how fast its program answers).
    ASSERT_FALSE(run.lines.empty());
    EXPECT_NE(run.lines.back().find(L"not placed: \"Untitled - Notepad\" (its place is on no "
                                    L"monitor now)"),
              std::wstring::npos)
        << Shown(run.lines);
}

} // namespace
} // namespace kfe2e
