// Knowing before and undoing after: `/apply /whatif` changes nothing and says what a run would
// do; `/undo` puts back the windows of the last run (`/apply` or the button); Kestrafold.com
// passes the report and the exit code on to a console.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

namespace kfe2e {
namespace {

// Drives the built programs from outside: opens real windows in helper processes, stores rules in
// the registry, runs a switch or the watcher, then compares report lines, exit codes and window
// rectangles with what is expected. The tests build on one fixture that clears the settings around
// each of them. The undo record in the registry links the steps: a run, the button or the watcher
// writes it, and a later `/undo` or the watcher's menu uses it up. So the order inside a test
// matters: store the rows, place, wait for the move, then undo.
const std::wstring kRoot = Kestrafold::kSettingsRoot;
const std::wstring kUndoKey = L"Software\\Quorvell\\KestrafoldUndo";

// How a window stands, as far as a run could change it.
struct Standing {
    // The defaulted comparison covers every field, so a field added here becomes part of every
    // before-and-after check without further work.
    Rect rect;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    // Windows gives this rectangle in workspace coordinates, which can differ from screen
    // coordinates by the taskbar's share. It is fit for comparing with an earlier `restored`, not
    // with `rect`.
    Rect restored; // the rectangle it is restored to (WINDOWPLACEMENT)
    friend bool operator==(const Standing&, const Standing&) = default;
};

// GoogleTest prints both sides of a failed comparison through this operator; without it a failure
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Standing& standing) {
    return out << standing.rect << (standing.visible ? " visible" : " hidden")
               << (standing.minimized ? " minimized" : "")
               << (standing.maximized ? " maximized" : "") << ", restored " << standing.restored;
}

Standing StandingOf(const Window& window) {
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the size to be filled in before the call.
    placement.length = sizeof placement;
    GetWindowPlacement(window.Handle(), &placement);
    const RECT& normal = placement.rcNormalPosition;
    return {window.ScreenRect(),
            window.Visible(),
            window.Minimized(),
            window.Maximized(),
            {normal.left, normal.top, normal.right, normal.bottom}};
}

// The given windows in z-order (top first).
std::vector<Window> ZOrderOf(const std::vector<Window>& windows) {
    // The order comes from the outer loop over the desktop, the argument only filters. A given
    // window that is no longer on the desktop is left out, so the result can be shorter than the
    // argument.
    std::vector<Window> order;
    for (const Window& window : TopLevelWindows())
        if (std::find(windows.begin(), windows.end(), window) != windows.end())
            order.push_back(window);
    return order;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's target windows.
// The aliases further down reuse this class under suite names of their own.
class WhatIfAndUndo : public testing::Test {
protected:
    // Deleted before the test as well as after it, because a run that was broken off never reached
    // TearDown.
    void SetUp() override { registry::DeleteTree(kRoot); }
    void TearDown() override { registry::DeleteTree(kRoot); }
    TargetProcess target;
};

// ---- /apply /whatif --------------------------------------------------------------------------

using WhatIf = WhatIfAndUndo;

TEST_F(WhatIf, MovesNothingAndSaysWhatARunWouldDoToEachWindow) {
    // Used by several rows: one window already stands here, one is minimized with this as its
    // opening rectangle, and others would have to move here.
    const Rect wanted = Rect::FromSize(210, 160, 320, 240);
    const Window move = target.Open(L"Whatif move target", Rect::FromSize(40, 40, 300, 200));
    const Window inPlace = target.Open(L"Whatif in place target", wanted);
    const Window maximize =
        target.Open(L"Whatif maximize target", Rect::FromSize(60, 60, 300, 200));
    const Window stubborn = target.Open(L"Whatif stubborn target", Rect::FromSize(80, 80, 300, 200),
                                        TargetState::Stubborn);
    const Window minimized =
        target.Open(L"Whatif minimized target", wanted, TargetState::Minimized);
    // Hanging stops a whole process, so this window needs its own; in `target` it would make the
    // other five unresponsive too.
    TargetProcess hungProcess;
    const Window hung = hungProcess.Open(L"Whatif hung target", Rect::FromSize(100, 100, 300, 200));
    hungProcess.Hang();
    StoreRow(1, Placing(L"whatif move", wanted));
    StoreRow(2, Placing(L"whatif in place", wanted));
    StoreRow(3, Placing(L"whatif maximize", Rect::FromSize(10, 20, 500, 400)), true);
    StoreRow(4, Placing(L"whatif stubborn", wanted));
    // The minimized window was opened with the wanted rectangle, yet the report must count it as
    // one to be placed, not as already in place.
    StoreRow(5, Placing(L"whatif minimized", wanted));
    StoreRow(6, Placing(L"whatif hung", wanted));
    // The trailing space in `12 ` makes the number invalid. The row is skipped and takes no part
    // in the contest for the move target, which is why row 1 is reported as overridden by row 8
    // and not by row 7.
    StoreRow(7, {L"whatif move", L"12 ", L"0", L"500", L"500"});
    // The later valid row wins even though its place is off every monitor: the window is then not
    // placed at all, and row 1 does not step in again.
    StoreRow(8, Placing(L"whatif move", Rect::FromSize(5000, 5000, 300, 200)));
    const std::vector<Window> windows{move, inPlace, maximize, stubborn, minimized, hung};
    // Taken after all windows are open and all rows stored, right before the run, so that a
    // difference can come only from the run.
    std::vector<Standing> before;
    for (const Window& window : windows)
        before.push_back(StandingOf(window));
    const std::vector<Window> zOrder = ZOrderOf(windows);
    const Window foreground = ForegroundWindow();

    const SwitchRun run = RunWithSwitch(L"/apply /whatif");
    // Two windows would not be placed, which alone gives 1, but the skipped row raises the code to
    // 2.
    EXPECT_EQ(run.exitCode, 2u) << Shown(run.lines);
    EXPECT_FALSE(run.showedAWindow);
    // The totals add up to six windows: three to place (maximize, stubborn, minimized), one in
    // place, two not to be placed (move, hung). The stubborn window counts among the three, since
    // its refusal shows only when it is really moved.
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{
                  L"Row 1, \"Whatif move target\": overridden by row 8.",
                  L"Row 2, \"Whatif in place target\": already in place.",
                  L"Row 3, \"Whatif maximize target\": would be maximized (placed at 10, 20, 500 x "
                  L"400 first).",
                  L"Row 4, \"Whatif stubborn target\": would be placed at 210, 160, 320 x 240.",
                  L"Row 5, \"Whatif minimized target\": would be placed at 210, 160, 320 x 240.",
                  L"Row 6, \"Whatif hung target\": would not be placed: not responding.",
                  L"Row 7 skipped: '12 ' is not a valid integer value.",
                  L"Row 8, \"Whatif move target\": would not be placed: its place is on no "
                  L"monitor now.",
                  L"Would place 3 of 6 windows; already in place: \"Whatif in place target\"; "
                  L"would not place: \"Whatif move target\" (its place is on no monitor now), "
                  L"\"Whatif hung target\" (not responding)."}));

