// Rule rows, the placement run and capture, against real windows that the tests open.
//
// Every test starts Kestrafold from a first start (all edit boxes empty, all check boxes
// checked), writes the rows it needs and refreshes the window list after opening its windows.

#include "rows_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

std::wstring Number(int value) {
    return std::to_wstring(value);
}

// A target window put back where a test wants it, in its normal state.
void Reset(const Window& window, const Rect& rect) {
    // A window that a case left minimized or maximized is brought to its normal state before the
    // move, because the rectangle set below is meant to be the normal one.
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    ShowWindow(window.Handle(), SW_RESTORE);
    // SWP_NOZORDER makes the null insert-after handle meaningless, so the stacking order stays as
    // it was, and SWP_NOACTIVATE leaves the focus alone.
    SetWindowPos(window.Handle(), nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Polls for up to 2 s, because the window belongs to another process and may take its new place a
// little after the run. Gives false when the time is up, so callers print the actual rectangle
// with their expectation.
bool EndsAt(const Window& window, const Rect& rect) {
    return WaitUntil([&] { return window.ScreenRect() == rect; }, 2s);
}

// Adds to the row helpers a placement run and windows to place. The base SetUp has already started
// the program and unchecked chkMinimize, so the main window stays up after a run unless a test
// checks that box itself. As a member of the derived class, `target` is destroyed before `kf`.
class RulesFixture : public RowsFixture {
protected:
    bool MaxChecked(int row) const { return Control(RowControl("chkMax", row)).Checked(); }

    // Clicks the main button and dismisses the box that the run ends with (the closing message
    // or an error box). Waits until the click handler has returned.
    std::optional<MessageBoxInfo> Run() const {
        // The click is posted, not waited for: the handler stays inside the modal box until this
        // same thread dismisses it below, so waiting for the handler here would never end.
        Control("btnKestrafold").PostClick();
        std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
        if (box) {
            DismissMessageBox(*box);
            // The modal box keeps the main window disabled, so an enabled main window is the sign
            // that the box is gone and the controls can be used again.
            WaitUntil([&] { return kf.MainWindow().Enabled(); });
        }
        return box;
    }

    // A run that must end with the closing message; its first line is handed back.
    std::wstring RunToTheEnd() const {
        // Uses EXPECT throughout, since ASSERT cannot be used in a function that returns a value.
        // Without a box the result is an empty string; after an error box the expectation fails
        // and the text's first line still comes back.
        std::optional<MessageBoxInfo> box = Run();
        EXPECT_TRUE(box.has_value()) << "the run showed no box";
        if (!box)
            return {};
        EXPECT_TRUE(IsClosingMessage(box->text))
            << "the run did not end with the closing message: " << Narrow(box->text);
        return FirstLineOf(box->text);
    }

    TargetProcess target;
};

// ---- Placement -------------------------------------------------------------------------------

class Placement : public RulesFixture {};

// Each row's text occurs in one of the two titles only, so the plain window shows placing alone
// and the other shows placing followed by maximizing.
TEST_F(Placement, PlacesTheOuterRectangleExactlyAndMaximizesByTheFlag) {
    const Window plain = target.Open(L"Plain placement target", Rect::FromSize(40, 40, 300, 200));
    const Window maximized =
        target.Open(L"Maximize placement target", Rect::FromSize(60, 60, 300, 200));
    kf.RefreshWindowList();
    const Rect wanted = Rect::FromSize(123, 87, 456, 321);
    SetRow(1, Placing(L"plain placement", wanted));
    SetRow(2, Placing(L"maximize placement", Rect::FromSize(10, 20, 500, 400)), true);
    RunToTheEnd();

    EXPECT_TRUE(EndsAt(plain, wanted)) << plain.ScreenRect();
    EXPECT_FALSE(plain.Maximized());
    EXPECT_TRUE(maximized.Maximized());
    // Maximized where the row placed it: restoring it gives the row's rectangle back.
    ShowWindow(maximized.Handle(), SW_RESTORE);
    EXPECT_TRUE(EndsAt(maximized, Rect::FromSize(10, 20, 500, 400))) << maximized.ScreenRect();
}

// Both rows match the one window and run in row order. Row 1 places it at 0, 0 and maximizes it;
// row 2, with its flag off, must still end with a normal window at 210, 110, 380 x 260, so the
// last matching row wins.
TEST_F(Placement, ALaterRowActsAgainAndTakesAnEarlierMaximizeBack) {
    const Window window = target.Open(L"Override target", Rect::FromSize(50, 50, 300, 200));
    kf.RefreshWindowList();
    const Rect second = Rect::FromSize(210, 110, 380, 260);
    SetRow(1, Placing(L"override", Rect::FromSize(0, 0, 640, 480)), true);
    SetRow(2, Placing(L"Override Target", second), false);
    RunToTheEnd();

    EXPECT_FALSE(window.Maximized());
    EXPECT_TRUE(EndsAt(window, second)) << window.ScreenRect();
}

// Matching asks whether the folded row text occurs anywhere in the folded title: "NotePad" becomes
// "notepad", which is in "untitled - notepad" but not in "notes". Folding touches A to Z alone, so
// accented letters must agree exactly.
TEST_F(Placement, MatchesByContainedTextFoldingOnlyAToZ) {
    const Rect start = Rect::FromSize(30, 30, 300, 200);
    const Window notepad = target.Open(L"Untitled - Notepad", start);
    const Window notes = target.Open(L"Notes", start);
    const Window cafe = target.Open(L"Café crème", start);
    kf.RefreshWindowList();
    const Rect byNotepad = Rect::FromSize(100, 100, 350, 250);
    const Rect byCafe = Rect::FromSize(200, 150, 330, 220);
    SetRow(1, Placing(L"NotePad", byNotepad));
    // "É" is no letter A to Z: it stays capital and does not meet the "é" of the title.
    SetRow(2, Placing(L"CAFÉ", byCafe));
    RunToTheEnd();

    EXPECT_TRUE(EndsAt(notepad, byNotepad)) << notepad.ScreenRect();
    EXPECT_EQ(notes.ScreenRect(), start) << "\"NotePad\" matched \"Notes\"";
    EXPECT_EQ(cafe.ScreenRect(), start) << "\"CAFÉ\" matched \"Café crème\"";

    // The same title with a small "é" and capital A to Z does match.
    SetRow(2, Placing(L"CAFé CR", byCafe));
    RunToTheEnd();
    EXPECT_TRUE(EndsAt(cafe, byCafe)) << cafe.ScreenRect();
}

// The window starts minimized and the maximize flag is on in rows 1 to 5, so a row that acted on
// it in spite of its empty box would show, be it by restoring, moving or maximizing.
TEST_F(Placement, ARowWithAnEmptyTextLeavesAMinimizedWindowAlone) {
    const Window window =
        target.Open(L"Empty text target", Rect::FromSize(70, 70, 300, 200), TargetState::Minimized);
    kf.RefreshWindowList();
    ASSERT_TRUE(window.Minimized());
    const RowTexts full = Placing(L"empty text target", Rect::FromSize(5, 5, 320, 240));
    // Rows 1 to 5: each with one of its five boxes empty.
    for (int row = 1; row <= 5; ++row) {
        RowTexts texts = full;
        std::array<std::wstring*, 5> boxes = {&texts.title, &texts.first, &texts.second,
                                              &texts.third, &texts.fourth};
        // Row 1 loses its title, row 2 its X, and so on to row 5, which loses its height; the
        // other four texts stay usable.
        boxes[static_cast<std::size_t>(row - 1)]->clear();
        SetRow(row, texts, true);
    }
    // An empty title matches nothing, so its bad numbers are never converted.
    SetRow(6, {L"", L"bad", L"bad", L"bad", L"bad"});
    // This also checks row 6: had its "bad" texts been converted, the run would have ended with
    // the error box and not with the closing message.
    RunToTheEnd();

    EXPECT_TRUE(window.Minimized());
    // Still being minimized does not prove that the normal rectangle was left alone, so the window
    // is restored and must come back at 70, 70 and not at the rows' 5, 5.
    ShowWindow(window.Handle(), SW_RESTORE);
    EXPECT_TRUE(EndsAt(window, Rect::FromSize(70, 70, 300, 200))) << window.ScreenRect();
}

TEST_F(Placement, AHiddenMatchingWindowIsShownAndPlaced) {
    const Window window =
        target.Open(L"Hidden target", Rect::FromSize(80, 80, 300, 200), TargetState::Hidden);
    kf.RefreshWindowList();
    // Makes sure the window really starts hidden; otherwise the visibility check after the run
    // would prove nothing.
    ASSERT_FALSE(window.Visible());
    const Rect wanted = Rect::FromSize(150, 160, 410, 270);
    SetRow(1, Placing(L"hidden target", wanted));
    RunToTheEnd();

    EXPECT_TRUE(window.Visible());
    EXPECT_TRUE(EndsAt(window, wanted)) << window.ScreenRect();
}

// Both titles match the row, yet a single window may move. Which twin that is depends on the
// system's lookup by title, so the test asks the system instead of assuming the first or the last
// one opened.
TEST_F(Placement, OfTwoWindowsWithOneTitleOnlyTheOneLookedUpIsPlaced) {
    const Rect firstStart = Rect::FromSize(20, 20, 300, 200);
    const Rect secondStart = Rect::FromSize(400, 300, 300, 200);
    const Window first = target.Open(L"Twin title", firstStart);
    const Window second = target.Open(L"Twin title", secondStart);
    kf.RefreshWindowList();
    // The program looks the folded line up the same way.
    const Window lookedUp(FindWindowW(nullptr, L"twin title"));
    ASSERT_TRUE(lookedUp == first || lookedUp == second);
    const Window other = lookedUp == first ? second : first;
    const Rect otherStart = other == first ? firstStart : secondStart;
    const Rect wanted = Rect::FromSize(600, 100, 350, 260);
    SetRow(1, Placing(L"twin", wanted));
    RunToTheEnd();

    EXPECT_TRUE(EndsAt(lookedUp, wanted)) << lookedUp.ScreenRect();
    EXPECT_EQ(other.ScreenRect(), otherStart);
}

// ---- Number texts and the error box
// ---------------------------------------------------------------

struct NumberCase {
    // The text goes into the row's first box, the X position; `valid` chooses between the closing
    // message and the error box.
    std::wstring text;
    bool valid;
    // Where the window's left edge ends; none where the value is too far out to place a window.
    std::optional<int> left;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& number) {
    return out << "\"" << Narrow(number.text) << "\"";
}

// Accepted are leading spaces, one sign, then decimal digits or hexadecimal ones after $, x or 0x
// in either case. Spaces behind the number, a leading tab, and a space or second sign after the
// sign are refused.
TEST_F(Placement, NumberTextsGiveTheirValueOrTheErrorBox) {
    // The range is that of a 32-bit signed integer. Decimal texts stop at 2147483647 and
    // -2147483648, while hexadecimal ones may fill all 32 bits and wrap: $FFFFFFFF gives -1 and
    // $80000000 gives the smallest value. $100000000 needs a 33rd bit and is refused. A sign
    // applies after the conversion, so -$1F is -31.
    const std::vector<NumberCase> cases = {
        {L"12", true, 12},
        {L" 12", true, 12},
        {L"   12", true, 12},
        {L"+12", true, 12},
        {L"-12", true, -12},
        {L"007", true, 7},
        {L"0", true, 0},
        {L"$1F", true, 31},
        {L"x1F", true, 31},
        {L"X1f", true, 31},
        {L"0x1F", true, 31},
        {L"0X1f", true, 31},
        {L"-$1F", true, -31},
        {L"$FFFFFFFF", true, -1},
        {L"$0000001F", true, 31},
        {L"2147483647", true, std::nullopt},
        {L"-2147483648", true, std::nullopt},
        {L"$80000000", true, std::nullopt},
        {L"12 ", false, std::nullopt},
        {L"\t12", false, std::nullopt},
        {L"   ", false, std::nullopt},
        {L"1.5", false, std::nullopt},
        {L"1e3", false, std::nullopt},
        {L"1,000", false, std::nullopt},
        {L"- 5", false, std::nullopt},
        {L"--5", false, std::nullopt},
        {L"+-5", false, std::nullopt},
        {L"0x", false, std::nullopt},
        {L"$", false, std::nullopt},
        {L"-", false, std::nullopt},
        {L"$G1", false, std::nullopt},
        {L"2147483648", false, std::nullopt},
        {L"-2147483649", false, std::nullopt},
        {L"$100000000", false, std::nullopt},
        {L"\xFF11\xFF12", false, std::nullopt}, // fullwidth digits
        {L"abc", false, std::nullopt},
    };
    const Rect home = Rect::FromSize(90, 90, 300, 200);
    const Window window = target.Open(L"Number text target", home);
    kf.RefreshWindowList();

    for (const NumberCase& number : cases) {
        SCOPED_TRACE(testing::Message() << "number text " << number);
        // Minimized first, so that the show-normal step before the conversion is visible.
        Reset(window, home);
        ShowWindow(window.Handle(), SW_MINIMIZE);
        ASSERT_TRUE(WaitUntil([&] { return window.Minimized(); }, 2s));
        // Only X varies; the other three numbers are valid, so an error box can come from the
        // tested text alone. For "$1F" the window must end at 31, 40 with a size of 310 x 210.
        SetRow(1, {L"number text target", number.text, L"40", L"310", L"210"});

        std::optional<MessageBoxInfo> box = Run();
        ASSERT_TRUE(box.has_value()) << "the run showed no box";
        if (number.valid) {
            EXPECT_TRUE(IsClosingMessage(box->text)) << Narrow(box->text);
            EXPECT_FALSE(window.Minimized());
            if (number.left) {
                EXPECT_EQ(window.ScreenRect(), Rect::FromSize(*number.left, 40, 310, 210));
            }
        } else {
            // The message quotes the text exactly as typed, with its spaces: "12 " is reported as
            // '12 '.
            EXPECT_EQ(box->text, L"'" + number.text + L"' is not a valid integer value.");
            EXPECT_EQ(box->caption, L"Kestrafold");
            EXPECT_EQ(box->icon, MessageBoxIcon::Stop);
            EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
            // Shown normal before the conversion failed, but neither moved nor sized.
            EXPECT_FALSE(window.Minimized());
            EXPECT_TRUE(window.Visible());
            EXPECT_EQ(window.ScreenRect(), home);
        }
        // Neither kind of box is followed by another one.
        EXPECT_TRUE(kf.NoMessageBoxFor(150ms));
    }
}

// The run converts height, width, Y and X in that order and stops at the first bad text. Each case
// below makes one more of the later-converted boxes decide: with X and height both bad, "bad4" is
// named; once height and width are good, "bad2" is.
TEST_F(Placement, TheFirstConvertedBadTextIsNamedFourthThirdSecondFirst) {
    struct Case {
        RowTexts numbers; // title unused
        std::wstring named;
    };
    const std::vector<Case> cases = {
        {{L"", L"bad1", L"bad2", L"bad3", L"bad4"}, L"bad4"},
        {{L"", L"bad1", L"20", L"300", L"bad4"}, L"bad4"},
        {{L"", L"bad1", L"bad2", L"bad3", L"200"}, L"bad3"},
        {{L"", L"bad1", L"bad2", L"300", L"200"}, L"bad2"},
        {{L"", L"bad1", L"20", L"300", L"200"}, L"bad1"},
    };
    // Only the title matters here. Each case ends in the error box, so the window's rectangle is
    // not looked at.
    target.Open(L"Conversion order target", Rect::FromSize(90, 90, 300, 200));
    kf.RefreshWindowList();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numbers);
        RowTexts row = c.numbers;
        row.title = L"conversion order";
        SetRow(1, row);
        std::optional<MessageBoxInfo> box = Run();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, L"'" + c.named + L"' is not a valid integer value.");
    }
}

