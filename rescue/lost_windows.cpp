#include "rescue/lost_windows.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kf {
namespace {

// How far apart two ranges lie along one axis: 0 where they overlap or touch.
std::int64_t Gap(std::int64_t low1, std::int64_t high1, std::int64_t low2, std::int64_t high2) {
    if (high1 < low2)
        return low2 - high1;
    if (high2 < low1)
        return low1 - high2;
    return 0;
}

std::int64_t Overlap(std::int64_t low1, std::int64_t high1, std::int64_t low2, std::int64_t high2) {
    return std::max<std::int64_t>(0, std::min(high1, high2) - std::max(low1, low2));
}

// A monitor's work area, or its whole rectangle where the work area is empty (as a system that
// reports none would give it).
WindowRect WorkOf(const MonitorArea& monitor) {
    const WindowRect& work = monitor.work;
    return work.right > work.left && work.bottom > work.top ? work : monitor.full;
}

std::int32_t Narrowed(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The least move along one axis that brings [low, low + size) into [areaLow, areaHigh); `size`
// is at most the area's.
std::int64_t Into(std::int64_t low, std::int64_t size, std::int64_t areaLow,
                  std::int64_t areaHigh) {
    return std::clamp(low, areaLow, areaHigh - size);
}

} // namespace

std::optional<std::size_t> NearestMonitor(const WindowRect& rect,
                                          const std::vector<MonitorArea>& monitors) {
    std::optional<std::size_t> best;
    std::int64_t bestOverlap = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const WindowRect& full = monitors[index].full;
        const std::int64_t overlap = Overlap(rect.left, rect.right, full.left, full.right) *
                                     Overlap(rect.top, rect.bottom, full.top, full.bottom);
        const std::int64_t dx = Gap(rect.left, rect.right, full.left, full.right);
        const std::int64_t dy = Gap(rect.top, rect.bottom, full.top, full.bottom);
        // Squared, in floating point: a gap across the whole 32-bit range squared does not fit
        // in 64 bits.
        const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        const bool better =
            overlap > 0 ? overlap > bestOverlap : bestOverlap == 0 && distance < bestDistance;
        if (!best || better) {
            best = index;
            bestOverlap = overlap;
            bestDistance = overlap > 0 ? 0.0 : distance;
        }
    }
    return best;
}

std::optional<PlacementAsk> RescuePlace(const LostWindowLook& look,
                                        const std::vector<MonitorArea>& monitors) {
    if (monitors.empty() || IsReachable(look.standing, look.margins, monitors))
        return std::nullopt;
    const WindowRect shows = VisibleFrameOf(look.standing, look.margins);
    const std::optional<std::size_t> nearest = NearestMonitor(shows, monitors);
    if (!nearest)
        return std::nullopt;
    const WindowRect work = WorkOf(monitors[*nearest]);
    // The place it restores to is what is kept; its borders are known only where it is not
    // maximized or minimized, and then it is `standing` itself.
    const WindowRect frame = look.restored ? *look.restored : shows;
    const FrameMargins margins = look.margins.value_or(FrameMargins{});
    const std::int64_t width =
        std::min<std::int64_t>(std::max<std::int64_t>(std::int64_t{frame.right} - frame.left, 0),
                               std::int64_t{work.right} - work.left);
    const std::int64_t height =
        std::min<std::int64_t>(std::max<std::int64_t>(std::int64_t{frame.bottom} - frame.top, 0),
                               std::int64_t{work.bottom} - work.top);
    const std::int64_t left = Into(frame.left, width, work.left, work.right);
    const std::int64_t top = Into(frame.top, height, work.top, work.bottom);
    PlacementAsk ask;
    ask.x = Narrowed(left - margins.left);
    ask.y = Narrowed(top - margins.top);
    ask.width = Narrowed(width + margins.left + margins.right);
    ask.height = Narrowed(height + margins.top + margins.bottom);
    ask.maximize = look.maximized;
    return ask;
}

} // namespace kf
