// Applying the stored rules without the window (`/apply`), the closing message's first line after
// a run through the button, the command line, and one rule window per session.

#include "switch_run.h"

#include <gtest/gtest.h>

#include <map>

namespace kfe2e {
namespace {

const std::wstring kRoot = Kestrafold::kSettingsRoot;

// ---- The store, compared byte for byte ------------------------------------------------------

// Every key below the root with every value's type and bytes; the record kept for /undo is no
// part of the rules' store.
std::map<std::wstring, std::vector<BYTE>> StoreSnapshot() {
    std::map<std::wstring, std::vector<BYTE>> snapshot;
    for (const std::wstring& key : registry::SubKeys(kRoot)) {
        if (key == L"KestrafoldUndo")
            continue;
        snapshot[key]; // a key without values counts too
        for (const wchar_t* name : {L"Text", L"Checked"}) {
            if (auto value = registry::Read(kRoot + L"\\" + key, name)) {
                std::vector<BYTE> bytes(value->data);
                bytes.push_back(static_cast<BYTE>(value->type));
                snapshot[key + L"/" + name] = std::move(bytes);
            }
        }
    }
    return snapshot;
}

// ---- /apply ----------------------------------------------------------------------------------

class ApplyMode : public testing::Test {
protected:
    // Cleared on both sides of each test: a test sees just the rows it stores itself, even when an
    // earlier run broke off before its own clean-up.
    void SetUp() override { registry::DeleteTree(kRoot); }
    void TearDown() override { registry::DeleteTree(kRoot); }
    TargetProcess target;
};

TEST_F(ApplyMode, PlacesTheStoredRulesWithNoWindowAndLeavesTheStoreAsItWas) {
    const Window plain = target.Open(L"Apply plain target", Rect::FromSize(40, 40, 300, 200));
    const Window maximized =
        target.Open(L"Apply maximize target", Rect::FromSize(60, 60, 300, 200));
    const Rect wanted = Rect::FromSize(123, 87, 456, 321);
    // Stored in another case than the window's title, and as a part of it, so the match has to
    // ignore case. The expected report below shows the window's title, not this text.
    StoreRow(1, Placing(L"APPLY PLAIN", wanted));
    StoreRow(2, Placing(L"apply maximize", Rect::FromSize(10, 20, 500, 400)), true);
    // Row 3 left unreadable for the window would show "notepad": here it is simply not stored.
    const auto before = StoreSnapshot();

    const SwitchRun run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_FALSE(run.showedAWindow);
    // The target moves its window on its own time, so the place is polled for up to two seconds
    // instead of being read once.
    EXPECT_TRUE(WaitUntil([&] { return plain.ScreenRect() == wanted; }, 2s)) << plain.ScreenRect();
    EXPECT_TRUE(maximized.Maximized());
    // Comparing the whole list also pins down the order of the lines and that there are no others.
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{
                  L"Row 1, \"Apply plain target\": 123, 87, 456 x 321: placed.",
                  L"Row 2, \"Apply maximize target\": 10, 20, 500 x 400, maximized: placed.",
                  L"Placed 2 windows."}));
    EXPECT_EQ(StoreSnapshot(), before) << "the store changed";
}

TEST_F(ApplyMode, AWindowItsProgramPutsBackIsPlacedAgainAndReportedSo) {
    const Window window = target.Open(L"Apply moves back", Rect::FromSize(40, 40, 300, 200),
                                      TargetState::MovesBackOnce);
    const Rect wanted = Rect::FromSize(123, 87, 456, 321);
    StoreRow(1, Placing(L"apply moves back", wanted));

    const SwitchRun run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines, (std::vector<std::wstring>{L"Row 1, \"Apply moves back\": 123, 87, 456 x "
                                                    L"321: placed (moved back by the program "
                                                    L"once).",
                                                    L"Placed 1 window."}));
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(window.ScreenRect(), wanted);
}