// Row 1 is good, row 2 fails on its height "12 " and row 3 is good again. What row 1 did must
// stay, row 2 must have shown its window without moving it, and row 3 must not run at all.
TEST_F(Placement, AnErrorStopsTheRunWhereItIs) {
    // The flag is on: an error must also skip the minimize.
    Control("chkMinimize").SetChecked(true);
    const Rect home = Rect::FromSize(300, 200, 300, 200);
    const Window early = target.Open(L"Stop row one", home);
    const Window bad = target.Open(L"Stop row two", home, TargetState::Minimized);
    const Window late = target.Open(L"Stop row three", home);
    kf.RefreshWindowList();
    const Rect byRowOne = Rect::FromSize(10, 10, 280, 190);
    SetRow(1, Placing(L"stop row one", byRowOne));
    SetRow(2, {L"stop row two", L"0", L"0", L"400", L"12 "});
    // "stop row" occurs in all three titles, so had this row run, it would have moved every one of
    // the windows to 500, 500, including the one that row 1 placed.
    SetRow(3, Placing(L"stop row", Rect::FromSize(500, 500, 200, 150)));

    std::optional<MessageBoxInfo> box = Run();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"'12 ' is not a valid integer value.");
    EXPECT_EQ(box->caption, L"Kestrafold");
    EXPECT_EQ(box->icon, MessageBoxIcon::Stop);
    EXPECT_TRUE(kf.NoMessageBoxFor(1s)) << "a box followed the error box";

    EXPECT_EQ(early.ScreenRect(), byRowOne);
    EXPECT_FALSE(bad.Minimized());
    EXPECT_TRUE(bad.Visible());
    EXPECT_EQ(bad.ScreenRect(), home);
    EXPECT_EQ(late.ScreenRect(), home) << "row 3 was applied after the error";
    // With the flag checked, a run that reaches its end hides the main window; here it must still
    // be visible, because the error came first.
    EXPECT_TRUE(kf.MainWindow().Visible());
    EXPECT_FALSE(kf.AppWindow().Minimized());
}

