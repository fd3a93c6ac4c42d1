// Rows that name the program, with Wine's own Notepad and a test program whose title says
// "Notepad": `/apply` (and /whatif), the button's run, the watcher, `/list`, remembered places.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

// Three rectangles that differ in both position and size, so where a window stands tells which
// step placed it last. Windows begin at kStart, and the rules and moves then use the other two.
const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(210, 160, 420, 300);
const Rect kOtherRect = Rect::FromSize(330, 220, 500, 350);

// One Wine Notepad, ended with the test. With a file name it opens that file (made first).
class Notepad {
public:
    // Blocks until the window is up, for at most 15 s, and throws HarnessError if none appears. It
    // then moves the window to kStart, so a test can take that rectangle as the place before any
    // run.
    explicit Notepad(const std::wstring& file = {}) {
        std::wstring arguments;
        if (!file.empty()) {
            wchar_t folder[MAX_PATH] = {};
            GetTempPathW(MAX_PATH, folder);
            const std::wstring path = std::wstring(folder) + file;
            // The file has to exist before Notepad starts, or Notepad would ask whether to create
            // it. CREATE_ALWAYS also empties one left by an earlier run. The handle is opened
            // without sharing, so it is closed before Notepad needs the file.
            HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE)
                CloseHandle(handle);
            // The quotes keep a temp path with spaces in it together as one argument.
            arguments = L"\"" + path + L"\"";
        }
        process_.Start(L"C:\\windows\\system32\\notepad.exe", arguments);
        if (!WaitUntil(
                [&] {
                    // Owned windows are passed over, as dialogs are owned. When a file was given,
                    // its name must be in the title too, so the wait lasts until Notepad shows
                    // that document.
                    for (const Window& window : TopLevelWindowsOf(process_.Id()))
                        if (window.Visible() && !window.Owner() &&
                            window.Title().find(L"Notepad") != std::wstring::npos &&
                            (file.empty() || window.Title().find(file) != std::wstring::npos))
                            window_ = window;
                    return static_cast<bool>(window_);
                },
                15s))
            throw HarnessError("Notepad did not show its window");
        MoveTo(kStart);
    }
    const Window& MainWindow() const { return window_; }
    void MoveTo(const Rect& rect) const {
        // Neither the stacking order nor the active window changes, only the rectangle. The wait
        // gives up after 3 s without an error, which leaves it to each test's own checks to notice
        // a window that did not arrive.
        SetWindowPos(window_.Handle(), nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        WaitUntil([&] { return window_.ScreenRect() == rect; }, 3s);
    }

private:
    Process process_;
    Window window_;
};

// Writes a rectangle as the report lines do, with size instead of right and bottom edges:
// kRuleRect becomes "210, 160, 420 x 300".
std::wstring PlaceText(const Rect& rect) {
    return std::to_wstring(rect.left) + L", " + std::to_wstring(rect.top) + L", " +
           std::to_wstring(rect.Width()) + L" x " + std::to_wstring(rect.Height());
}

class ProgramRows : public WatchFixture {};

