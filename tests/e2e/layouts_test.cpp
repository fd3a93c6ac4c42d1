// Layouts: `/save NAME`, `/restore NAME [/whatif]`, `/undo`, `/layouts` and `/delete NAME`
// with real windows of other processes, on a two-monitor display whose second monitor goes away
// (run-suite.sh --monitors).

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

const wchar_t kLayoutsKey[] = L"Software\\Quorvell\\Kestrafold Layouts";
const std::string kTwoMonitors = "1920x1080+0+0,1280x1024-1280+0";
const std::string kOneMonitor = "1920x1080+0+0";
const std::string kSecondMonitorRight = "1920x1080+0+0,1280x1024+1920+0";

// Where the windows stand when the layout is saved, and where they are moved after.
const Rect kEditorAt = Rect::FromSize(100, 120, 500, 400);
const Rect kFirstTwinAt = Rect::FromSize(700, 200, 450, 350);
const Rect kSecondTwinAt = Rect::FromSize(-1100, 150, 600, 420); // on the second monitor
const Rect kMovedAt = Rect::FromSize(30, 30, 320, 240);

bool StartsWith(const std::vector<std::wstring>& lines, const std::wstring& head) {
    for (const std::wstring& line : lines)
        if (line.starts_with(head))
            return true;
    return false;
}

class Layouts : public WatchFixture {
protected:
    void TearDown() override {
        if (MonitorCount() != 2 || GetSystemMetrics(SM_XVIRTUALSCREEN) != -1280)
            UseDisplay(kTwoMonitors, 2);
        WatchFixture::TearDown();
    }

    static void UseDisplay(const std::string& layout, int monitors) {
        Relayout(layout);
        if (!WaitUntil([&] { return MonitorCount() == monitors; }, 5s))
            throw HarnessError("the display did not change to " + layout);
        Sleep(500);
    }

    static SwitchRun Run(const std::wstring& arguments) {
        SwitchRun run = RunWithSwitch(arguments, 30s);
        EXPECT_FALSE(run.showedAWindow) << Narrow(arguments);
        return run;
    }

    // Three windows of one program, two titled alike, one of them on the second monitor.
    void OpenDesk(TargetProcess& process, std::vector<Window>& windows) {
        windows = {process.Open(L"Layout editor", kEditorAt),
                   process.Open(L"Layout twin", kFirstTwinAt),
                   process.Open(L"Layout twin", kSecondTwinAt)};
    }
};