    // Anything the run changed would have been taken in by now: the windows answer at once.
    for (const Window& window : {move, inPlace, maximize, stubborn, minimized})
        window.Send(WM_NULL);
    // Includes the hung window, which is absent from the loop above because it cannot answer a
    // message.
    for (std::size_t index = 0; index < windows.size(); ++index)
        EXPECT_EQ(StandingOf(windows[index]), before[index]) << windows[index].Title();
    EXPECT_EQ(ZOrderOf(windows), zOrder) << "the z-order changed";
    EXPECT_EQ(ForegroundWindow(), foreground);
    EXPECT_FALSE(registry::KeyExists(kUndoKey)) << "a run that changed nothing was recorded";

    // Code 3 stands for arguments that were not understood, the same as for an unknown switch.
    EXPECT_EQ(RunWithSwitch(L"/whatif").exitCode, 3u) << "/whatif goes with /apply";
}

// ---- /undo -----------------------------------------------------------------------------------

class Undo : public WhatIfAndUndo {
protected:
    // Opens a window at `start` and waits until the running watcher has placed it at `wanted`
    // and kept the record of that turn, which it does once the turn is over, a few milliseconds
    // after the window has moved.
    Window OpenPlacedByWatcher(const std::wstring& title, const Rect& start, const Rect& wanted,
                               TargetState state = TargetState::Normal) {
        // With the old record gone, finding the key later proves that this placement was recorded.
        // The caller must have stored the row and started the watcher before.
        registry::DeleteTree(kUndoKey);
        const Window window = target.Open(title, start, state);
        // `start` must differ from `wanted`, or this wait would end before the watcher has done
        // anything.
        if (!WaitUntil([&] { return window.ScreenRect() == wanted; }, 5s))
            throw HarnessError("the watcher did not place the window");
        // Throws instead of asserting, because GoogleTest's fatal assertions can be used only in
        // functions that return void.
        if (!WaitUntil([&] { return registry::KeyExists(kUndoKey); }, 5s))
            throw HarnessError("the watcher kept no record of its placement");
        return window;
    }
};