TEST_F(ProgramRows, ARowNamingNotepadMovesOnlyNotepadAndATitleRowMovesBoth) {
    const Notepad notepad;
    // The title holds "Notepad" but the window belongs to another program, so only a match on the
    // program can tell the two apart.
    const Window lookalike = target.Open(L"Notepad tips - Target", kStart);
    const std::wstring title = notepad.MainWindow().Title();

    // Stored in capitals while the report is expected to say "notepad.exe": letter case does not
    // matter for the match, and the report does not echo the row's spelling.
    StoreRow(1, Placing(L"NOTEPAD.EXE", kRuleRect));
    const SwitchRun byProgram = RunWithSwitch(L"/apply");
    EXPECT_EQ(byProgram.exitCode, 0u) << Shown(byProgram.lines);
    EXPECT_TRUE(WaitUntil([&] { return notepad.MainWindow().ScreenRect() == kRuleRect; }, 3s))
        << notepad.MainWindow().ScreenRect();
    EXPECT_EQ(lookalike.ScreenRect(), kStart);
    // The whole report is compared, so an extra line for the lookalike or a count of 2 would fail
    // here.
    EXPECT_EQ(byProgram.lines,
              (std::vector<std::wstring>{L"Row 1, notepad.exe \"" + title + L"\": " +
                                             PlaceText(kRuleRect) + L": placed.",
                                         L"Placed 1 window."}));

    // A piece of the title, as always: both, and no program named in the report.
    StoreRow(1, Placing(L"Notepad", kOtherRect));
    // Row 1 now holds a rule with a different rectangle, so Notepad has to move a second time and
    // cannot pass by still standing where the first run put it.
    const SwitchRun byTitle = RunWithSwitch(L"/apply");
    EXPECT_EQ(byTitle.exitCode, 0u) << Shown(byTitle.lines);
    EXPECT_TRUE(WaitUntil([&] { return notepad.MainWindow().ScreenRect() == kOtherRect; }, 3s));
    EXPECT_TRUE(WaitUntil([&] { return lookalike.ScreenRect() == kOtherRect; }, 3s));
    EXPECT_TRUE(Contains(byTitle.lines, L"Row 1, \"Notepad tips - Target\": " +
                                            PlaceText(kOtherRect) + L": placed."))
        << Shown(byTitle.lines);
}

// A program whose file name holds letters beyond A-Z is found by a row that spells it in
// another letter case, as the file system takes the two names for one file's.
TEST_F(ProgramRows, AProgramNameIsFoldedAsTheFileSystemFoldsIt) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring copy = std::wstring(folder) + L"\u00C9DITEUR.exe"; // ÉDITEUR.exe
    // FALSE lets the copy replace one left behind by an earlier run.
    ASSERT_TRUE(CopyFileW(Settings().targetPath.c_str(), copy.c_str(), FALSE));
    {
        // The inner block ends this process before DeleteFileW below, because Windows does not
        // delete an executable that is still running.
        TargetProcess editor(copy);
        const Window window = editor.Open(L"Rapport - Target", kStart);
        // The row has the small letter U+00E9 and the file the capital U+00C9, so folding A-Z
        // alone would find nothing. The report is expected to show the file's own spelling.
        StoreRow(1, Placing(L"\u00E9diteur.exe", kRuleRect)); // éditeur.exe
        const SwitchRun run = RunWithSwitch(L"/apply");
        EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
        EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == kRuleRect; }, 3s))
            << window.ScreenRect();
        EXPECT_EQ(run.lines, (std::vector<std::wstring>{L"Row 1, \u00C9DITEUR.exe \"Rapport - "
                                                        L"Target\": " +
                                                            PlaceText(kRuleRect) + L": placed.",
                                                        L"Placed 1 window."}))
            << Shown(run.lines);
    }
    DeleteFileW(copy.c_str());
}

TEST_F(ProgramRows, AProgramWithAPieceOfTheTitleMovesOnlyThatNotepad) {
    const Notepad untitled;
    const Notepad named(L"kf-program-rows.txt");
    // The row relies on this word being in one title and not in the other. Both windows are
    // Notepad's and both stand at kStart, so the piece of title is all that separates them.
    ASSERT_NE(untitled.MainWindow().Title().find(L"Untitled"), std::wstring::npos)
        << Narrow(untitled.MainWindow().Title());
    StoreRow(1, Placing(L"notepad.exe Untitled", kRuleRect));
    // The button's run, through the rule window (which reads the row from the store).
    StartOptions options;
    // The row stored above must survive the program's start.
    options.clearSettings = false;
    Kestrafold program(options);
    // Posted, not sent, as the run ends in a message box that stays open until the test dismisses
    // it below.
    program.Control("btnKestrafold").PostClick();
    const auto box = program.WaitForMessageBox(20s);
    ASSERT_TRUE(box);
    EXPECT_EQ(FirstLineOf(box->text), L"Placed 1 window.");
    DismissMessageBox(*box);
    // The main window is disabled while its message box is open, so being enabled again shows that
    // the box is gone.
    WaitUntil([&] { return program.MainWindow().Enabled(); });
    EXPECT_TRUE(WaitUntil([&] { return untitled.MainWindow().ScreenRect() == kRuleRect; }, 3s))
        << untitled.MainWindow().ScreenRect();
    EXPECT_EQ(named.MainWindow().ScreenRect(), kStart);
}