TEST_F(Layouts, SavedMovedAwayPutBackAndUndone) {
    std::vector<Window> desk;
    OpenDesk(target, desk);
    const SwitchRun saved = Run(L"/save Coding");
    ASSERT_EQ(saved.exitCode, 0u) << Shown(saved.lines);
    EXPECT_TRUE(StartsWith(saved.lines, L"Saved layout \"Coding\": ")) << Shown(saved.lines);
    EXPECT_TRUE(Contains(saved.lines, L"  kf_target.exe \"Layout twin\": -1100, 150, 600 x 420"))
        << Shown(saved.lines);

    for (const Window& window : desk)
        MoveAsAUser(window, kMovedAt);
    const Window foreground = ForegroundWindow();

    // What it would do, moving nothing.
    const SwitchRun whatIf = Run(L"/restore coding /whatif");
    EXPECT_EQ(whatIf.exitCode, 0u) << Shown(whatIf.lines);
    EXPECT_TRUE(Contains(whatIf.lines, L"  kf_target.exe \"Layout twin\": would be placed at "
                                       L"-1100, 150, 600 x 420."))
        << Shown(whatIf.lines);
    for (const Window& window : desk)
        EXPECT_TRUE(StaysAt(window, kMovedAt, 300ms));

    // Each window back at its own place, the two of one title each at theirs.
    const SwitchRun restored = Run(L"/restore Coding");
    EXPECT_EQ(restored.exitCode, 0u) << Shown(restored.lines);
    EXPECT_TRUE(EndsAt(desk[0], kEditorAt)) << desk[0].ScreenRect();
    EXPECT_TRUE(EndsAt(desk[1], kFirstTwinAt)) << desk[1].ScreenRect();
    EXPECT_TRUE(EndsAt(desk[2], kSecondTwinAt)) << desk[2].ScreenRect();
    EXPECT_TRUE(Contains(restored.lines, L"  kf_target.exe \"Layout editor\": 100, 120, 500 x 400: "
                                         L"placed."))
        << Shown(restored.lines);
    EXPECT_EQ(ForegroundWindow(), foreground);

    // Again: all in place, none touched.
    const SwitchRun again = Run(L"/restore Coding");
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_TRUE(Contains(again.lines, L"  kf_target.exe \"Layout editor\": 100, 120, 500 x 400: "
                                      L"already in place."))
        << Shown(again.lines);

    // One undo entry, the first restore's (the second changed nothing, so kept it): every
    // window back where that restore found it.
    const SwitchRun undone = Run(L"/undo");
    EXPECT_EQ(undone.exitCode, 0u) << Shown(undone.lines);
    for (const Window& window : desk)
        EXPECT_TRUE(EndsAt(window, kMovedAt)) << window.ScreenRect();

    const SwitchRun listed = Run(L"/layouts");
    EXPECT_EQ(listed.exitCode, 0u);
    EXPECT_TRUE(StartsWith(listed.lines, L"\"Coding\": ")) << Shown(listed.lines);
    EXPECT_TRUE(listed.lines.front().ends_with(L"on 2 monitors (1920 x 1080, 1280 x 1024), the "
                                               L"monitors present."))
        << Shown(listed.lines);
}

// The shell's windows (the desktop "Program Manager", the taskbars) are moved by no run, and are
// no part of a layout either: restored on other monitors, it would move the desktop. A window of
// the desktop's class stands in for it, as on Windows it is a visible top-level window.
TEST_F(Layouts, TheShellsWindowsAreNoPartOfALayout) {
    target.Open(L"Layout editor", kEditorAt);
    std::wstring program = Settings().targetPath;
    program.erase(program.find_last_of(L"\\/") + 1);
    program += L"kf_stand_in.exe";
    Process desktop;
    desktop.Start(program, L"Progman \"Program Manager\"");
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Window> windows = TopLevelWindowsOf(desktop.Id());
        return std::any_of(windows.begin(), windows.end(),
                           [](const Window& window) { return window.Visible(); });
    }));
    const SwitchRun saved = Run(L"/save shell");
    ASSERT_EQ(saved.exitCode, 0u) << Shown(saved.lines);
    EXPECT_TRUE(Contains(saved.lines, L"  kf_target.exe \"Layout editor\": 100, 120, 500 x 400"))
        << Shown(saved.lines);
    EXPECT_FALSE(std::any_of(saved.lines.begin(), saved.lines.end(), [](const std::wstring& line) {
        return line.find(L"Program Manager") != std::wstring::npos;
    })) << Shown(saved.lines);
}

TEST_F(Layouts, AWindowSavedMinimizedIsMinimizedAgainAtItsPlaceToReturnTo) {
    const Window window = target.Open(L"Layout minimized", kEditorAt);
    ASSERT_EQ(Run(L"/save small").exitCode, 0u);
    // Wine does not give another program's minimized window its place to return to (it gives
    // where the minimized window is), so the layout is stored as Windows would have made it:
    // the same place, minimized.
    std::wstring text = registry::Read(kLayoutsKey, L"small")->AsText();
    const std::size_t state = text.find(L"\tnormal\t100\t120\t");
    ASSERT_NE(state, std::wstring::npos) << Narrow(text);
    text.replace(state, 8, L"\tminimized\t");
    registry::WriteText(kLayoutsKey, L"small", text);
    MoveAsAUser(window, kMovedAt);

    const SwitchRun restored = Run(L"/restore small");
    EXPECT_EQ(restored.exitCode, 0u) << Shown(restored.lines);
    EXPECT_TRUE(WaitUntil([&] { return window.Minimized(); }, 5s));
    // Placed first, then minimized: it returns there.
    const std::vector<std::string> log = target.Log(window);
    const auto placed = std::find(log.begin(), log.end(), "moved 100,120,600,520");
    ASSERT_NE(placed, log.end()) << ::testing::PrintToString(log);
    EXPECT_NE(std::find(placed, log.end(), "size minimized"), log.end())
        << ::testing::PrintToString(log);
    EXPECT_NE(ForegroundWindow(), window);
}