TEST_F(Undo, PutsBackEveryWindowOfTheLastApplyThatIsStillThereThenHasNothingToUndo) {
    const Window maximized = target.Open(L"Undo a maximized target",
                                         Rect::FromSize(120, 90, 400, 300), TargetState::Maximized);
    const Window minimized = target.Open(
        L"Undo b minimized target", Rect::FromSize(140, 110, 350, 250), TargetState::Minimized);
    const Window closed = target.Open(L"Undo c closed target", Rect::FromSize(60, 70, 300, 200));
    // The whole standing is kept, not just the rectangle: undo has to bring back the maximized or
    // minimized state and the rectangle behind it.
    const Standing maximizedBefore = StandingOf(maximized);
    const Standing minimizedBefore = StandingOf(minimized);
    // If the windows had opened as normal ones, the test would pass without proving that these
    // states come back.
    ASSERT_TRUE(maximizedBefore.maximized && minimizedBefore.minimized);
    const Rect wanted = Rect::FromSize(500, 300, 320, 240);
    // One row matches all three titles, so a single run puts three windows into the record.
    StoreRow(1, Placing(L"undo ", wanted));

    const SwitchRun apply = RunWithSwitch(L"/apply");
    ASSERT_EQ(apply.exitCode, 0u) << Shown(apply.lines);
    for (const Window& window : {maximized, minimized, closed})
        ASSERT_TRUE(WaitUntil([&] { return window.ScreenRect() == wanted; }, 2s)) << window;
    // Closed after the run and before the undo, so the record names a window that no longer
    // exists.
    target.Close(closed);

    const SwitchRun undo = RunWithSwitch(L"/undo");
    // The missing window alone makes this 1, although both windows still there are put back.
    EXPECT_EQ(undo.exitCode, 1u) << Shown(undo.lines);
    EXPECT_EQ(undo.lines,
              (std::vector<std::wstring>{
                  L"\"Undo a maximized target\": put back.",
                  L"\"Undo b minimized target\": put back.", L"\"Undo c closed target\": gone.",
                  L"Put back 2 of 3 windows; not put back: \"Undo c closed target\" (gone)."}));
    EXPECT_TRUE(WaitUntil([&] { return StandingOf(maximized) == maximizedBefore; }, 2s))
        << StandingOf(maximized) << " instead of " << maximizedBefore;
    EXPECT_TRUE(WaitUntil([&] { return StandingOf(minimized) == minimizedBefore; }, 2s))
        << StandingOf(minimized) << " instead of " << minimizedBefore;

    // The closed window was dropped from the record and not kept for another try, so nothing is
    // left. The capitals also check that the switch ignores case.
    const SwitchRun again = RunWithSwitch(L"/UNDO");
    EXPECT_EQ(again.exitCode, 0u);
    EXPECT_EQ(again.lines,
              std::vector<std::wstring>{
                  L"Nothing to undo: no run has placed a window since the last undo."});
    EXPECT_EQ(StandingOf(maximized), maximizedBefore) << "the second undo moved a window";
}

