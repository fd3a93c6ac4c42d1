#include "rules/frame_margins.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

TEST(FrameMargins, AreHowFarTheRectangleLiesOutsideTheVisibleFrame) {
    const WindowRect window{93, 100, 1047, 1047};
    const struct {
        const char* name;
        std::optional<WindowRect> frame;
        std::optional<FrameMargins> margins;
    } cases[] = {
        {"Windows 10 at 100 %: 7 px left, right and bottom", WindowRect{100, 100, 1040, 1040},
         FrameMargins{7, 0, 7, 7}},
        {"no frame bounds (no desktop window manager)", std::nullopt, std::nullopt},
        {"a frame as large as the rectangle", window, FrameMargins{}},
        {"a frame that sticks out", WindowRect{90, 100, 1040, 1040}, std::nullopt},
        {"an empty frame", WindowRect{100, 100, 100, 1040}, std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(MarginsBetween(window, item.frame), item.margins) << item.name;
}

TEST(FrameMargins, TakenOffAndPutBackAgree) {
    const FrameMargins margins{7, 0, 7, 7};
    const WindowRect frame{0, 0, 960, 1040};
    EXPECT_EQ(WithMargins(frame, margins), (WindowRect{-7, 0, 967, 1047}));
    EXPECT_EQ(WithoutMargins(WithMargins(frame, margins), margins), frame);
}

} // namespace
} // namespace kf