TEST_F(Layouts, AWindowSavedMaximizedIsMaximizedAgainOnItsMonitorWithoutTheFocus) {
    const Window window = target.Open(L"Layout maximized", kSecondTwinAt);
    target.Show(window, SW_MAXIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return window.Maximized(); }, 5s));
    const Rect maximized = window.ScreenRect();
    ASSERT_EQ(Run(L"/save big").exitCode, 0u);
    target.Show(window, SW_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return !window.Maximized(); }, 5s));
    MoveAsAUser(window, kMovedAt);
    const Window foreground = ForegroundWindow();

    const SwitchRun restored = Run(L"/restore big");
    EXPECT_EQ(restored.exitCode, 0u) << Shown(restored.lines);
    EXPECT_TRUE(WaitUntil([&] { return window.Maximized(); }, 5s));
    EXPECT_TRUE(EndsAt(window, maximized)) << window.ScreenRect(); // on the second monitor
    EXPECT_EQ(ForegroundWindow(), foreground);
}

TEST_F(Layouts, AfterARestartTheWindowsOpenAgainGetTheirPlacesAndTheOthersAreNamed) {
    {
        TargetProcess before;
        std::vector<Window> desk;
        OpenDesk(before, desk);
        ASSERT_EQ(Run(L"/save train").exitCode, 0u);
    } // every program ended
    TargetProcess after;
    const Window twin = after.Open(L"Layout twin", kMovedAt);
    const std::size_t windowsBefore = TopLevelWindowsOf(after.Pid()).size();
    const SwitchRun restored = Run(L"/restore train");
    EXPECT_EQ(restored.exitCode, 0u) << Shown(restored.lines);
    // The windows of one title in the order they were met when saved, the top one first: the
    // one open takes the place of the twin opened last.
    EXPECT_TRUE(EndsAt(twin, kSecondTwinAt)) << twin.ScreenRect();
    EXPECT_TRUE(Contains(restored.lines, L"  kf_target.exe \"Layout editor\": not open."))
        << Shown(restored.lines);
    EXPECT_TRUE(Contains(restored.lines, L"  kf_target.exe \"Layout twin\": not open."))
        << Shown(restored.lines);
    EXPECT_EQ(TopLevelWindowsOf(after.Pid()).size(), windowsBefore); // nothing started
}

TEST_F(Layouts, AWindowWhoseMonitorIsGoneIsReportedAndLeftWhereItIs) {
    std::vector<Window> desk;
    OpenDesk(target, desk);
    ASSERT_EQ(Run(L"/save docked").exitCode, 0u);
    UseDisplay(kOneMonitor, 1);
    for (const Window& window : desk)
        MoveAsAUser(window, kMovedAt);

    const SwitchRun restored = Run(L"/restore docked");
    EXPECT_EQ(restored.exitCode, 1u) << Shown(restored.lines);
    EXPECT_TRUE(Contains(restored.lines, L"  kf_target.exe \"Layout twin\": not placed: its "
                                         L"monitor (1280 x 1024) is not connected; left where "
                                         L"it is."))
        << Shown(restored.lines);
    EXPECT_TRUE(EndsAt(desk[0], kEditorAt));
    EXPECT_TRUE(EndsAt(desk[1], kFirstTwinAt));
    EXPECT_TRUE(StaysAt(desk[2], kMovedAt, 300ms));

    // The monitor back, now right of the first: the window goes with its monitor.
    UseDisplay(kSecondMonitorRight, 2);
    const SwitchRun moved = Run(L"/restore docked");
    EXPECT_EQ(moved.exitCode, 0u) << Shown(moved.lines);
    EXPECT_TRUE(EndsAt(desk[2], Rect::FromSize(-1100 + 1280 + 1920, 150, 600, 420)))
        << desk[2].ScreenRect();
}

