/*
 * Checks that a window rectangle, given by its edges, becomes the four number texts a rule takes,
 * and that a rule run with those texts puts the window back.
 */
#include <gtest/gtest.h>

#include "fake_window_ops.h"
#include "rules/capture.h"
#include "rules/placement.h"

namespace kf {
namespace {

using Texts = std::array<std::u16string, 4>;

TEST(CaptureNumberTexts, WritesLeftTopWidthHeight) {
    EXPECT_EQ(CaptureNumberTexts(WindowRect{100, 50, 600, 450}),
              (Texts{u"100", u"50", u"500", u"400"}));
    EXPECT_EQ(CaptureNumberTexts(WindowRect{-8, -8, 1928, 1048}),
              (Texts{u"-8", u"-8", u"1936", u"1056"}));
    EXPECT_EQ(CaptureNumberTexts(WindowRect{-1920, -300, -1000, -100}),
              (Texts{u"-1920", u"-300", u"920", u"200"}));
    // A rectangle of no size still gives "0" four times, unlike no window at all, which gives
    // empty texts.
    EXPECT_EQ(CaptureNumberTexts(WindowRect{0, 0, 0, 0}), (Texts{u"0", u"0", u"0", u"0"}));
}

TEST(CaptureNumberTexts, NoWindowEmptiesTheFourBoxes) {
    EXPECT_EQ(CaptureNumberTexts(std::nullopt), (Texts{u"", u"", u"", u""}));
}

TEST(CaptureNumberTexts, ExtremeEdgesDoNotOverflow) {
    // The width is 2147483647 - (-2147483648) = 4294967295, which does not fit a signed 32-bit
    // number, so the subtraction needs a wider type.
    EXPECT_EQ(CaptureNumberTexts(WindowRect{-2147483647 - 1, 0, 2147483647, 0}),
              (Texts{u"-2147483648", u"0", u"4294967295", u"0"}));
}

TEST(CaptureNumberTexts, CaptureThenRunLeavesTheWindowWhereItWas) {
    const WindowRect rect{100, 50, 600, 450};
    const Texts numbers = CaptureNumberTexts(rect);
    test_support::FakeWindowOps ops;
    const WindowHandle window = ops.AddWindow(u"Untitled - Notepad");
    RunRule({u"Untitled - Notepad", numbers[0], numbers[1], numbers[2], numbers[3]}, false,
            {u"Untitled - Notepad"}, ops);
    // The fake stores a position and a size, so right and bottom are rebuilt by adding.
    const auto& placed = ops.windows[window];
    EXPECT_EQ(placed.x, rect.left);
    EXPECT_EQ(placed.y, rect.top);
    EXPECT_EQ(placed.x + placed.width, rect.right);
    EXPECT_EQ(placed.y + placed.height, rect.bottom);
}

} // namespace
} // namespace kf