TEST_F(ProgramRows, WhatIfAndListNameTheProgram) {
    const Notepad notepad;
    const Window lookalike = target.Open(L"Notepad tips - Target", kStart);
    const std::wstring title = notepad.MainWindow().Title();
    StoreRow(1, Placing(L"notepad.exe", kRuleRect));

    const SwitchRun whatIf = RunWithSwitch(L"/apply /whatif");
    EXPECT_EQ(whatIf.exitCode, 0u) << Shown(whatIf.lines);
    EXPECT_EQ(whatIf.lines, (std::vector<std::wstring>{L"Row 1, notepad.exe \"" + title +
                                                           L"\": would be placed at " +
                                                           PlaceText(kRuleRect) + L".",
                                                       L"Would place 1 window."}));
    EXPECT_EQ(notepad.MainWindow().ScreenRect(), kStart);
    EXPECT_EQ(lookalike.ScreenRect(), kStart);

    // Both program paths go through the same checks, so the listing must read alike from either.
    // The windows are still at kStart because the what-if run moved nothing.
    for (const std::wstring& program : {std::wstring(), ConsoleCompanionPath()}) {
        const SwitchRun list = RunWithSwitch(L"/list", 20s, program);
        EXPECT_EQ(list.exitCode, 0u) << Shown(list.lines);
        EXPECT_FALSE(list.showedAWindow);
        EXPECT_TRUE(Contains(list.lines, L"notepad.exe \"" + title + L"\": " + PlaceText(kStart) +
                                             L", monitor 0"))
            << Shown(list.lines);
        EXPECT_TRUE(Contains(list.lines, L"kf_target.exe \"Notepad tips - Target\": " +
                                             PlaceText(kStart) + L", monitor 0"))
            << Shown(list.lines);
        // In the order a run meets them: by title.
        std::vector<std::wstring> titles;
        // Cuts off the program name so that titles alone are compared; otherwise "kf_target.exe"
        // would sort before "notepad.exe" whatever the titles are. A line without a quotation mark
        // makes substr throw, which fails the test.
        for (const std::wstring& line : list.lines)
            titles.push_back(line.substr(line.find(L'"')));
        // Compares by the user's locale and ignores case. Equal titles count as sorted, since only
        // a strictly smaller one after a larger breaks the order.
        EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
            return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1,
                                   b.c_str(), -1, nullptr, nullptr, 0) == CSTR_LESS_THAN;
        })) << Shown(list.lines);
    }
}

TEST_F(ProgramRows, TheWatcherPlacesANewNotepadByItsProgram) {
    StoreRow(1, Placing(L"notepad.exe", kRuleRect));
    const Window lookalike = target.Open(L"Notepad tips - Target", kStart);
    Watcher watcher;
    watcher.Start();
    // Gives the watcher a full second to move the lookalike wrongly before Notepad is started.
    EXPECT_TRUE(StaysAt(lookalike, kStart, 1s));
    // A bare Process is used because the Notepad class moves its window to kStart, which would
    // interfere with the place the watcher gives it.
    Process notepad;
    notepad.Start(L"C:\\windows\\system32\\notepad.exe");
    Window window;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const Window& candidate : TopLevelWindowsOf(notepad.Id()))
                if (candidate.Visible() && !candidate.Owner())
                    window = candidate;
            return static_cast<bool>(window);
        },
        15s));
    EXPECT_TRUE(EndsAt(window, kRuleRect, 10s)) << window.ScreenRect();
    EXPECT_EQ(lookalike.ScreenRect(), kStart);
}