TEST_F(Layouts, BadNamesAndADamagedLayoutGetAReasonAndNothingElseIsLost) {
    const Window window = target.Open(L"Layout editor", kEditorAt);
    ASSERT_EQ(Run(L"/save keep").exitCode, 0u);
    const std::wstring kept = registry::Read(kLayoutsKey, L"keep")->AsText();
    registry::WriteText(kLayoutsKey, L"broken", L"Kestrafold window places 2\nseen\t1");

    struct Case {
        std::wstring arguments;
        DWORD exitCode;
        std::wstring line;
    };
    const std::vector<Case> cases = {
        {L"/save \"\"", 3, L"Nothing saved: a layout name cannot be empty."},
        {L"/save " + std::wstring(3000, L'x'), 3,
         L"Nothing saved: a layout name has at most 64 characters."},
        {L"/save \"say \\\"hi\\\"\"", 3,
         L"Nothing saved: a layout name cannot hold any of \\ / : * ? \" < > |."},
        {L"/save a\\b", 3, L"Nothing saved: a layout name cannot hold any of \\ / : * ? \" < > |."},
        {L"/save con", 3,
         L"Nothing saved: a layout name cannot be a device name of Windows (con)."},
        {L"/restore nowhere", 2, L"No layout is called \"nowhere\"."},
        {L"/delete nowhere", 2, L"No layout is called \"nowhere\"."},
        {L"/restore broken", 2,
         L"Nothing restored: layout \"broken\" cannot be read (the remembered places are damaged "
         L"(cut short))."},
        {L"/save", 3, L""},
        // Without a name: every window's place kept for the arrangement present, none here.
        {L"/restore", 0,
         L"No window places are kept for this display arrangement: the watcher keeps them while "
         L"it runs with \"Keep every window's place for each display arrangement\" on."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(Narrow(test.arguments.substr(0, 40)));
        const SwitchRun run = Run(test.arguments);
        EXPECT_EQ(run.exitCode, test.exitCode) << Shown(run.lines);
        if (!test.line.empty()) {
            EXPECT_EQ(run.lines, std::vector<std::wstring>{test.line});
        }
    }
    const SwitchRun listed = Run(L"/layouts");
    EXPECT_TRUE(Contains(listed.lines, L"\"broken\": cannot be read (the remembered places are "
                                       L"damaged (cut short))."))
        << Shown(listed.lines);
    EXPECT_EQ(registry::Read(kLayoutsKey, L"keep")->AsText(), kept);
    EXPECT_EQ(Run(L"/delete keep").lines, std::vector<std::wstring>{L"Deleted layout \"keep\"."});
    // The registry takes "\u00E4pfel" for the value "\u00C4pfel" (it folds every letter's case):
    // replaced and deleted as that one, never reported as a new layout.
    ASSERT_EQ(Run(L"/save \u00C4pfel").exitCode, 0u);
    const SwitchRun again = Run(L"/save \u00E4pfel");
    ASSERT_FALSE(again.lines.empty());
    EXPECT_TRUE(again.lines.front().starts_with(L"Replaced layout \"\u00C4pfel\":"))
        << Shown(again.lines);
    EXPECT_EQ(Run(L"/delete \u00E4PFEL").lines,
              std::vector<std::wstring>{L"Deleted layout \"\u00C4pfel\"."});
    EXPECT_FALSE(registry::Read(kLayoutsKey, L"keep"));
    EXPECT_TRUE(registry::Read(kLayoutsKey, L"broken"));
    EXPECT_TRUE(StaysAt(window, kEditorAt, 100ms));
}

// The name window of the watcher's "Save this layout...".
Window NameWindow(DWORD process) {
    for (const Window& window : TopLevelWindowsOf(process)) {
        try {
            if (window.ClassName() == L"#32770" && window.Visible() &&
                window.Text() == L"Save this layout")
                return window;
        } catch (const HarnessError&) {
            // A message box that has just closed.
        }
    }
    return Window();
}

Window ChildOf(const Window& parent, const std::wstring& className, const std::wstring& text = {}) {
    for (const Window& child : parent.Children())
        if (child.ClassName() == className && (text.empty() || child.Text() == text))
            return child;
    return Window();
}

// Whether the button of `box` with this caption is the one Enter presses.
bool IsDefaultButton(const Window& box, const std::wstring& caption) {
    const Window button = ChildOf(box, L"Button", caption);
    return button && (button.Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Types `name` into the name window and presses Save.
Window SaveFromTheMenu(const Watcher& watcher, const std::wstring& name) {
    watcher.OpenMenu();
    watcher.Choose(L'L'); // Save this layout...
    Window dialog;
    if (!WaitUntil([&] { return static_cast<bool>(dialog = NameWindow(watcher.Pid())); }, 5s))
        throw HarnessError("the name window did not open");
    ChildOf(dialog, L"Edit").SetText(name);
    ChildOf(dialog, L"Button", L"Save").PostClick();
    return dialog;
}

TEST_F(Layouts, TheWatchersMenuSavesRestoresAndDeletesAndAsksFirst) {
    std::vector<Window> desk;
    OpenDesk(target, desk);
    Watcher watcher;
    watcher.Start();

    // A name that will not do is refused with its reason, and the window stays open.
    const Window refused = SaveFromTheMenu(watcher, L"con");
    const std::optional<MessageBoxInfo> reason = WaitForMessageBox(watcher.Pid());
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->text, L"A layout name cannot be a device name of Windows (con).");
    DismissMessageBox(*reason);
    ASSERT_TRUE(NameWindow(watcher.Pid()));
    // Owned by the watcher's hidden window, it has a taskbar button of its own all the same, so
    // that it is not lost behind other windows.
    EXPECT_TRUE(refused.ExStyle() & WS_EX_APPWINDOW);
    if (const char* folder = std::getenv("KF_E2E_SCREENSHOTS"); folder && *folder) {
        // The window as a person sees it, for looking at (Wine sees the Linux files as Z:).
        std::wstring path = L"Z:" + Widen(folder) + L"/layout-name.bmp";
        std::replace(path.begin(), path.end(), L'/', L'\\');
        ChildOf(refused, L"Edit").SetText(L"Coding");
        Sleep(300);
        SaveScreenshot(path, refused.ScreenRect());
    }
    ChildOf(refused, L"Button", L"Cancel").PostClick();
    ASSERT_TRUE(WaitUntil([&] { return !NameWindow(watcher.Pid()); }, 5s));
    EXPECT_FALSE(registry::Read(kLayoutsKey, L"con"));

    SaveFromTheMenu(watcher, L"Coding");
    ASSERT_TRUE(WaitUntil([&] { return registry::Read(kLayoutsKey, L"Coding").has_value(); }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return !NameWindow(watcher.Pid()); }, 5s));

    // Saving under that name again asks first; No leaves the layout as it was.
    const std::wstring saved = registry::Read(kLayoutsKey, L"Coding")->AsText();
    MoveAsAUser(desk[0], kMovedAt);
    SaveFromTheMenu(watcher, L"coding");
    std::optional<MessageBoxInfo> replace = WaitForMessageBox(watcher.Pid());
    ASSERT_TRUE(replace);
    EXPECT_EQ(replace->text, L"A layout called \"Coding\" is saved already. Replace it with where "
                             L"the windows stand now?");
    // No, keeping the layout, is the answer an Enter gives.
    EXPECT_TRUE(IsDefaultButton(replace->box, L"&No"));
    DismissMessageBox(*replace, L"No");
    ChildOf(NameWindow(watcher.Pid()), L"Button", L"Cancel").PostClick();
    ASSERT_TRUE(WaitUntil([&] { return !NameWindow(watcher.Pid()); }, 5s));
    EXPECT_EQ(registry::Read(kLayoutsKey, L"Coding")->AsText(), saved);

    // Chosen from the list, the layout is restored.
    for (const Window& window : desk)
        MoveAsAUser(window, kMovedAt);
    watcher.OpenMenu();
    watcher.Choose(L'T'); // Restore a layout
    Sleep(300);
    watcher.Choose(L'1');
    EXPECT_TRUE(EndsAt(desk[0], kEditorAt, 10s)) << desk[0].ScreenRect();
    EXPECT_TRUE(EndsAt(desk[1], kFirstTwinAt)) << desk[1].ScreenRect();
    EXPECT_TRUE(EndsAt(desk[2], kSecondTwinAt)) << desk[2].ScreenRect();
    // One undo entry, which the menu's undo takes back.
    watcher.OpenMenu();
    watcher.Choose(L'U');
    EXPECT_TRUE(EndsAt(desk[0], kMovedAt, 10s)) << desk[0].ScreenRect();

    // Deleting asks first.
    watcher.OpenMenu();
    watcher.Choose(L'D'); // Delete a layout
    Sleep(300);
    watcher.Choose(L'1');
    std::optional<MessageBoxInfo> confirm = WaitForMessageBox(watcher.Pid());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text, L"Delete the layout \"Coding\"?");
    EXPECT_TRUE(IsDefaultButton(confirm->box, L"&No"));
    DismissMessageBox(*confirm, L"Yes");
    EXPECT_TRUE(WaitUntil([&] { return !registry::Read(kLayoutsKey, L"Coding"); }, 5s));
}