// ---- The closing message and the minimize flag ----------------------------------------------

class ClosingMessage : public RulesFixture {};

// No row is filled in, so nothing can match and the first line is the fixed "No window matched the
// rules." The click and the wait are written out instead of calling Run, because the box has to be
// examined, and the main window found disabled, while the box is still open.
TEST_F(ClosingMessage, HasItsExactTextCaptionNoIconAndOnlyOk) {
    Control("btnKestrafold").PostClick();
    std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, ClosingMessageWith(L"No window matched the rules."));
    EXPECT_EQ(box->caption, L"Kestrafold");
    EXPECT_EQ(box->icon, MessageBoxIcon::None);
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_FALSE(kf.MainWindow().Enabled()) << "the closing message is not modal";
    DismissMessageBox(*box);
    EXPECT_TRUE(WaitUntil([&] { return kf.MainWindow().Enabled(); }));
    // Unchecked flag: the main window stays where it was.
    EXPECT_TRUE(kf.MainWindow().Visible());
    EXPECT_FALSE(kf.AppWindow().Minimized());
}

TEST_F(ClosingMessage, TheMinimizeFlagHidesTheMainWindowUntilTheApplicationIsRestored) {
    Control("chkMinimize").SetChecked(true);
    // Taken before the run, while the window is still shown, to check at the end that hiding and
    // restoring did not move it.
    const Rect mainRect = kf.MainWindow().ScreenRect();
    Control("btnKestrafold").PostClick();
    std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, ClosingMessageWith(L"No window matched the rules."));
    // Checked while the box is still open: the main window is hidden and the application minimized
    // before the closing message appears, and dismissing the message must change neither.
    EXPECT_FALSE(kf.MainWindow().Visible());
    EXPECT_TRUE(kf.AppWindow().Minimized());
    DismissMessageBox(*box);
    EXPECT_FALSE(kf.MainWindow().Visible());
    EXPECT_TRUE(kf.AppWindow().Minimized());

    // What the taskbar button sends.
    kf.AppWindow().Post(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(WaitUntil([&] { return kf.MainWindow().Visible(); }));
    EXPECT_FALSE(kf.AppWindow().Minimized());
    EXPECT_EQ(kf.MainWindow().ScreenRect(), mainRect);
}

