// An error raised in a click handler: the error box, and the program going on afterwards.

#include "harness/harness.h"

#include <gtest/gtest.h>

namespace kfe2e {
namespace {

TEST(ErrorBox, BadNumberShowsTheErrorBoxAndTheProgramGoesOn) {
    TargetProcess target;
    target.Open(L"Error box target", Rect::FromSize(100, 100, 300, 200));
    Kestrafold kf;
    kf.Start();
    kf.Control("txtProgram1").SetText(L"error box target");
    kf.Control("txtTop1").SetText(L"0");
    kf.Control("txtLeft1").SetText(L"0");
    kf.Control("txtBottom1").SetText(L"500");
    kf.Control("txtRight1").SetText(L"abc");

    kf.Control("btnKestrafold").PostClick();
    std::optional<MessageBoxInfo> box = kf.WaitForMessageBox();
    ASSERT_TRUE(box.has_value()) << "no error box";
    EXPECT_EQ(box->caption, L"Kestrafold");
    EXPECT_EQ(box->text, L"'abc' is not a valid integer value.");
    EXPECT_EQ(box->icon, MessageBoxIcon::Stop);
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_FALSE(kf.MainWindow().Enabled()) << "the box is not modal";
    DismissMessageBox(*box);

    // The run stopped at the error: no closing message follows.
    EXPECT_TRUE(kf.NoMessageBoxFor(1s));
    ASSERT_TRUE(kf.Running());
    EXPECT_TRUE(WaitUntil([&] { return kf.MainWindow().Enabled(); }));
    EXPECT_TRUE(kf.MainWindow().Visible());
    // Still usable: a button's handler runs and returns, a box takes text.
    kf.RefreshWindowList();
    EXPECT_EQ(kf.Control("ListBox1").SelectedLine(), 0);
    kf.Control("txtRight1").SetText(L"300");
    EXPECT_EQ(kf.Control("txtRight1").Text(), L"300");
    EXPECT_TRUE(kf.Close());
}

} // namespace
} // namespace kfe2e