// A title is another program's text: an escape sequence and a line feed in it must neither
// reach the terminal nor forge a report line of their own, in the run's report or in /undo's.
TEST_F(ApplyMode, ATitleWithAnEscapeAndALineFeedStaysOnItsOwnLine) {
    const Rect start = Rect::FromSize(40, 40, 300, 200);
    const Window window = target.Open(L"Apply escaped\x1B[2J\nRow 2, \"Other\": placed.", start);
    const Rect wanted = Rect::FromSize(123, 87, 456, 321);
    StoreRow(1, Placing(L"apply escaped", wanted));
    const std::wstring quoted = L"\"Apply escaped\\u001B[2J\\nRow 2, \\\"Other\\\": placed.\"";

    const SwitchRun run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{L"Row 1, " + quoted + L": 123, 87, 456 x 321: placed.",
                                         L"Placed 1 window."}));
    EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == wanted; }, 2s)) << window;

    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_EQ(undo.lines,
              (std::vector<std::wstring>{quoted + L": put back.", L"Put back 1 window."}));
}

// A place that leaves 7 px of the window on the screen is as good as none: out of reach.
TEST_F(ApplyMode, APlaceThatLeavesOnlyAFewPixelsOnScreenLeavesTheWindowAlone) {
    const Rect start = Rect::FromSize(40, 40, 300, 200);
    const Window window = target.Open(L"Apply edge target", start);
    const int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    StoreRow(1, Placing(L"apply edge", Rect::FromSize(right - 7, 100, 640, 480)));
    const std::wstring place = std::to_wstring(right - 7) + L", 100, 640 x 480";
    const std::vector<std::string> logBefore = target.Log(window);

    const SwitchRun whatIf = RunWithSwitch(L"/apply /whatif");
    EXPECT_EQ(whatIf.exitCode, 1u) << Shown(whatIf.lines);
    EXPECT_EQ(whatIf.lines.front(), L"Row 1, \"Apply edge target\": would not be placed: its "
                                    L"place is on no monitor now.")
        << Shown(whatIf.lines);

    const SwitchRun run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 1u) << Shown(run.lines);
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{L"Row 1, \"Apply edge target\": " + place +
                                             L": not placed: its place is on no monitor now.",
                                         L"Placed 0 of 1 window; not placed: \"Apply edge "
                                         L"target\" (its place is on no monitor now)."}));
    window.Send(WM_NULL);
    EXPECT_EQ(window.ScreenRect(), start) << "the window was touched";
    EXPECT_EQ(target.Log(window), logBefore) << "the window was touched";
}

TEST_F(ApplyMode, AcceptsTheSwitchInAnyFormAndSaysWhenNothingMatched) {
    // Stored once for both forms of the switch. A rule without a matching window is no failure, so
    // the exit code stays 0.
    StoreRow(1, Placing(L"no such window anywhere", Rect::FromSize(0, 0, 100, 100)));
    for (const wchar_t* form : {L"-Apply", L"/APPLY"}) {
        const SwitchRun run = RunWithSwitch(form);
        EXPECT_EQ(run.exitCode, 0u) << Narrow(form);
        EXPECT_EQ(run.lines, std::vector<std::wstring>{L"No window matched the rules."});
    }
}

