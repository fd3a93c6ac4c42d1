// The window list against real top-level windows that the tests open.

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kfe2e {
namespace {

int CountLines(const std::vector<std::wstring>& lines, std::wstring_view line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool Contains(const std::vector<std::wstring>& lines, std::wstring_view line) {
    return CountLines(lines, line) > 0;
}

// Whichever of the windows EnumWindows reports first.
Window FirstEnumerated(const std::vector<Window>& windows) {
    for (const Window& window : TopLevelWindows()) {
        if (std::find(windows.begin(), windows.end(), window) != windows.end()) {
            return window;
        }
    }
    return Window();
}

TEST(WindowList, IsFilledAtStartWithLineZeroSelected) {
    TargetProcess target;
    target.Open(L"Window list at start", Rect::FromSize(50, 50, 300, 200));
    Kestrafold kf;
    kf.Start();
    const std::vector<std::wstring> lines = kf.WindowList();
    EXPECT_TRUE(Contains(lines, L"Window list at start"));
    // The application window exists before the list is first filled.
    EXPECT_TRUE(Contains(lines, L"Kestrafold"));
    EXPECT_EQ(kf.Control("ListBox1").SelectedLine(), 0);
}

TEST(WindowList, RefreshListsEveryTitleOnceSortedWithoutRegardToCase) {
    Kestrafold kf;
    kf.Start();
    TargetProcess target;
    const Rect rect = Rect::FromSize(60, 60, 320, 240);
    // Three alike, visible, hidden and minimized: one line.
    target.Open(L"Untitled - Notepad", rect);
    target.Open(L"Untitled - Notepad", rect, TargetState::Hidden);
    target.Open(L"Untitled - Notepad", rect, TargetState::Minimized);
    // Differing only in letter case: one line, spelled as the first one enumerated.
    const Window upper = target.Open(L"CASE Variant Title", rect, TargetState::Hidden);
    const Window lower = target.Open(L"case variant title", rect, TargetState::Hidden);
    const std::wstring longTitle = L"Long title " + std::wstring(289, L'z');
    ASSERT_EQ(longTitle.size(), 300u);
    target.Open(longTitle, rect, TargetState::Hidden);
    target.Open(L"", rect, TargetState::Hidden);
    target.Open(L"zz last of all", rect);

    const std::vector<std::wstring> expected = ExpectedWindowList();
    const std::wstring firstCase = FirstEnumerated({upper, lower}).Title();
    kf.RefreshWindowList();
    const std::vector<std::wstring> lines = kf.WindowList();

    EXPECT_EQ(CountLines(lines, L"Untitled - Notepad"), 1);
    EXPECT_EQ(CountLines(lines, firstCase), 1) << Narrow(firstCase);
    EXPECT_FALSE(Contains(lines, firstCase == upper.Title() ? lower.Title() : upper.Title()));
    EXPECT_TRUE(Contains(lines, longTitle.substr(0, 255)));
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(),
                            [](const std::wstring& line) { return line.size() <= 255; }));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), L"") << "all untitled windows give one empty first line";
    EXPECT_EQ(CountLines(lines, L""), 1);
    EXPECT_EQ(kf.Control("ListBox1").SelectedLine(), 0);
    EXPECT_TRUE(Contains(lines, L"Kestrafold"));
    // The whole list, in the order of the title comparison; only checked when the desktop held
    // still while the program enumerated it.
    if (ExpectedWindowList() == expected) {
        EXPECT_EQ(lines, expected);
    }
}

TEST(WindowList, RefreshSelectsLineZeroAgainAndOnlyRefreshUpdatesTheList) {
    TargetProcess target;
    const Window early = target.Open(L"Listed then closed", Rect::FromSize(70, 70, 300, 200));
    // More lines than the list shows, so that it can be scrolled away from line 0.
    for (int filler = 0; filler < 30; ++filler) {
        target.Open(L"Scroll filler " + std::to_wstring(filler), Rect::FromSize(90, 90, 200, 100),
                    TargetState::Hidden);
    }
    Kestrafold kf;
    kf.Start();
    const Window list = kf.Control("ListBox1");
    ASSERT_GE(list.LineCount(), 33);
    list.SelectLine(2);
    ASSERT_EQ(list.SelectedLine(), 2);
    kf.RefreshWindowList();
    EXPECT_EQ(list.SelectedLine(), 0);

    // The same windows again, from the far end of the list: back to line 0, scrolled to the top.
    list.SelectLine(list.LineCount() - 1);
    list.Send(LB_SETTOPINDEX, static_cast<WPARAM>(list.LineCount() - 1));
    ASSERT_GT(list.Send(LB_GETTOPINDEX), 0);
    const std::vector<std::wstring> before = kf.WindowList();
    kf.RefreshWindowList();
    EXPECT_EQ(kf.WindowList(), before);
    EXPECT_EQ(list.SelectedLine(), 0);
    EXPECT_EQ(list.Send(LB_GETTOPINDEX), 0);

    // A window closed or opened since the last refresh shows only after the next one.
    target.Close(early);
    target.Open(L"Opened after the refresh", Rect::FromSize(80, 80, 300, 200));
    EXPECT_TRUE(Contains(kf.WindowList(), L"Listed then closed"));
    EXPECT_FALSE(Contains(kf.WindowList(), L"Opened after the refresh"));
    kf.RefreshWindowList();
    EXPECT_FALSE(Contains(kf.WindowList(), L"Listed then closed"));
    EXPECT_TRUE(Contains(kf.WindowList(), L"Opened after the refresh"));
}

} // namespace
} // namespace kfe2e