// A run whose only call went to a window that refuses every move changed nothing: it keeps the
// record of the run before, so /undo still puts that run's window back. So for either run.
TEST_F(Undo, ARunThatChangedNoWindowKeepsTheRecordOfTheRunBefore) {
    const Rect wanted = Rect::FromSize(500, 300, 320, 240);
    for (const wchar_t* second : {L"/apply", L"/apply /quiet"}) {
        SCOPED_TRACE(testing::Message() << "second run " << second);
        // Keeps the second round from passing on a record left by the first.
        registry::DeleteTree(kUndoKey);
        const Rect start = Rect::FromSize(60, 70, 300, 200);
        const Window first = target.Open(L"Undo kept first target", start);
        const Window stubborn = target.Open(
            L"Undo kept stubborn target", Rect::FromSize(80, 90, 300, 200), TargetState::Stubborn);
        StoreRow(1, Placing(L"undo kept first", wanted));
        const SwitchRun apply = RunWithSwitch(L"/apply");
        ASSERT_EQ(apply.exitCode, 0u) << Shown(apply.lines);
        ASSERT_TRUE(WaitUntil([&] { return first.ScreenRect() == wanted; }, 2s)) << first;

        // Overwrites row 1, so the second run no longer has a rule for the first window and deals
        // with the stubborn one alone.
        StoreRow(1, Placing(L"undo kept stubborn", wanted));
        const SwitchRun refused = RunWithSwitch(second);
        // A refused move is reported as 1 with either form of the second run.
        EXPECT_EQ(refused.exitCode, 1u) << Shown(refused.lines);
        EXPECT_EQ(stubborn.ScreenRect(), Rect::FromSize(80, 90, 300, 200));

        const SwitchRun undo = RunWithSwitch(L"/undo");
        EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
        // The stubborn window must not appear here: the record still holds just the first run's
        // window.
        EXPECT_EQ(undo.lines, (std::vector<std::wstring>{L"\"Undo kept first target\": put back.",
                                                         L"Put back 1 window."}));
        EXPECT_TRUE(WaitUntil([&] { return first.ScreenRect() == start; }, 2s)) << first;
        // The next round opens windows with the same titles. Were these left open, its row would
        // match two windows and the expected counts would be wrong.
        target.Close(first);
        target.Close(stubborn);
    }
}

// Put back means standing there: a window its program moves away again at once is reported as
// not put back, stays in the record, and the next /undo tries it again.
TEST_F(Undo, AWindowItsProgramMovesAwayAgainIsNotPutBackAndIsTriedAgain) {
    const Rect start = Rect::FromSize(70, 80, 300, 200);
    const Window window =
        target.Open(L"Undo restless target", start, TargetState::MovesBackWhenTold);
    const Rect wanted = Rect::FromSize(400, 250, 330, 220);
    StoreRow(1, Placing(L"undo restless", wanted));
    ASSERT_EQ(RunWithSwitch(L"/apply").exitCode, 0u);
    ASSERT_TRUE(WaitUntil([&] { return window.ScreenRect() == wanted; }, 2s));
    // Armed only after `/apply` has succeeded, or the program would spoil that placement instead.
    // The count of 1 covers just the first undo: the window goes from 400, 250 to 70, 80 and
    // straight back, and the second undo meets no resistance.
    target.MoveBackAtOnce(window, 1);

    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 1u) << Shown(undo.lines);
    EXPECT_EQ(undo.lines, (std::vector<std::wstring>{
                              L"\"Undo restless target\": did not take its place.",
                              L"Still in the record for another /undo: \"Undo restless target\".",
                              L"Put back 0 of 1 window; not put back: \"Undo restless target\" "
                              L"(did not take its place)."}));
    EXPECT_EQ(window.ScreenRect(), wanted);
    // The key must outlive a failed undo; it goes away below, once the last window in it has been
    // put back.
    EXPECT_TRUE(registry::KeyExists(kUndoKey)) << "the window was dropped from the record";

    const SwitchRun again = RunWithSwitch(L"/undo");
    EXPECT_EQ(again.exitCode, 0u) << Shown(again.lines);
    EXPECT_EQ(again.lines, (std::vector<std::wstring>{L"\"Undo restless target\": put back.",
                                                      L"Put back 1 window."}));
    EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == start; }, 2s)) << window.ScreenRect();
    EXPECT_FALSE(registry::KeyExists(kUndoKey));
}