TEST_F(ProgramRows, AProgramRowRemembersItsPlaceAndRunsWithIt) {
    const Notepad notepad;
    const std::wstring title = notepad.MainWindow().Title();
    StoreRow(1, Placing(L"notepad.exe", kRuleRect));
    // The remembered place differs from the row's own numbers, so the later /apply shows which of
    // the two wins: kOtherRect, not kRuleRect.
    notepad.MoveTo(kOtherRect);
    const SwitchRun remember = RunWithSwitch(L"/remember");
    EXPECT_EQ(remember.exitCode, 0u) << Shown(remember.lines);
    // Stops the test here on an empty report, as front() on an empty vector is undefined.
    ASSERT_FALSE(remember.lines.empty());
    EXPECT_EQ(remember.lines.front(), L"Row 1, notepad.exe \"" + title + L"\": " +
                                          PlaceText(kOtherRect) + L": remembered.");

    notepad.MoveTo(kStart);
    const SwitchRun apply = RunWithSwitch(L"/apply");
    EXPECT_EQ(apply.exitCode, 0u) << Shown(apply.lines);
    EXPECT_TRUE(WaitUntil([&] { return notepad.MainWindow().ScreenRect() == kOtherRect; }, 3s))
        << notepad.MainWindow().ScreenRect();
    EXPECT_TRUE(Contains(apply.lines, L"Row 1, notepad.exe \"" + title + L"\": " +
                                          PlaceText(kOtherRect) +
                                          L" (remembered for this arrangement): placed."))
        << Shown(apply.lines);

    // /undo puts it back from the program row's run.
    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    // Undo returns the window to where it stood just before /apply, which is kStart, not the
    // remembered place.
    EXPECT_TRUE(WaitUntil([&] { return notepad.MainWindow().ScreenRect() == kStart; }, 3s))
        << notepad.MainWindow().ScreenRect();
}

// ---- The window list's shortcut menu ------------------------------------------------------