TEST_F(ApplyMode, AWindowThatRefusesOrHangsIsReportedWithExitCode1AndBlocksNothing) {
    const Rect wanted = Rect::FromSize(200, 150, 300, 200);
    const Window stubborn = target.Open(L"Apply stubborn target", Rect::FromSize(30, 30, 250, 150),
                                        TargetState::Stubborn);
    // A process of its own, so that hanging it leaves the other two windows able to answer.
    TargetProcess hungProcess;
    hungProcess.Open(L"Apply hung target", Rect::FromSize(50, 50, 250, 150));
    hungProcess.Hang();
    // The title sorts behind the hung and the stubborn one, so in title order this window's turn
    // comes after both failures, and its being placed shows that neither stopped the run.
    const Window after = target.Open(L"Apply zz after target", Rect::FromSize(70, 70, 250, 150));
    // One row for all three windows: "apply " with its blank stands at the start of each title.
    StoreRow(1, Placing(L"apply ", wanted));

    const SwitchRun run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 1u) << Shown(run.lines);
    EXPECT_LT(run.seconds, 8.0) << "a hung window held the run up";
    EXPECT_TRUE(WaitUntil([&] { return after.ScreenRect() == wanted; }, 2s)) << after.ScreenRect();
    // Still where it was opened, which is also the place the report line for it must give.
    EXPECT_EQ(stubborn.ScreenRect(), Rect::FromSize(30, 30, 250, 150));
    EXPECT_TRUE(
        Contains(run.lines, L"Row 1, \"Apply hung target\": 200, 150, 300 x 200: not responding."))
        << Shown(run.lines);
    EXPECT_TRUE(Contains(run.lines, L"Row 1, \"Apply stubborn target\": 200, 150, 300 x 200: did "
                                    L"not take its place (it is at 30, 30, 250 x 150)."))
        << Shown(run.lines);
    // back() on an empty list is undefined, so the test has to end here if the run printed
    // nothing.
    ASSERT_FALSE(run.lines.empty());
    // The unplaced windows are named in title order, hung before stubborn, although the stubborn
    // one was opened first.
    EXPECT_EQ(run.lines.back(),
              L"Placed 1 of 3 windows; not placed: \"Apply hung target\" (not "
              L"responding), \"Apply stubborn target\" (did not take its place).");
}

TEST_F(ApplyMode, ARowThatCannotBeReadIsSkippedAndTheOthersStillRun) {
    const Window first = target.Open(L"Skip first target", Rect::FromSize(30, 30, 250, 150));
    const Window third = target.Open(L"Skip third target", Rect::FromSize(50, 50, 250, 150));
    // What the window would show for an unreadable value: a row must never run with it.
    const Window notepad = target.Open(L"Untitled - Notepad", Rect::FromSize(70, 70, 250, 150));
    StoreRow(1, Placing(L"skip first", Rect::FromSize(100, 100, 200, 100)));
    // The blank in "12 " makes the row unreadable. It names the same window as row 1, so if it did
    // run, the window would not be at row 1's rectangle in the check below.
    StoreRow(2, {L"skip first", L"12 ", L"0", L"500", L"500"});
    StoreRow(3, Placing(L"skip third", Rect::FromSize(300, 100, 200, 100)));
    // A number stored where text belongs: row 4 already fails at its title, which gives the
    // "Invalid data type" line expected below.
    registry::WriteDword(SettingsKey("txtProgram4"), L"Text", 7);
    const auto before = StoreSnapshot();

    const SwitchRun run = RunWithSwitch(L"/apply");
    // A skipped row gives 2 even though every window matched by the readable rows was placed; the
    // test above gets 1 for windows that were not placed.
    EXPECT_EQ(run.exitCode, 2u) << Shown(run.lines);
    EXPECT_TRUE(
        WaitUntil([&] { return third.ScreenRect() == Rect::FromSize(300, 100, 200, 100); }, 2s));
    EXPECT_EQ(first.ScreenRect(), Rect::FromSize(100, 100, 200, 100));
    EXPECT_EQ(notepad.ScreenRect(), Rect::FromSize(70, 70, 250, 150));
    // Skipped rows are reported in row order among the others and do not enter the final count.
    // Rows 5 to 8 were not stored and produce no line.
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{
                  L"Row 1, \"Skip first target\": 100, 100, 200 x 100: placed.",
                  L"Row 2 skipped: '12 ' is not a valid integer value.",
                  L"Row 3, \"Skip third target\": 300, 100, 200 x 100: placed.",
                  L"Row 4 skipped: Invalid data type for 'Text'", L"Placed 2 windows."}));
    EXPECT_EQ(StoreSnapshot(), before) << "the store changed";
}

// ---- The command line ------------------------------------------------------------------------

TEST(CommandLine, UsageOnAskingAndOnASwitchItDoesNotKnow) {
    const SwitchRun help = RunWithSwitch(L"/?");
    EXPECT_EQ(help.exitCode, 0u);
    ASSERT_FALSE(help.lines.empty());
    // rfind with position 0 tries the start of the line alone, so 0 means "begins with" and a
    // match further on does not count.
    EXPECT_EQ(help.lines.front().rfind(L"Usage: Kestrafold.exe", 0), 0u) << Shown(help.lines);
    EXPECT_FALSE(help.showedAWindow);

    const SwitchRun unknown = RunWithSwitch(L"/bogus");
    EXPECT_EQ(unknown.exitCode, 3u);
    ASSERT_FALSE(unknown.lines.empty());
    EXPECT_EQ(unknown.lines.front(), L"Unknown switch: /bogus") << Shown(unknown.lines);
    EXPECT_FALSE(unknown.showedAWindow);
}