// A restore from the menu waits for each program to answer, and for the second look at what
// it placed: the icon's window answers all the while, and the windows come back as ever.
TEST_F(Layouts, TheIconKeepsAnsweringWhileTheMenusRestoreWaitsForAHungProgram) {
    std::vector<Window> desk;
    OpenDesk(target, desk);
    TargetProcess hanging;
    const Rect hungAt = Rect::FromSize(400, 500, 300, 200);
    const Window hung = hanging.Open(L"Layout hung", hungAt);
    ASSERT_EQ(Run(L"/save Busy").exitCode, 0u);
    for (const Window& window : desk)
        MoveAsAUser(window, kMovedAt);
    MoveAsAUser(hung, kMovedAt);
    Watcher watcher;
    watcher.Start();

    hanging.HangFor(3s);
    watcher.OpenMenu();
    watcher.Choose(L'T'); // Restore a layout
    Sleep(300);
    watcher.Choose(L'1');
    const Window icon = watcher.HiddenWindow();
    const auto until = std::chrono::steady_clock::now() + 2500ms;
    int unanswered = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (!icon.TrySend(WM_NULL, 0, 0, 400ms))
            ++unanswered;
        Sleep(50);
    }
    EXPECT_EQ(unanswered, 0) << "the icon's window did not answer while the layout was restored";
    EXPECT_TRUE(EndsAt(desk[0], kEditorAt, 10s)) << desk[0].ScreenRect();
    EXPECT_TRUE(EndsAt(desk[1], kFirstTwinAt)) << desk[1].ScreenRect();
    EXPECT_TRUE(EndsAt(desk[2], kSecondTwinAt)) << desk[2].ScreenRect();
    // The hung program got no call: it is not responding, and left where it was.
    EXPECT_TRUE(StaysAt(hung, kMovedAt, 2s)) << hung.ScreenRect();
}