// ---- Capture
// -------------------------------------------------------------------------------------

class Capture : public RulesFixture {};

// The second rectangle begins at -8, -8, so the captured texts have to carry a minus sign too.
TEST_F(Capture, WritesLeftTopWidthAndHeight) {
    const std::vector<Rect> rects = {Rect::FromSize(130, 70, 410, 290), Rect{-8, -8, 1200, 900}};
    const Window window = target.Open(L"Capture target", rects.front());
    kf.RefreshWindowList();
    for (const Rect& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect);
        Reset(window, rect);
        // Confirms the starting place first, so that a failure further down is the capture's and
        // not the setup's.
        ASSERT_EQ(window.ScreenRect(), rect);
        SelectListed(L"Capture target");
        Control("btnCopy2").Click();
        // The order is left, top, width, height. The boxes' names do not follow it: the one called
        // txtTop receives the left edge and txtLeft the top edge. The row is read without waiting,
        // so this relies on Click returning after the handler has run.
        EXPECT_EQ(ReadRow(2), (RowTexts{L"Capture target", Number(rect.left), Number(rect.top),
                                        Number(rect.Width()), Number(rect.Height())}));
    }
}

// Capture and placement must use the same meaning for the four numbers; if one took the third and
// fourth as corners and the other as a size, the window would move or change size.
TEST_F(Capture, ThenRunLeavesTheWindowWhereItWas) {
    const Rect rect{100, 50, 600, 450};
    const Window window = target.Open(L"Round trip target", rect);
    kf.RefreshWindowList();
    SelectListed(L"Round trip target");
    Control("btnCopy1").Click();
    // All check boxes are checked on a first start and capture leaves the flag alone, so without
    // this line the run would maximize the window.
    Control("chkMax1").SetChecked(false);
    RunToTheEnd();
    EXPECT_EQ(window.ScreenRect(), rect);
    EXPECT_FALSE(window.Maximized());
}

