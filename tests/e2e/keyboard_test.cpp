// Keyboard: the first focus, the tab order, and Enter on the default button or a focused one;
// Space, the arrows and the window list's shortcut menu.

#include "harness/harness.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kfe2e {
namespace {

class Keyboard : public testing::Test {
protected:
    void SetUp() override {
        kf.Start();
        for (const ControlDesign& design : ExpectedLayout()) {
            names[kf.Control(design.name).Handle()] = design.name;
        }
        ASSERT_TRUE(WaitUntil([&] { return Focused() == "txtProgram1"; }))
            << "first focus on " << Focused();
    }

    std::string Focused() const {
        auto found = names.find(kf.Focused().Handle());
        return found == names.end() ? "(not a control: " + Narrow(kf.Focused().ClassName()) + ")"
                                    : found->second;
    }

    // Tabs forward until `name` has the focus.
    void TabTo(const std::string& name) {
        for (std::size_t presses = 0; presses <= names.size() && Focused() != name; ++presses) {
            kf.PressKeyAndWaitForFocusChange(VK_TAB);
        }
        ASSERT_EQ(Focused(), name);
    }

    Kestrafold kf;
    std::map<HWND, std::string> names;
};

TEST_F(Keyboard, TabVisitsTheControlsInTabOrderAndWrapsAround) {
    // Hidden ML_Refresh and disabled Memo1 are skipped; the cycle ends back at txtProgram1.
    std::vector<std::string> expected = ExpectedTabCycle();
    expected.erase(expected.begin());
    expected.push_back("txtProgram1");
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        kf.PressKeyAndWaitForFocusChange(VK_TAB);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(Keyboard, TabIntoAnEditBoxSelectsItsWholeText) {
    kf.Control("txtTop1").SetText(L"1234");
    kf.Control("txtProgram1").SetText(L"Untitled - Notepad");
    kf.PressKeyAndWaitForFocusChange(VK_TAB);
    ASSERT_EQ(Focused(), "txtTop1");
    EXPECT_EQ(kf.Control("txtTop1").TextSelection(), std::make_pair(0, 4));
    TabTo("txtProgram1");
    EXPECT_EQ(kf.Control("txtProgram1").TextSelection(), std::make_pair(0, 18));
}

TEST_F(Keyboard, EnterInAnEditBoxCheckBoxOrListRunsThePlacementRun) {
    // Keeps the window up after the run, so that the next key reaches it.
    kf.Control("chkMinimize").SetChecked(false);
    for (const std::string name : {"txtProgram1", "chkMax1", "txtRight8", "ListBox1"}) {
        SCOPED_TRACE(name);
        TabTo(name);
        kf.PressKey(VK_RETURN);
        std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
        ASSERT_TRUE(box.has_value()) << "Enter did not run the placement run";
        EXPECT_EQ(box->caption, L"Kestrafold");
        EXPECT_EQ(box->icon, MessageBoxIcon::None);
        EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
        DismissMessageBox(*box);
        ASSERT_TRUE(kf.MainWindow().Visible());
        // The focus comes back where it was.
        EXPECT_TRUE(WaitUntil([&] { return Focused() == name; })) << "focus on " << Focused();
    }
}

TEST_F(Keyboard, EnterOnAFocusedButtonActivatesThatButtonNotTheDefaultOne) {
    TabTo("WL_Refresh");
    // While a button has the focus the main button gives up its default frame.
    EXPECT_EQ(kf.Control("btnKestrafold").Style() & BS_TYPEMASK, BS_PUSHBUTTON);
    const Window list = kf.Control("ListBox1");
    ASSERT_GE(list.LineCount(), 2);
    list.SelectLine(1);
    kf.PressKey(VK_RETURN);
    // The refresh selects line 0 again.
    EXPECT_TRUE(WaitUntil([&] { return list.SelectedLine() == 0; }));
    EXPECT_TRUE(kf.NoMessageBoxFor(1s)) << "Enter on a button ran the placement run";
    TabTo("ListBox1");
    EXPECT_EQ(kf.Control("btnKestrafold").Style() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(Keyboard, SpaceTogglesACheckBoxOrPressesAButtonAndTheArrowsMoveInTheList) {
    TabTo("chkMax1");
    ASSERT_TRUE(kf.Control("chkMax1").Checked());
    kf.PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return !kf.Control("chkMax1").Checked(); }));
    kf.PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return kf.Control("chkMax1").Checked(); }));

    // Space on a button presses it: Clear empties its row.
    kf.Control("txtProgram1").SetText(L"cleared by Space");
    TabTo("btnClear1");
    kf.PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return kf.Control("txtProgram1").Text().empty(); }));

    TabTo("ListBox1");
    const Window list = kf.Control("ListBox1");
    ASSERT_GE(list.LineCount(), 2);
    ASSERT_EQ(list.SelectedLine(), 0);
    kf.PressKey(VK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return list.SelectedLine() == 1; }));
    kf.PressKey(VK_END);
    EXPECT_TRUE(WaitUntil([&] { return list.SelectedLine() == list.LineCount() - 1; }));
    kf.PressKey(VK_HOME);
    EXPECT_TRUE(WaitUntil([&] { return list.SelectedLine() == 0; }));
}