// Ctrl+C in Kestrafold.com ends Kestrafold.exe at once, as here: the windows it had changed by
// then are in the record already.
TEST_F(Undo, ARunEndedHalfWayCanStillBeUndone) {
    const Rect start = Rect::FromSize(60, 70, 300, 200);
    const Window first = target.Open(L"Undo cut a target", start);
    // Takes the run half a second: it never takes its place.
    target.Open(L"Undo cut b target", Rect::FromSize(80, 90, 300, 200), TargetState::Stubborn);
    const Rect wanted = Rect::FromSize(410, 260, 330, 220);
    StoreRow(1, Placing(L"undo cut", wanted));
    // Whatever the undo finds afterwards must have been written by the run that is cut off.
    registry::DeleteTree(kUndoKey);

    // RunWithSwitch reports an exit code and so lasts until the program has ended; here the run
    // has to be stopped while it is still working.
    Process run;
    run.Start(Settings().kestrafoldPath, L"/apply");
    // The moment the first window has moved is the earliest point at which the run can be cut, and
    // its record entry must exist by then. An entry written only at the end of the run would fail
    // this test.
    ASSERT_TRUE(WaitUntil([&] { return first.ScreenRect() == wanted; }, 5s));
    run.Terminate();
    // The undo must not start while the ended process may still be there.
    ASSERT_TRUE(run.WaitForExit(5s));

    const SwitchRun undo = RunWithSwitch(L"/undo");
    // Fatal, because `front()` on an empty vector is undefined.
    ASSERT_FALSE(undo.lines.empty());
    // Only the first line is fixed. What the report says about the stubborn window, and so the
    // exit code, is left open.
    EXPECT_EQ(undo.lines.front(), L"\"Undo cut a target\": put back.") << Shown(undo.lines);
    EXPECT_TRUE(WaitUntil([&] { return first.ScreenRect() == start; }, 2s)) << first.ScreenRect();
}

TEST_F(Undo, PutsBackWhatTheButtonsRunMoved) {
    Kestrafold kf(StartOptions{});
    const Rect where = Rect::FromSize(70, 80, 300, 200);
    const Window window = target.Open(L"Undo button target", where);
    const Rect wanted = Rect::FromSize(400, 250, 330, 220);
    kf.RefreshWindowList();
    kf.Control("txtProgram1").SetText(L"undo button");
    // The box names do not match what they take: txtTop1 gets the left edge (400), txtLeft1 the
    // top edge (250), txtBottom1 the width (330) and txtRight1 the height (220). The check of the
    // window's rectangle below depends on this mapping.
    kf.Control("txtTop1").SetText(std::to_wstring(wanted.left));
    kf.Control("txtLeft1").SetText(std::to_wstring(wanted.top));
    kf.Control("txtBottom1").SetText(std::to_wstring(wanted.Width()));
    kf.Control("txtRight1").SetText(std::to_wstring(wanted.Height()));
    kf.Control("chkMax1").SetChecked(false);
    kf.Control("chkMinimize").SetChecked(false);
    // Posted, so the test carries on while the program sits in its closing message box.
    kf.Control("btnKestrafold").PostClick();
    std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
    // Fatal, because the box is dereferenced below.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(window.ScreenRect(), wanted);

    // The record is there as soon as the windows are placed, while the closing message is up.
    const SwitchRun undo = RunWithSwitch(L"/undo");
    DismissMessageBox(*box);
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_EQ(undo.lines, (std::vector<std::wstring>{L"\"Undo button target\": put back.",
                                                     L"Put back 1 window."}));
    EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == where; }, 2s)) << window.ScreenRect();
}

TEST_F(Undo, ARecordThatCannotBeUsedIsReportedAndNothingMoves) {
    const Window window = target.Open(L"Undo damaged target", Rect::FromSize(70, 80, 300, 200));
    const Rect wanted = Rect::FromSize(400, 250, 330, 220);
    StoreRow(1, Placing(L"undo damaged", wanted));
    struct Damage {
        const char* name;
        std::function<void()> make;
        std::wstring line;
    };
    // The first case has the right value type but text that is not accepted; the second has a
    // value of the wrong type. Each must give its own reason in the report.
    const Damage damages[] = {
        {"not a record",
         [] { registry::WriteText(kUndoKey, L"Last run", L"Kestrafold undo record 9\n1\t2"); },
         L"The record of the last run cannot be used (it is not a record this version of "
         L"Kestrafold knows); no window was moved."},
        {"a number", [] { registry::WriteDword(kUndoKey, L"Last run", 7); },
         L"The record of the last run cannot be used (Invalid data type for 'Last run'); no "
         L"window was moved."},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Nothing is moved by the failed undo, so in the second round the window already stands at
        // `wanted` and the run must still end with 0, even with the damaged record of the first
        // round in place.
        ASSERT_EQ(RunWithSwitch(L"/apply").exitCode, 0u);
        ASSERT_TRUE(WaitUntil([&] { return window.ScreenRect() == wanted; }, 2s));
        damage.make();
        const SwitchRun undo = RunWithSwitch(L"/undo");
        EXPECT_EQ(undo.exitCode, 1u);
        EXPECT_EQ(undo.lines, std::vector<std::wstring>{damage.line});
        // A sent message is answered only once the window's thread gets to it, so a move made by
        // the undo would show in the rectangle read next.
        window.Send(WM_NULL);
        EXPECT_EQ(window.ScreenRect(), wanted) << "a window was moved";
    }
}