// As from a shortcut (no standard handles at all): the usage, taller than a message box can be
// on a small screen, in a window to read, wholly on the screen.
TEST(CommandLine, WithoutAConsoleTheUsageIsAWindowToRead) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + Settings().kestrafoldPath + L"\" -HELP";
    ASSERT_TRUE(CreateProcessW(Settings().kestrafoldPath.c_str(), commandLine.data(), nullptr,
                               nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                               &info));
    CloseHandle(info.hThread);
    Window window;
    const bool shown = WaitUntil(
        [&] {
            for (const Window& each : TopLevelWindowsOf(info.dwProcessId))
                if (each.ClassName() == L"KestrafoldText" && each.Visible())
                    window = each;
            return static_cast<bool>(window);
        },
        10s);
    if (shown) {
        EXPECT_EQ(window.Text(), L"Kestrafold: the command line");
        const std::vector<Window> children = window.Children();
        ASSERT_EQ(children.size(), 1u);
        EXPECT_EQ(children.front().Text().rfind(L"Usage: Kestrafold.exe", 0), 0u)
            << Narrow(children.front().Text());
        const Rect screen = Rect::FromSize(0, 0, GetSystemMetrics(SM_CXSCREEN),
                                           GetSystemMetrics(SM_CYSCREEN));
        const Rect at = window.ScreenRect();
        EXPECT_TRUE(at.left >= screen.left && at.top >= screen.top && at.right <= screen.right &&
                    at.bottom <= screen.bottom)
            << at << " on " << screen;
        window.Post(WM_CLOSE);
    }
    DWORD code = STILL_ACTIVE;
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
    GetExitCodeProcess(info.hProcess, &code);
    if (code == STILL_ACTIVE)
        TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hProcess);
    ASSERT_TRUE(shown) << "no window with the usage";
    EXPECT_EQ(code, 0u);
}

// ---- One rule window per session -------------------------------------------------------------

TEST(OneRuleWindow, ASecondStartBringsTheOpenWindowBackAndEnds) {
    Kestrafold kf(StartOptions{});
    // Minimized first, so that there is something to bring back: with the window already showing,
    // the checks after the second start would prove nothing.
    kf.AppWindow().Send(WM_SYSCOMMAND, SC_MINIMIZE);
    // The second copy must not start before this has taken effect, or the later checks could pass
    // on a window that had not gone yet.
    ASSERT_TRUE(
        WaitUntil([&] { return kf.AppWindow().Minimized() && !kf.MainWindow().Visible(); }));

    Process second;
    second.Start(Settings().kestrafoldPath);
    ASSERT_TRUE(second.WaitForExit(10s)) << "the second copy stayed";
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return kf.MainWindow().Visible() && !kf.AppWindow().Minimized(); }))
        << "the open window was not brought back";
    EXPECT_TRUE(WaitUntil([&] { return ForegroundWindow() == kf.MainWindow(); }));
    // Only one rule window: the edits of one can no longer be lost to another's close.
    int forms = 0;
    // Counted by class name and not by process, so a rule window of either copy would be found.
    for (const Window& window : TopLevelWindows())
        forms += window.ClassName() == L"TForm1" ? 1 : 0;
    EXPECT_EQ(forms, 1);

    // /apply runs beside it freely.
    EXPECT_EQ(RunWithSwitch(L"/apply").exitCode, 0u);
    // The run must not have ended the copy that holds the open window.
    EXPECT_TRUE(kf.Running());
}

// ---- The closing message's first line after the button's run ---------------------------------