TEST_F(Keyboard, TheWindowListsShortcutMenuOpensAndChoosesFromTheKeyboard) {
    // Row 1 holds a rule, so row 2 is the first free one. The list is reached with Tab, its
    // line "Kestrafold" (this program's own window) chosen with the arrows, the menu opened
    // with Shift+F10 and its item chosen by its letter.
    kf.Control("txtProgram1").SetText(L"kept");
    TabTo("ListBox1");
    const Window list = kf.Control("ListBox1");
    const std::vector<std::wstring> lines = kf.WindowList();
    const auto own = std::find(lines.begin(), lines.end(), L"Kestrafold");
    ASSERT_NE(own, lines.end());
    for (int line = 0; line < own - lines.begin(); ++line)
        kf.PressKey(VK_DOWN);
    ASSERT_TRUE(WaitUntil([&] { return list.SelectedLine() == own - lines.begin(); }));
    kf.SendKey(VK_F10, kShift);
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(OpenMenuOf(kf.Pid())); }, 5s))
        << "Shift+F10 opened no menu";
    kf.MainWindow().Post(WM_KEYDOWN, 'C', 0);
    kf.MainWindow().Post(WM_KEYUP, 'C', 0xC0000001);
    EXPECT_TRUE(WaitUntil([&] { return kf.Control("txtProgram2").Text() == L"Kestrafold.exe"; }))
        << Narrow(kf.Control("txtProgram2").Text());
    EXPECT_FALSE(kf.Control("txtTop2").Text().empty());
    EXPECT_EQ(kf.Control("txtProgram1").Text(), L"kept");
    EXPECT_EQ(kf.WindowList(), lines);
    // The focus is back on the list, and the menu key opens the menu as well.
    EXPECT_EQ(Focused(), "ListBox1");
    kf.SendKey(VK_APPS);
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(OpenMenuOf(kf.Pid())); }, 5s))
        << "the menu key opened no menu";
    kf.MainWindow().Post(WM_KEYDOWN, VK_ESCAPE, 0);
    kf.MainWindow().Post(WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(WaitUntil([&] { return !OpenMenuOf(kf.Pid()); }, 5s));

    // The keyboard's request as Windows gives it to a 64-bit program, MAKELPARAM(-1, -1) with
    // its upper half clear: the menu opens at the list, not at the screen's corner.
    kf.MainWindow().Post(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()),
                         MAKELPARAM(-1, -1));
    Window menu;
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(menu = OpenMenuOf(kf.Pid())); }, 5s))
        << "no menu";
    const Rect listRect = list.ScreenRect();
    const Rect menuRect = menu.ScreenRect();
    EXPECT_GE(menuRect.left, listRect.left) << menuRect << " beside " << listRect;
    EXPECT_LE(menuRect.left, listRect.right) << menuRect << " beside " << listRect;
    EXPECT_GE(menuRect.top, listRect.top) << menuRect << " beside " << listRect;
    kf.MainWindow().Post(WM_KEYDOWN, VK_ESCAPE, 0);
    kf.MainWindow().Post(WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(WaitUntil([&] { return !OpenMenuOf(kf.Pid()); }, 5s));
}

TEST_F(Keyboard, TheShortcutMenuOfALineScrolledOutOfSightOpensAtTheList) {
    // More windows than the list shows; the last line selected, the list scrolled back to its
    // top: from the keyboard the menu opens at the list, not where the line would be.
    TargetProcess target;
    std::vector<Window> fillers;
    for (int index = 0; index < 30; ++index)
        fillers.push_back(target.Open(L"Filler " + std::to_wstring(index) + L" - Target"));
    kf.RefreshWindowList();
    const Window list = kf.Control("ListBox1");
    const int lines = list.LineCount();
    const int shown = list.ClientRect().Height() /
                      std::max(1, static_cast<int>(list.Send(LB_GETITEMHEIGHT, 0, 0)));
    ASSERT_GT(lines, shown + 2) << "the list shows every line";
    list.SelectLine(lines - 1);
    list.Send(LB_SETTOPINDEX, 0);
    kf.MainWindow().Post(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()),
                         MAKELPARAM(-1, -1));
    Window menu;
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(menu = OpenMenuOf(kf.Pid())); }, 5s))
        << "no menu";
    const Rect listRect = list.ScreenRect();
    const Rect menuRect = menu.ScreenRect();
    EXPECT_GE(menuRect.top, listRect.top) << menuRect << " beside " << listRect;
    EXPECT_LE(menuRect.top, listRect.bottom) << menuRect << " beside " << listRect;
    kf.MainWindow().Post(WM_KEYDOWN, VK_ESCAPE, 0);
    kf.MainWindow().Post(WM_KEYUP, VK_ESCAPE, 0xC0000001);
    EXPECT_TRUE(WaitUntil([&] { return !OpenMenuOf(kf.Pid()); }, 5s));
}

} // namespace
} // namespace kfe2e