TEST_F(ProgramRows, TheListsShortcutMenuPutsTheProgramAndThePlaceIntoTheFirstFreeRow) {
    const Notepad notepad;
    const std::wstring title = notepad.MainWindow().Title();
    Kestrafold app(StartOptions{});
    app.Control("chkMinimize").SetChecked(false);
    // Kept for two uses: a title's position here is its line in the list box, and the same lines
    // must come back unchanged after the menu command.
    const std::vector<std::wstring> lines = app.WindowList();
    const auto found = std::find(lines.begin(), lines.end(), title);
    ASSERT_NE(found, lines.end()) << Narrow(title);
    const int index = static_cast<int>(found - lines.begin());

    // Rows 1 and 2 hold rules, so row 3 is the first free one; a right click on Notepad's line.
    app.Control("txtProgram1").SetText(L"first rule");
    app.Control("txtProgram2").SetText(L"second rule");
    const Window list = app.Control("ListBox1");
    const int itemHeight = app.Scale(13);
    // The click point is worked out from the top of the list without scrolling, so the line must
    // lie wholly in view. At a scale of 1, index 2 covers 26 to 38 and is clicked at 2 * 13 + 6 =
    // 32.
    ASSERT_LT((index + 1) * itemHeight, list.ClientRect().Height()) << "the line is out of sight";
    const LPARAM at = MAKELPARAM(app.Scale(20), index * itemHeight + itemHeight / 2);
    list.Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
    list.Post(WM_RBUTTONUP, 0, at);
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(OpenMenuOf(app.Pid())); }, 5s))
        << "no shortcut menu";
    // A picture is saved only when the environment names a folder for it.
    if (const char* folder = std::getenv("KF_E2E_SCREENSHOTS"); folder && *folder) {
        Sleep(700); // drawn
        CreateDirectoryW(Widen(folder).c_str(), nullptr);
        SaveScreenshot(Widen(folder) + L"\\window-list-menu.bmp");
    }
    EXPECT_EQ(list.SelectedLine(), index) << "the right click did not select the line under it";
    // The open menu takes its keys from the message queue, so a posted C picks the entry. In the
    // key-up value the two top bits say the key was down and is now released, and the low 1 is the
    // repeat count.
    app.MainWindow().Post(WM_KEYDOWN, 'C', 0);
    app.MainWindow().Post(WM_KEYUP, 'C', 0xC0000001);

    EXPECT_TRUE(WaitUntil([&] { return app.Control("txtProgram3").Text() == L"notepad.exe"; }))
        << Narrow(app.Control("txtProgram3").Text());
    // The control names do not match what they hold: txtTop3 has the left edge, txtLeft3 the top,
    // txtBottom3 the width and txtRight3 the height, so 40, 40, 300 and 200.
    EXPECT_EQ(app.Control("txtTop3").Text(), std::to_wstring(kStart.left));
    EXPECT_EQ(app.Control("txtLeft3").Text(), std::to_wstring(kStart.top));
    EXPECT_EQ(app.Control("txtBottom3").Text(), std::to_wstring(kStart.Width()));
    EXPECT_EQ(app.Control("txtRight3").Text(), std::to_wstring(kStart.Height()));
    // Nothing else changed: the other rows, and the list's lines (titles, as before).
    EXPECT_EQ(app.Control("txtProgram1").Text(), L"first rule");
    EXPECT_EQ(app.Control("txtProgram2").Text(), L"second rule");
    EXPECT_EQ(app.Control("txtProgram4").Text(), L"");
    EXPECT_EQ(app.WindowList(), lines);

    // The rule made so places Notepad by its program.
    notepad.MoveTo(kOtherRect);
    app.Control("chkMax3").SetChecked(false);
    app.Control("btnKestrafold").Post(BM_CLICK);
    std::optional<MessageBoxInfo> box = app.WaitForMessageBox();
    ASSERT_TRUE(box) << "no closing message";
    DismissMessageBox(*box);
    EXPECT_EQ(notepad.MainWindow().ScreenRect(), kStart);

    // "<===" still copies the title, into its own row.
    list.SelectLine(index);
    // This fills row 5, which is why the loop below leaves it out: rows 1, 2, 3 and 5 are already
    // taken, and 4, 6, 7 and 8 complete the eight.
    app.Control("btnCopy5").Post(BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return app.Control("txtProgram5").Text() == title; }))
        << Narrow(app.Control("txtProgram5").Text());

    // With every row holding a rule, none is written over: an error box says what to do.
    for (const char* row : {"txtProgram4", "txtProgram6", "txtProgram7", "txtProgram8"})
        app.Control(row).SetText(L"taken");
    // The same point still hits Notepad's line, as the list has not changed since it was worked
    // out.
    list.Post(WM_RBUTTONDOWN, MK_RBUTTON, at);
    list.Post(WM_RBUTTONUP, 0, at);
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(OpenMenuOf(app.Pid())); }, 5s));
    app.MainWindow().Post(WM_KEYDOWN, 'C', 0);
    app.MainWindow().Post(WM_KEYUP, 'C', 0xC0000001);
    box = app.WaitForMessageBox();
    ASSERT_TRUE(box) << "no error box";
    EXPECT_EQ(box->icon, MessageBoxIcon::Stop);
    EXPECT_NE(box->text.find(L"Every row holds a rule"), std::wstring::npos) << Narrow(box->text);
    DismissMessageBox(*box);
    EXPECT_EQ(app.Control("txtProgram4").Text(), L"taken");
    EXPECT_EQ(app.Control("txtProgram8").Text(), L"taken");
}

} // namespace
} // namespace kfe2e