// The window is closed after the list was refreshed and its line selected, so the list still names
// a window that no longer exists. The title comes from that line, while no rectangle can be read.
TEST_F(Capture, OfAClosedWindowWritesTheTitleAndEmptiesTheNumbers) {
    const Window window = target.Open(L"Closed before capture", Rect::FromSize(40, 40, 300, 200));
    kf.RefreshWindowList();
    SelectListed(L"Closed before capture");
    target.Close(window);
    // Old texts in every box make it visible that the numbers are emptied and not just left as
    // they were.
    SetRow(4, {L"old", L"1", L"2", L"3", L"4"}, true);
    Control("btnCopy4").Click();
    EXPECT_EQ(ReadRow(4), (RowTexts{L"Closed before capture", L"", L"", L"", L""}));
    EXPECT_TRUE(MaxChecked(4));
}

TEST_F(Capture, TouchesOnlyItsOwnRowAndNeverTheMaximizeFlag) {
    const Window window = target.Open(L"Own row target", Rect::FromSize(60, 80, 320, 240));
    kf.RefreshWindowList();
    std::map<int, RowTexts> before;
    for (int row = 1; row <= kRowCount; ++row) {
        const std::wstring n = Number(row);
        // Gives every box of a row its own text, for example "row 4", "41", "42", "43" and "44",
        // so that a text written into the wrong box would show. The flags alternate, with the even
        // rows checked.
        before[row] = {L"row " + n, n + L"1", n + L"2", n + L"3", n + L"4"};
        SetRow(row, before[row], row % 2 == 0);
    }
    // Both states are tried, since with one alone a capture that always set the flag to that state
    // would go unnoticed.
    for (bool maximize : {false, true}) {
        SCOPED_TRACE(maximize ? "chkMax3 checked" : "chkMax3 unchecked");
        Control("chkMax3").SetChecked(maximize);
        SelectListed(L"Own row target");
        Control("btnCopy3").Click();
        EXPECT_EQ(ReadRow(3), (RowTexts{L"Own row target", L"60", L"80", L"320", L"240"}));
        EXPECT_EQ(MaxChecked(3), maximize);
        for (int row = 1; row <= kRowCount; ++row) {
            if (row != 3) {
                EXPECT_EQ(ReadRow(row), before[row]) << "row " << row;
                EXPECT_EQ(MaxChecked(row), row % 2 == 0) << "row " << row;
            }
        }
    }
    // Capturing reads the window and must not move it.
    EXPECT_EQ(window.ScreenRect(), Rect::FromSize(60, 80, 320, 240));
}

