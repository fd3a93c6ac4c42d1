#include "core/context_menu.h"

#include <gtest/gtest.h>

namespace {

TEST(ContextMenuPoint, TheKeyboardsMinusOnesWhateverTheirWidthAndEveryClickAsItWas) {
    struct Case {
        std::int64_t lParam;
        std::optional<kf::ScreenPoint> point;
    };
    const Case cases[] = {
        // The keyboard: (-1, -1) sign-extended, and as MAKELPARAM(-1, -1) makes it on 64-bit.
        {-1, std::nullopt},
        {0xFFFFFFFFLL, std::nullopt},
        // Clicks, on displays left of and above the main one too.
        {0, kf::ScreenPoint{0, 0}},
        {(200LL << 16) | 100, kf::ScreenPoint{100, 200}},
        {0x0000FFFFLL, kf::ScreenPoint{-1, 0}},                // x -1 alone is a click
        {0xFFFF0000LL, kf::ScreenPoint{0, -1}},                // and so is y -1 alone
        {(300LL << 16) | 0xF830, kf::ScreenPoint{-2000, 300}}, // a display to the left
        {0xFC18FFFELL, kf::ScreenPoint{-2, -1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lParam);
        EXPECT_EQ(kf::ContextMenuPoint(c.lParam), c.point);
    }
}

} // namespace
