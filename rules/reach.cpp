/*
 * Reduces a window's rectangle to its visible frame, then tries that frame against one monitor
 * after another, stopping at the first whose work area shows enough of its top. Sums are made in
 * 64 bits, so coordinates near the 32-bit limits cannot overflow.
 */
#include "rules/reach.h"

#include <algorithm>

namespace kf {
namespace {

// Rounds to the nearest pixel by adding half the divisor: 25 at 120 DPI is (3000 + 48) / 96 = 31.
// A DPI of 0 counts as 96.
std::int64_t Scaled(std::int32_t value96, std::uint32_t dpi) {
    return (std::int64_t{value96} * (dpi == 0 ? 96 : dpi) + 48) / 96;
}

} // namespace

bool IsReachable(const WindowRect& rect, const std::optional<FrameMargins>& margins,
                 const std::vector<MonitorArea>& monitors) {
    const WindowRect frame = margins ? WithoutMargins(rect, *margins) : rect;
    if (frame.right <= frame.left || frame.bottom <= frame.top)
        return false;
    for (const MonitorArea& monitor : monitors) {
        const std::int64_t caption = Scaled(kCaptionHeight96, monitor.dpi);
        const std::int64_t grab = std::min<std::int64_t>(Scaled(kGrabWidth96, monitor.dpi),
                                                         std::int64_t{frame.right} - frame.left);
        // At 96 DPI the band is 48 high: with the work area starting at 0, a frame top of -20
        // leaves 28 visible rows and passes, while -25 leaves 23 and fails.
        const std::int64_t bandBottom =
            std::min<std::int64_t>(frame.bottom, std::int64_t{frame.top} + 2 * caption);
        const std::int64_t top = std::max<std::int64_t>(frame.top, monitor.work.top);
        const std::int64_t bottom = std::min<std::int64_t>(bandBottom, monitor.work.bottom);
        const std::int64_t left = std::max<std::int64_t>(frame.left, monitor.work.left);
        const std::int64_t right = std::min<std::int64_t>(frame.right, monitor.work.right);
        // A frame lower than a caption need only show its whole height.
        const std::int64_t high =
            std::min<std::int64_t>(caption, std::int64_t{frame.bottom} - frame.top);
        if (bottom - top >= high && right - left >= grab)
            return true;
    }
    return false;
}

std::vector<WindowRect> FullRects(const std::vector<MonitorArea>& monitors) {
    std::vector<WindowRect> rects;
    rects.reserve(monitors.size());
    for (const MonitorArea& monitor : monitors)
        rects.push_back(monitor.full);
    return rects;
}

} // namespace kf
