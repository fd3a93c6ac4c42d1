#include "rules/dpi_rounding.h"
#include "rules/outcome.h"
#include "rules/reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kf {
namespace {

// A 1920 x 1080 monitor with a 40 px taskbar at the bottom, at `dpi`.
MonitorArea Primary(std::uint32_t dpi = 96) {
    return {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, dpi};
}

WindowRect At(std::int32_t x, std::int32_t y, std::int32_t width = 640, std::int32_t height = 480) {
    return {x, y, x + width, y + height};
}

TEST(Reach, AWindowMustShowACaptionHighStripOfItsTopInsideAWorkArea) {
    const FrameMargins win10at100{7, 0, 7, 7};
    const FrameMargins win10at150{11, 0, 11, 11};
    const FrameMargins win10at200{14, 0, 14, 14};
    const FrameMargins win11Border{1, 0, 1, 1};
    const MonitorArea right{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 96};
    const struct {
        const char* name;
        WindowRect rect;
        std::optional<FrameMargins> margins;
        std::vector<MonitorArea> monitors;
        bool reachable;
    } cases[] = {
        {"7 px on the monitor, all of it invisible border",
         At(1913, 100),
         win10at100,
         {Primary()},
         false},
        {"7 px on the monitor, no borders known", At(1913, 100), std::nullopt, {Primary()}, false},
        {"the same with the right-hand monitor there",
         At(1913, 100),
         win10at100,
         {Primary(), right},
         true},
        {"snapped left on the primary one", At(-7, 0, 974, 1047), win10at100, {Primary()}, true},
        {"100 px on the monitor, no borders", At(1820, 100), std::nullopt, {Primary()}, true},
        {"Windows 11: 8 px on it, one of them its visible border",
         At(1912, 100),
         win11Border,
         {Primary()},
         false},
        {"150 %: 150 visible px at the left edge", At(-479, 100), win10at150, {Primary(144)}, true},
        {"200 %: 150 visible px are less than a grab's width",
         At(1756, 100),
         win10at200,
         {Primary(192)},
         false},
        {"200 %: 200 visible px are enough", At(1706, 100), win10at200, {Primary(192)}, true},
        {"its top in the full rectangle but under the taskbar",
         At(100, 1045),
         std::nullopt,
         {Primary()},
         false},
        {"only 20 px of its top above the taskbar",
         At(100, 1020),
         std::nullopt,
         {Primary()},
         false},
        {"40 px of its top above the taskbar", At(100, 1000), std::nullopt, {Primary()}, true},
        {"5 px above the top of the screen", At(100, -5), std::nullopt, {Primary()}, true},
        {"its caption above the top of the screen", At(100, -30), std::nullopt, {Primary()}, false},
        {"a small window wholly on screen", At(100, 100, 50, 20), std::nullopt, {Primary()}, true},
        {"under a taskbar at the top",
         At(100, 0),
         std::nullopt,
         {{{0, 0, 1920, 1080}, {0, 40, 1920, 1080}, 96}},
         false},
        {"no monitors", At(100, 100), std::nullopt, {}, false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(IsReachable(item.rect, item.margins, item.monitors), item.reachable) << item.name;
}

TEST(Reach, TheButtonNamesAWindowPlacedOutOfReachOffScreen) {
    const std::vector<MonitorArea> areas{Primary()};
    const PlacementAsk ask{1913, 100, 640, 480, false};
    SettledWindow settled;
    settled.rect = AskedRect(ask);
    settled.margins = FrameMargins{7, 0, 7, 7};
    EXPECT_EQ(JudgePlacement(ask, settled, FullRects(areas), areas), PlacementOutcome::OffScreen);
    EXPECT_EQ(JudgePlacement(ask, settled, FullRects(areas)), PlacementOutcome::Placed)
        << "without work areas it is judged by touching, as before";
    EXPECT_EQ(JudgeWhatIf(ask, settled, FullRects(areas), areas), PlacementOutcome::NoMonitor);
}

// The slack is what the round trip really does, no more: the farthest any edge comes back,
// measured over a span of edges wider than any monitor, at every common scale.
TEST(DpiRounding, TheSlackIsTheFarthestAScaledEdgeComesBack) {
    const struct {
        std::uint32_t dpi;
        std::int32_t slack;
    } cases[] = {{120, 1}, {144, 1}, {168, 1}, {192, 1}, {216, 1},
                 {240, 1}, {288, 1}, {336, 2}, {384, 2}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.dpi);
        std::int32_t farthest = 0;
        for (std::int32_t x = -8000; x <= 8000; ++x)
            farthest = std::max(farthest, std::abs(ScaledRoundTrip(x, item.dpi) - x));
        EXPECT_EQ(farthest, item.slack) << "measured";
        EXPECT_EQ(DpiRoundingSlack(item.dpi, true), item.slack);
        EXPECT_EQ(DpiRoundingSlack(item.dpi, false), 0) << "the same awareness is not scaled";
    }
    EXPECT_EQ(DpiRoundingSlack(96, true), 0);
}

TEST(DpiRounding, APlaceOnePixelOffCountsAsTakenOnlyWithTheSlack) {
    const PlacementAsk ask{101, 51, 641, 481, false};
    SettledWindow settled;
    settled.rect = {ScaledRoundTrip(101, 144), ScaledRoundTrip(51, 144), ScaledRoundTrip(742, 144),
                    ScaledRoundTrip(532, 144)};
    ASSERT_NE(settled.rect, AskedRect(ask));
    const std::vector<WindowRect> monitors{{0, 0, 1920, 1080}};
    EXPECT_EQ(JudgePlacement(ask, settled, monitors), PlacementOutcome::NotTaken);
    settled.slack = DpiRoundingSlack(144, true);
    EXPECT_EQ(JudgePlacement(ask, settled, monitors), PlacementOutcome::Placed);
    EXPECT_EQ(JudgeWhatIf(ask, settled, monitors), PlacementOutcome::AlreadyInPlace);
    settled.rect.left -= 2;
    EXPECT_EQ(JudgePlacement(ask, settled, monitors), PlacementOutcome::NotTaken);
}

} // namespace
} // namespace kf
