// Keyboard: the first focus, the tab order, and Enter on the default button or a focused one.

#include "harness/harness.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kfe2e