class ClosingLine : public RowsFixture {
protected:
    // Presses the button, closes the message that ends the run and returns its first line. The
    // click is posted, not sent: a sent click would return only after the box was closed, and
    // closing it is this method's next job.
    std::wstring RunAndTakeFirstLine() const {
        Control("btnKestrafold").PostClick();
        std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
        // No expected line equals this text, so a missing box shows up as a failed comparison in
        // the calling test.
        if (!box)
            return L"(no box)";
        DismissMessageBox(*box);
        // The main window is disabled while the box is up. Waiting until it is enabled again lets
        // the caller go on with a window that takes input.
        WaitUntil([&] { return kf.MainWindow().Enabled(); });
        EXPECT_TRUE(IsClosingMessage(box->text)) << Narrow(box->text);
        return FirstLineOf(box->text);
    }
    TargetProcess target;
};

TEST_F(ClosingLine, NamesEveryWindowThatWasNotPlacedAndWhy) {
    target.Open(L"Closing line placed", Rect::FromSize(30, 30, 250, 150));
    target.Open(L"Closing line stubborn", Rect::FromSize(40, 40, 250, 150), TargetState::Stubborn);
    const Window gone = target.Open(L"Closing line gone", Rect::FromSize(50, 50, 250, 150));
    TargetProcess hungProcess;
    hungProcess.Open(L"Closing line hung", Rect::FromSize(60, 60, 250, 150));
    // The list is filled while all four windows are open and answering. Only then is one closed
    // and one hung, so the run meets both as entries of an older list; closed earlier, the first
    // would not be listed and could not be reported as gone.
    kf.RefreshWindowList();
    target.Close(gone);
    hungProcess.Hang();
    SetRow(1, Placing(L"closing line", Rect::FromSize(300, 200, 320, 240)));

    // Named in title order (gone, hung, stubborn), not in the order they were opened.
    EXPECT_EQ(RunAndTakeFirstLine(),
              L"Placed 1 of 4 windows; not placed: \"Closing line gone\" (gone), \"Closing line "
              L"hung\" (not responding), \"Closing line stubborn\" (did not take its place).");
}

TEST_F(ClosingLine, SaysSoWhenEveryWindowWasPlaced) {
    target.Open(L"All placed one", Rect::FromSize(30, 30, 250, 150));
    target.Open(L"All placed two", Rect::FromSize(40, 40, 250, 150));
    kf.RefreshWindowList();
    SetRow(1, Placing(L"all placed", Rect::FromSize(300, 200, 320, 240)));
    // "All placed two" matches both rows, which makes three placements for two windows. The
    // expected line says 2, so a window counts once however many rows place it.
    SetRow(2, Placing(L"all placed two", Rect::FromSize(310, 210, 320, 240)), true);
    EXPECT_EQ(RunAndTakeFirstLine(), L"Placed 2 windows.");
}

TEST_F(ClosingLine, AWindowItsProgramPutsBackIsPlacedAgainAndCountedAsPlaced) {
    const Window window = target.Open(L"Closing line moves back", Rect::FromSize(30, 30, 250, 150),
                                      TargetState::MovesBackOnce);
    kf.RefreshWindowList();
    const Rect wanted = Rect::FromSize(300, 200, 320, 240);
    SetRow(1, Placing(L"closing line moves back", wanted));
    EXPECT_EQ(RunAndTakeFirstLine(), L"Placed 1 window.");
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(window.ScreenRect(), wanted);
}

TEST_F(ClosingLine, AWindowOpenedAfterTheListWasFilledAsksForRefresh) {
    SetRow(1, Placing(L"opened late", Rect::FromSize(300, 200, 320, 240)));
    // Opened after the fixture's program filled its list, and with no refresh on purpose. The run
    // has to name this window in its hint, yet leave it where it was opened.
    const Window late = target.Open(L"Opened late target", Rect::FromSize(30, 30, 250, 150));
    EXPECT_EQ(RunAndTakeFirstLine(),
              L"No window matched the rules. Press Refresh: the window list is older than "
              L"\"Opened late target\".");
    EXPECT_EQ(late.ScreenRect(), Rect::FromSize(30, 30, 250, 150)) << "the run used a new list";
}

} // namespace
} // namespace kfe2e