// A restore whose only call went to a window that refuses every move changed nothing: the
// record of the run before stays, so /undo still puts that run's window back.
TEST_F(Layouts, ARestoreThatChangedNoWindowKeepsTheRecordOfTheRunBefore) {
    const Rect savedAt = Rect::FromSize(600, 400, 300, 200);
    const Rect standsAt = Rect::FromSize(80, 90, 300, 200);
    Window stubborn = target.Open(L"Layout stubborn", savedAt, TargetState::Stubborn);
    ASSERT_EQ(Run(L"/save Stubborn").exitCode, 0u);
    // Opened again elsewhere: it takes the place of the one saved, and refuses it.
    target.Close(stubborn);
    stubborn = target.Open(L"Layout stubborn", standsAt, TargetState::Stubborn);

    const Rect start = Rect::FromSize(60, 70, 300, 200);
    const Rect wanted = Rect::FromSize(500, 300, 320, 240);
    const Window first = target.Open(L"Layout undo first", start);
    StoreRow(1, Placing(L"layout undo first", wanted));
    const SwitchRun apply = Run(L"/apply");
    ASSERT_EQ(apply.exitCode, 0u) << Shown(apply.lines);
    ASSERT_TRUE(WaitUntil([&] { return first.ScreenRect() == wanted; }, 2s)) << first;

    const SwitchRun restore = Run(L"/restore Stubborn");
    EXPECT_NE(restore.exitCode, 0u) << Shown(restore.lines);
    EXPECT_EQ(stubborn.ScreenRect(), standsAt);

    const SwitchRun undo = Run(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_EQ(undo.lines, (std::vector<std::wstring>{L"\"Layout undo first\": put back.",
                                                     L"Put back 1 window."}));
    EXPECT_TRUE(WaitUntil([&] { return first.ScreenRect() == start; }, 2s)) << first;
}

// An exit while the menu's restore waits on windows that refuse every move (half a second each)
// ends the watcher after the window at hand, as during its own runs, not after the whole layout.
TEST_F(Layouts, AnExitDuringTheMenusRestoreEndsAfterTheWindowAtHand) {
    registry::DeleteTree(kLayoutsKey); // "1" is this test's layout
    const Rect savedAt = Rect::FromSize(600, 400, 300, 200);
    const Rect standsAt = Rect::FromSize(80, 90, 300, 200);
    std::vector<Window> stubborn;
    for (int index = 1; index <= 10; ++index)
        stubborn.push_back(
            target.Open(L"Layout slow " + std::to_wstring(index), savedAt, TargetState::Stubborn));
    ASSERT_EQ(Run(L"/save Slow").exitCode, 0u);
    // Opened again elsewhere, each takes the place of the one saved, and refuses it.
    for (std::size_t index = 0; index < stubborn.size(); ++index) {
        target.Close(stubborn[index]);
        stubborn[index] = target.Open(L"Layout slow " + std::to_wstring(index + 1), standsAt,
                                      TargetState::Stubborn);
    }
    Watcher watcher;
    watcher.Start();
    watcher.OpenMenu();
    watcher.Choose(L'T'); // Restore a layout
    Sleep(300);
    watcher.Choose(L'1');
    Sleep(1000); // among the windows
    const auto asked = std::chrono::steady_clock::now();
    watcher.HiddenWindow().Post(WM_CLOSE);
    ASSERT_TRUE(watcher.WaitForExit(15s));
    // One window at most (half a second), and removing the icon (up to 2 s under Wine); not the
    // five seconds the layout's restore would take.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_LT(seconds, 3.5) << "the watcher waited for the rest of the restore";
}

} // namespace
} // namespace kfe2e
