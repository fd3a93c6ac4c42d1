// Checks of the harness itself against windows it makes, without Kestrafold: what the other
// tests rely on when they read another process's windows, message boxes and registry.

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kfe2e {
namespace {

// Exercises the harness against real windows, message boxes and registry keys that each test makes
// for itself. A TargetProcess local to the test creates the windows, and its destructor ends that
// process and so removes them. The harness functions then read the state back from outside and the
// test compares it with what was requested. Registry checks work below one key that is deleted
// before and after.
TEST(Harness, TargetWindowsHaveTheirTitlesRectanglesAndStates) {
    TargetProcess target;
    // Longer than the 255 characters that ExpectedWindowList keeps, yet within the limit of Title,
    // which must return it whole.
    const std::wstring longTitle(300, L'x');
    const Rect rect = Rect::FromSize(150, 120, 420, 310);
    Window normal = target.Open(L"Harness normal", rect);
    Window hidden = target.Open(L"Harness hidden", rect, TargetState::Hidden);
    Window minimized = target.Open(L"Harness minimized", rect, TargetState::Minimized);
    Window maximized = target.Open(longTitle, rect, TargetState::Maximized);

    EXPECT_EQ(normal.Title(), L"Harness normal");
    EXPECT_EQ(normal.ScreenRect(), rect);
    EXPECT_TRUE(normal.Visible());
    EXPECT_FALSE(hidden.Visible());
    EXPECT_TRUE(minimized.Minimized());
    EXPECT_TRUE(maximized.Maximized());
    EXPECT_EQ(maximized.Title(), longTitle);
    EXPECT_EQ(normal.ProcessId(), target.Pid());

    // The hidden window has to be found too, since enumeration does not filter by visibility.
    const std::vector<Window> all = TopLevelWindows();
    for (const Window& window : {normal, hidden, minimized, maximized}) {
        EXPECT_NE(std::find(all.begin(), all.end(), window), all.end()) << window;
    }

    target.SetTitle(normal, L"Harness renamed");
    EXPECT_EQ(normal.Title(), L"Harness renamed");
    target.Close(normal);
    // Checked without waiting, so the target must have destroyed the window before it replied to
    // the close command.
    EXPECT_FALSE(normal.Exists());
}

TEST(Harness, HungTargetStopsAnsweringMessages) {
    TargetProcess target;
    const Window window = target.Open(L"Harness hung", Rect::FromSize(100, 100, 300, 200));
    // WM_NULL does nothing and returns 0, so an answer proves only that the thread handles
    // messages. This has to hold before the hang for the failure afterwards to mean anything.
    EXPECT_EQ(window.Send(WM_NULL, 0, 0, 2s), 0);
    target.Hang();
    EXPECT_THROW(window.Send(WM_NULL, 0, 0, 300ms), HarnessError);
    // Tells a hang from an exit: the window stays although nobody answers for it.
    EXPECT_TRUE(window.Exists());
}

TEST(Harness, ExpectedWindowListFoldsCaseAndCutsLongTitles) {
    TargetProcess target;
    // 13 + 290 = 303 characters, so the list should hold the prefix and the first 242 of the y's.
    const std::wstring longTitle = L"Harness long " + std::wstring(290, L'y');
    target.Open(L"Harness Same", {}, TargetState::Hidden);
    // Differs from the first title only in case, while the next one repeats it exactly; both must
    // fold into a single line.
    target.Open(L"HARNESS same", {}, TargetState::Hidden);
    target.Open(L"Harness Same", {}, TargetState::Hidden);
    target.Open(longTitle, {}, TargetState::Hidden);
    target.Open(L"", {}, TargetState::Hidden);

    const std::vector<std::wstring> list = ExpectedWindowList();
    ASSERT_FALSE(list.empty());
    // An empty title sorts before all others, and the untitled window opened above makes sure
    // there is one.
    EXPECT_EQ(list.front(), L"");
    // Counts only matching lines, because the list also holds titles of unrelated windows on the
    // desktop.
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const std::wstring& line) {
                                return _wcsicmp(line.c_str(), L"harness same") == 0;
                            }),
              1);
    EXPECT_NE(std::find(list.begin(), list.end(), longTitle.substr(0, 255)), list.end());
}

// Pairs the MB_ICON bits passed to the box with the icon the harness must recognise in it. Type 0
// adds no bits, so that box has no icon.
struct IconCase {
    UINT type;
    MessageBoxIcon icon;
};

class HarnessMessageBox : public testing::TestWithParam<IconCase> {};

TEST_P(HarnessMessageBox, IsReadAndDismissed) {
    TargetProcess target;
    target.ShowMessageBox(L"Harness caption", L"First line\n\rsecond line.",
                          MB_OK | GetParam().type);
    std::optional<MessageBoxInfo> box = WaitForMessageBox(target.Pid());
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, L"Harness caption");
    // The unusual order of \n and \r must come back unchanged, through the command line as well as
    // from the box.
    EXPECT_EQ(box->text, L"First line\n\rsecond line.");
    EXPECT_EQ(box->icon, GetParam().icon);
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    DismissMessageBox(*box);
    // Looked up at once, so DismissMessageBox may return only when the box is gone.
    EXPECT_FALSE(FindMessageBox(target.Pid()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Harness, HarnessMessageBox,
                         testing::Values(IconCase{0, MessageBoxIcon::None},
                                         IconCase{MB_ICONHAND, MessageBoxIcon::Stop},
                                         IconCase{MB_ICONQUESTION, MessageBoxIcon::Question},
                                         IconCase{MB_ICONEXCLAMATION, MessageBoxIcon::Warning},
                                         IconCase{MB_ICONASTERISK, MessageBoxIcon::Information}));

TEST(Harness, RegistryValuesRoundTrip) {
    const std::wstring key = L"Software\\Quorvell\\HarnessCheck";
    // Clears what an aborted run may have left, which would upset the exact SubKeys comparison
    // below.
    registry::DeleteTree(L"Software\\Quorvell");
    registry::WriteText(key, L"Text", L"two words");
    registry::WriteDword(key, L"Number", 7);

    std::optional<registry::Value> text = registry::Read(key, L"Text");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->type, static_cast<DWORD>(REG_SZ));
    // Nine characters and the ending zero at 2 bytes each.
    EXPECT_EQ(text->data.size(), 20u);
    EXPECT_EQ(text->AsText(), L"two words");
    EXPECT_EQ(registry::Read(key, L"Number")->type, static_cast<DWORD>(REG_DWORD));
    // Only the deeper key was written, so finding it here also shows that its parent was created
    // along with it.
    EXPECT_EQ(registry::SubKeys(L"Software\\Quorvell"), std::vector<std::wstring>{L"HarnessCheck"});
    EXPECT_FALSE(registry::Read(key, L"Absent").has_value());

    // Deletes the parent, so the check that follows proves that the whole tree goes and not just
    // one key.
    registry::DeleteTree(L"Software\\Quorvell");
    EXPECT_FALSE(registry::KeyExists(key));
}

} // namespace
} // namespace kfe2e