// ---- Clear
// ---------------------------------------------------------------------------------------

class ClearRow : public RulesFixture {};

TEST_F(ClearRow, EmptiesTheFiveTextsOfItsRowOnly) {
    std::map<int, RowTexts> before;
    for (int row = 1; row <= kRowCount; ++row) {
        const std::wstring n = Number(row);
        before[row] = {L"row " + n, n + L"1", n + L"2", n + L"3", n + L"4"};
        // Odd rows are checked this time, which includes row 3: its flag must still be on after
        // Clear has emptied its five texts.
        SetRow(row, before[row], row % 2 == 1);
    }
    Control("btnClear3").Click();
    EXPECT_EQ(ReadRow(3), RowTexts{});
    EXPECT_TRUE(MaxChecked(3));
    for (int row = 1; row <= kRowCount; ++row) {
        if (row != 3) {
            EXPECT_EQ(ReadRow(row), before[row]) << "row " << row;
            EXPECT_EQ(MaxChecked(row), row % 2 == 1) << "row " << row;
        }
    }
    // The fixture unchecked this box at the start, and Clear must not have changed it.
    EXPECT_FALSE(Control("chkMinimize").Checked());
}

// ---- Keyboard
// ------------------------------------------------------------------------------------

class RuleKeys : public RulesFixture {
protected:
    // Tabs forward until the control `name` has the focus.
    void TabTo(const std::string& name) {
        const Window wanted = Control(name);
        // The bound ends the search when the control can't be reached by Tab. Each press waits for
        // the focus to change, so the next comparison sees the new control; if the control already
        // has the focus, no key is pressed.
        for (int presses = 0; presses <= 100 && kf.Focused() != wanted; ++presses) {
            kf.PressKeyAndWaitForFocusChange(VK_TAB);
        }
        ASSERT_EQ(kf.Focused(), wanted) << "could not tab to " << name;
    }
};

