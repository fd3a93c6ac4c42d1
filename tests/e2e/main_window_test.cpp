// The main window: its place among the program's windows, its styles, every control's kind,
// rectangle, caption and first-start state, at 96 DPI and scaled.

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kfe2e {
namespace {

// ---- Layout, run once per display density (the 144 DPI instance runs in its own prefix) ----

class Layout : public testing::TestWithParam<int> {
protected:
    int Dpi() const { return GetParam(); }
};

TEST_P(Layout, DisplayHasTheSuiteDensity) {
    // Guards the suite's prefix set-up: every other expectation here depends on it.
    ASSERT_EQ(SystemDpi(), Dpi());
}

// At 144 DPI the factor is 1.5, so 1196 by 380 becomes 1794 by 570.
TEST_P(Layout, ClientAreaIsScaledFrom1196By380) {
    Kestrafold kf(StartOptions{.dpi = Dpi()});
    const Rect client = kf.MainWindow().ClientRect();
    EXPECT_EQ(client.Width(), Scale(kClientWidth, Dpi()));
    EXPECT_EQ(client.Height(), Scale(kClientHeight, Dpi()));
    // Literal results, so that a mistake in Scale cannot hide by shifting both sides of the
    // comparisons above. The left edge also pins the rounding: 83 is a design edge of 55, where 55
    // * 1.5 = 82.5 is rounded up.
    if (Dpi() == 144) {
        EXPECT_EQ(client, (Rect{0, 0, 1794, 570}));
        EXPECT_EQ(kf.Control("txtProgram1").RectIn(kf.MainWindow()).left, 83);
        EXPECT_EQ(kf.Control("txtProgram1").RectIn(kf.MainWindow()).top, 36);
    }
}

// Every edge is the design edge scaled with MulDiv, except two that follow the font, measured
// here in the same font so that the check holds whatever face the machine's fonts put in for
// Tahoma: a label is as wide as its caption where that is wider than its design, and above
// 96 DPI edit boxes and labels are as much taller than their design as a line of the scaled font
// is taller than a line of the 96 DPI one.
TEST_P(Layout, EveryControlStandsWhereTheLayoutPutsIt) {
    Kestrafold kf(StartOptions{.dpi = Dpi()});
    const Window main = kf.MainWindow();
    // Pixels that one line of text gains over 96 DPI; zero when the test runs at 96 DPI.
    const int fontGrowth = TextHeightOfWindowFont(Dpi()) - TextHeightOfWindowFont(96);
    std::size_t found = 0;
    for (const ControlDesign& design : ExpectedLayout()) {
        SCOPED_TRACE(design.name);
        Window control;
        // A missing control is recorded as a failure and the loop goes on, so one run reports
        // every misplaced or missing control. Uncaught, the exception would end the test at the
        // first one.
        try {
            control = kf.Control(design.name);
        } catch (const HarnessError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        ++found;
        const Rect actual = control.RectIn(main);
        // Right and bottom are scaled as edges, not as scaled sizes added to left and top, because
        // the rounding differs. With left 55 and width 55 at 144 DPI the edges are 83 and 165,
        // which makes the width 82; scaling the width by itself would give 83.
        const Rect expected{Scale(design.left, Dpi()), Scale(design.top, Dpi()),
                            Scale(design.left + design.width, Dpi()),
                            Scale(design.top + design.height, Dpi())};
        const bool sizesToFont =
            design.kind == ControlKind::Edit || design.kind == ControlKind::Label;
        // Labels are left out even at 96 DPI, since a caption wider than the design widens them at
        // any density.
        if (Dpi() == 96 && design.kind != ControlKind::Label) {
            EXPECT_EQ(actual, expected);
            continue;
        }
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        if (design.kind == ControlKind::Label) {
            // Measured at the scaled font size. If a label's scaled width is 60 and its caption
            // measures 65, the right edge is expected 65 pixels from the left one.
            const int caption = TextWidthInWindowFont(design.text, Dpi());
            EXPECT_EQ(actual.right, expected.left + std::max(expected.Width(), caption))
                << actual << ", caption " << caption << " wide";
        } else {
            EXPECT_EQ(actual.right, expected.right);
        }
        // The growth is added to the unscaled design height. A 21 pixel edit box whose text line
        // grows by 6 is expected to be 27 high, not 32 as scaling would make it.
        if (sizesToFont && Dpi() != 96) {
            EXPECT_EQ(actual.Height(), design.height + fontGrowth) << actual;
        } else {
            EXPECT_EQ(actual.bottom, expected.bottom);
        }
    }
    // This count proves that every expected control exists; the child count below then rules out
    // extra ones.
    EXPECT_EQ(found, ExpectedLayout().size());
    // 81 controls and nothing else.
    EXPECT_EQ(main.Children().size(), ExpectedLayout().size());
}

INSTANTIATE_TEST_SUITE_P(Dpi96, Layout, testing::Values(96));
INSTANTIATE_TEST_SUITE_P(Dpi144, Layout, testing::Values(144));

// ---- The window and its owner ------------------------------------------------------------------

TEST(MainWindow, IsAToolWindowWithACloseButtonOnlyAndAFixedBorder) {
    Kestrafold kf;
    kf.Start();
    const Window main = kf.MainWindow();
    EXPECT_EQ(main.ClassName(), L"TForm1");
    EXPECT_EQ(main.Title(), L"Kestrafold");
    const LONG style = main.Style();
    const LONG exStyle = main.ExStyle();
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW) << "would give it a taskbar button of its own";
    EXPECT_FALSE(exStyle & WS_EX_TOPMOST);
    // WS_CAPTION consists of two bits, one of them WS_BORDER. Comparing with the whole mask keeps
    // a window with just a border from passing.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU) << "no close button";
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border can be dragged";
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_FALSE(main.Maximized());
    EXPECT_FALSE(main.Minimized());
}

TEST(MainWindow, IsOwnedByTheZeroSizeApplicationWindowThatCarriesTheTaskbarButton) {
    Kestrafold kf;
    kf.Start();
    const Window app = kf.AppWindow();
    ASSERT_TRUE(app) << "no top-level \"TApplication\" window";
    EXPECT_EQ(kf.MainWindow().Owner(), app);
    EXPECT_EQ(app.Title(), L"Kestrafold");
    // In the window tree the parent of a top-level window is the desktop. This is separate from
    // its owner, which is checked next.
    EXPECT_EQ(app.Parent(), Window(GetDesktopWindow())) << "not a top-level window";
    EXPECT_FALSE(app.Owner());
    const Rect rect = app.ScreenRect();
    EXPECT_EQ(rect.Width(), 0) << rect;
    EXPECT_EQ(rect.Height(), 0) << rect;
    // A taskbar button belongs to a visible, unowned window that is no tool window.
    EXPECT_TRUE(app.Visible());
    EXPECT_FALSE(app.ExStyle() & WS_EX_TOOLWINDOW);
}

TEST(MainWindow, ControlsHaveTheirKindsCaptionsAndFirstStartState) {
    Kestrafold kf;
    kf.Start();
    for (const ControlDesign& design : ExpectedLayout()) {
        SCOPED_TRACE(design.name);
        const Window control = kf.Control(design.name);
        EXPECT_EQ(control.Visible(), design.visible);
        EXPECT_EQ(control.Enabled(), design.enabled);
        // These low style bits are a button type for check boxes and buttons alone; in the other
        // kinds they mean something else, so only those two cases use the value.
        const LONG type = control.Style() & BS_TYPEMASK;
        switch (design.kind) {
        case ControlKind::Label:
            EXPECT_EQ(control.Text(), design.text);
            break;
        case ControlKind::Edit:
            // The first start's settings load empties every edit box.
            EXPECT_EQ(control.Text(), L"");
            EXPECT_FALSE(control.Style() & ES_MULTILINE);
            break;
        case ControlKind::CheckBox:
            EXPECT_EQ(control.Text(), design.text);
            EXPECT_TRUE(type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) << type;
            EXPECT_TRUE(control.Checked());
            break;
        case ControlKind::Button:
            EXPECT_EQ(control.Text(), design.text);
            EXPECT_TRUE(type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) << type;
            break;
        case ControlKind::ListBox:
            EXPECT_FALSE(control.Style() & LBS_SORT);
            EXPECT_FALSE(control.Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
            // The expected height is in unscaled pixels, so it is compared at 96 DPI only.
            if (kf.Dpi() == 96) {
                EXPECT_EQ(control.ItemHeight(), 13);
            }
            break;
        case ControlKind::Memo:
            EXPECT_TRUE(control.Style() & ES_MULTILINE);
            EXPECT_FALSE(control.Style() & (WS_HSCROLL | WS_VSCROLL)) << "scroll bars";
            EXPECT_FALSE(control.Style() & ES_AUTOHSCROLL) << "lines would not wrap";
            break;
        }
    }
    // With the focus in an edit box the main button is the default one.
    EXPECT_EQ(kf.Control("btnKestrafold").Style() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST(MainWindow, TipsTextHoldsItsNineLines) {
    Kestrafold kf;
    kf.Start();
    std::wstring text = kf.Control("Memo1").Text();
    std::vector<std::wstring> lines;
    // Splits at each CR LF and keeps empty lines. Text that ends in a line break yields one empty
    // line at the end: "a", break, "b", break gives "a", "b" and "".
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(L"\r\n", start);
        // For the last line end is npos, so the count is larger than what is left and substr stops
        // at the end of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 2;
    }
    // The empty line is dropped only when it is the single surplus one, so a missing tip or a
    // second blank line still fails the comparison.
    if (lines.size() == ExpectedTipsLines().size() + 1 && lines.back().empty()) {
        lines.pop_back(); // a closing line break
    }
    EXPECT_EQ(lines, ExpectedTipsLines());
}

// One way to close the window. The name becomes the last part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct CloseCase {
    const char* name;
    UINT message; // 0: Alt+F4 typed
    WPARAM wParam;
};

class MainWindowClose : public testing::TestWithParam<CloseCase> {};

TEST_P(MainWindowClose, EndsTheProgram) {
    Kestrafold kf;
    kf.Start();
    if (GetParam().message) {
        kf.MainWindow().Post(GetParam().message, GetParam().wParam);
    } else {
        kf.SendKey(VK_F4, kAlt);
    }
    // The exit code is final only once the process has ended, so the wait comes first.
    EXPECT_TRUE(kf.WaitForExit()) << "still running";
    EXPECT_EQ(kf.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MainWindowClose,
                         testing::Values(CloseCase{"WmClose", WM_CLOSE, 0},
                                         CloseCase{"CloseCommand", WM_SYSCOMMAND, SC_CLOSE},
                                         CloseCase{"AltF4", 0, 0}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

// One show command passed at start-up; the name serves as the test name's suffix.
struct ShowCase {
    const char* name;
    int showCommand;
};

class MainWindowFirstShow : public testing::TestWithParam<ShowCase> {};

TEST_P(MainWindowFirstShow, FollowsTheStartUpShowRequest) {
    // Waiting for the main window is turned off because the minimized start leaves it hidden. Each
    // case below waits for the state it expects instead.
    Kestrafold kf(StartOptions{.showCommand = GetParam().showCommand, .waitForMainWindow = false});
    switch (GetParam().showCommand) {
    case SW_SHOWMAXIMIZED:
        ASSERT_TRUE(WaitUntil([&] { return kf.MainWindow() && kf.MainWindow().Visible(); }));
        EXPECT_TRUE(kf.MainWindow().Maximized());
        break;
    case SW_SHOWMINNOACTIVE:
        // A minimized start shows on the application window, which owns the main window; the main
        // window itself stays hidden.
        ASSERT_TRUE(WaitUntil([&] { return kf.AppWindow() && kf.AppWindow().Minimized(); }))
            << "the application did not start minimized";
        EXPECT_FALSE(kf.MainWindow().Visible());
        break;
    // Covers SW_SHOWNORMAL and SW_SHOWDEFAULT, which are both expected to give an ordinary window.
    default:
        // The window may not exist yet at the first polls, so the handle is tested before its
        // visibility.
        ASSERT_TRUE(WaitUntil([&] { return kf.MainWindow() && kf.MainWindow().Visible(); }));
        EXPECT_FALSE(kf.MainWindow().Maximized());
        EXPECT_FALSE(kf.MainWindow().Minimized());
        // Focus can arrive after the window has become visible, so it is polled rather than read
        // once.
        EXPECT_TRUE(WaitUntil([&] { return kf.Focused() == kf.Control("txtProgram1"); }));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MainWindowFirstShow,
                         testing::Values(ShowCase{"Normal", SW_SHOWNORMAL},
                                         ShowCase{"Default", SW_SHOWDEFAULT},
                                         ShowCase{"Maximized", SW_SHOWMAXIMIZED},
                                         ShowCase{"MinimizedNoActivate", SW_SHOWMINNOACTIVE}),
                         [](const testing::TestParamInfo<ShowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace kfe2e