TEST_F(Undo, TheWatchersMenuPutsBackItsLastPlacement) {
    const Rect start = Rect::FromSize(40, 40, 300, 200);
    const Rect wanted = Rect::FromSize(321, 123, 456, 345);
    // Stored before the watcher starts, and the window opens after it, so the watcher meets a new
    // window with its rule in force.
    StoreRow(1, Placing(L"undo watched", wanted));
    Watcher watcher;
    watcher.Start();
    const Window window = OpenPlacedByWatcher(L"Undo watched target", start, wanted);

    // Wine lets no other process read a menu's items: the item's text, which names the windows,
    // is checked in the unit tests (UndoMenuText).
    watcher.OpenMenu();
    watcher.Choose(L'U');
    EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == start; }, 5s)) << window.ScreenRect();
    // Put back by the watcher's own menu, it is not placed again.
    watcher.WaitForRounds(8);
    EXPECT_EQ(window.ScreenRect(), start);
    // The menu and `/undo` share one record: after the menu has used it up, the command finds
    // nothing.
    EXPECT_EQ(RunWithSwitch(L"/undo").lines,
              std::vector<std::wstring>{
                  L"Nothing to undo: no run has placed a window since the last undo."});
}

// What the menu's undo could not put back stays in the record for another try.
TEST_F(Undo, TheWatchersMenuKeepsWhatItCouldNotPutBack) {
    const Rect start = Rect::FromSize(50, 60, 300, 200);
    const Rect wanted = Rect::FromSize(345, 156, 420, 300);
    StoreRow(1, Placing(L"undo menu restless", wanted));
    Watcher watcher;
    watcher.Start();
    const Window window = OpenPlacedByWatcher(L"Undo menu restless target", start, wanted,
                                              TargetState::MovesBackWhenTold);
    // Must follow the watcher's placement, so that the one move back is spent on the menu's undo.
    target.MoveBackAtOnce(window, 1);

    watcher.OpenMenu();
    watcher.Choose(L'U');
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The rectangle cannot show that the undo took place, since the window ends where it
            // began. The target's log can: here the awaited entry is `self moved 345,156,765,456`,
            // right and bottom being 345 + 420 and 156 + 300.
            const std::vector<std::string> log = target.Log(window);
            return std::find(log.begin(), log.end(),
                             "self moved " + std::to_string(wanted.left) + "," +
                                 std::to_string(wanted.top) + "," + std::to_string(wanted.right) +
                                 "," + std::to_string(wanted.bottom)) != log.end();
        },
        5s))
        << "the menu's undo did not move the window";
    watcher.WaitForRounds(8); // its undo judged and its record kept by now
    EXPECT_EQ(window.ScreenRect(), wanted);

    const SwitchRun undo = RunWithSwitch(L"/undo");
    // The window's single move back is used up, so this try succeeds with the record the menu left
    // behind.
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    EXPECT_EQ(undo.lines, (std::vector<std::wstring>{L"\"Undo menu restless target\": put back.",
                                                     L"Put back 1 window."}));
    EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == start; }, 2s)) << window.ScreenRect();
}