TEST_F(RuleKeys, EnterInAnEditBoxRunsThePlacementRun) {
    const Window window = target.Open(L"Enter key target", Rect::FromSize(50, 50, 300, 200));
    kf.RefreshWindowList();
    const Rect wanted = Rect::FromSize(220, 140, 360, 280);
    SetRow(1, Placing(L"enter key", wanted));
    // The focus is in row 2 while the rule stands in row 1, so Enter must start the whole run and
    // not act on the focused row.
    TabTo("txtRight2");
    kf.PressKey(VK_RETURN);
    std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
    ASSERT_TRUE(box.has_value()) << "Enter did not run the placement run";
    EXPECT_EQ(box->text, ClosingMessageWith(L"Placed 1 window."));
    DismissMessageBox(*box);
    EXPECT_TRUE(EndsAt(window, wanted)) << window.ScreenRect();
}

TEST_F(RuleKeys, EnterOnAFocusedClearButtonClearsItsRowInstead) {
    for (int row = 1; row <= kRowCount; ++row) {
        SetRow(row, {L"row", L"1", L"2", L"3", L"4"}, true);
    }
    TabTo("btnClear3");
    kf.PressKey(VK_RETURN);
    // The key press is handled in the other process's own time, so the row is polled until it is
    // empty.
    EXPECT_TRUE(WaitUntil([&] { return ReadRow(3) == RowTexts{}; })) << ReadRow(3);
    // A run would show a box whether or not a window matched, so the absence of a box shows that
    // Enter reached the button and nothing else.
    EXPECT_TRUE(kf.NoMessageBoxFor(1s)) << "Enter on Clear ran the placement run";
    EXPECT_EQ(ReadRow(2), (RowTexts{L"row", L"1", L"2", L"3", L"4"}));
    EXPECT_EQ(ReadRow(4), (RowTexts{L"row", L"1", L"2", L"3", L"4"}));
}

} // namespace
} // namespace kfe2e