// The watcher holds a window it has just placed for a few seconds against its program moving it
// back; a window put back by /undo in that time is not one of those.
TEST_F(Undo, AWindowTheWatcherJustPlacedStaysWhereUndoPutsItBack) {
    const Rect start = Rect::FromSize(60, 50, 300, 200);
    const Rect wanted = Rect::FromSize(333, 144, 420, 300);
    StoreRow(1, Placing(L"undo held", wanted));
    Watcher watcher;
    watcher.Start();
    const Window window = OpenPlacedByWatcher(L"Undo held target", start, wanted);

    const SwitchRun undo = RunWithSwitch(L"/undo");
    EXPECT_EQ(undo.exitCode, 0u) << Shown(undo.lines);
    // Read without waiting: by the time `/undo` has reported success the window has to stand
    // there.
    EXPECT_EQ(window.ScreenRect(), start);
    // Well inside the watcher's hold of the placement, and past it.
    watcher.WaitForRounds(8);
    EXPECT_EQ(window.ScreenRect(), start);
    // A fixed pause, because the test looks for a move that must not happen and there is no event
    // to wait for.
    Sleep(3000);
    EXPECT_EQ(window.ScreenRect(), start);
}

// ---- Kestrafold.com --------------------------------------------------------------------------

using ConsoleCompanion = WhatIfAndUndo;

TEST_F(ConsoleCompanion, PassesTheReportAndTheExitCodeOn) {
    const Window placed = target.Open(L"Companion placed target", Rect::FromSize(40, 40, 300, 200));
    // A process of its own again, so that the window to be placed keeps responding.
    TargetProcess hungProcess;
    hungProcess.Open(L"Companion hung target", Rect::FromSize(60, 60, 300, 200));
    hungProcess.Hang();
    const Rect wanted = Rect::FromSize(300, 200, 320, 240);
    struct Case {
        const char* name;
        std::function<void()> store;
        std::wstring arguments;
        DWORD exitCode;
        std::wstring line; // one of the lines written
    };
    // One case for each exit code from 0 to 3. The second row matches both windows, of which the
    // hung one cannot be placed; its switch is also written with a dash and in capitals. In the
    // last, the quotes keep `/what if` together as one argument, and it is rejected despite the
    // valid `/apply` before it.
    const Case cases[] = {
        {"placed", [&] { StoreRow(1, Placing(L"companion placed", wanted)); }, L"/apply", 0,
         L"Placed 1 window."},
        {"not placed", [&] { StoreRow(1, Placing(L"companion ", wanted)); }, L"-APPLY", 1,
         L"Placed 1 of 2 windows; not placed: \"Companion hung target\" (not responding)."},
        {"a row skipped",
         [&] {
             StoreRow(1, {L"companion placed", L"x", L"0", L"1", L"1"});
         },
         L"/apply", 2, L"Row 1 skipped: 'x' is not a valid integer value."},
        {"not understood", [] {}, L"/apply \"/what if\"", 3, L"Unknown argument: /what if"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row of the case before; the last case stores none of its own.
        registry::DeleteTree(kRoot);
        c.store();
        // The third argument runs the console program in place of the default one.
        const SwitchRun run = RunWithSwitch(c.arguments, 20s, ConsoleCompanionPath());
        EXPECT_EQ(run.exitCode, c.exitCode) << Shown(run.lines);
        // Looks for one line among those written, so the cases need not repeat the whole report.
        EXPECT_TRUE(Contains(run.lines, c.line)) << Shown(run.lines);
    }
    // Placed by the first case; the later ones, including the skipped row and the rejected
    // argument, must leave it there.
    EXPECT_EQ(placed.ScreenRect(), wanted);
}

TEST_F(ConsoleCompanion, APlainStartOpensTheRuleWindowAndReturnsAtOnce) {
    // The exit code arrives while the rule window is still to be found below, so the console
    // program does not wait for it to close.
    const SwitchRun run = RunWithSwitch(L"", 10s, ConsoleCompanionPath());
    EXPECT_EQ(run.exitCode, 0u);
    Window form;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Goes through the desktop afresh at each try, since the window may appear after the
            // console program has already returned.
            for (const Window& window : TopLevelWindows())
                if (window.ClassName() == L"TForm1" && window.Visible())
                    form = window;
            return bool(form);
        },
        10s))
        << "no rule window";
    // The expectation above does not stop the test, and without a window there is no process to
    // ask for or close.
    if (!form)
        return;
    // Read before closing, as a destroyed window can no longer name its process.
    const DWORD pid = form.ProcessId();
    form.Post(WM_CLOSE);
    // WM_CLOSE is only posted, so the test waits until the process has no top-level window left
    // and none remains for the next test to find.
    EXPECT_TRUE(WaitUntil([&] { return TopLevelWindowsOf(pid).empty(); }, 10s));
}

} // namespace
} // namespace kfe2e
