/*
 * Puts monitors into one order and answers two questions about them: whether two arrangements are
 * the same, and which monitor a rectangle lies on. MakeArrangement folds and sorts;
 * SameArrangement compares index by index, so both its arguments need to have been sorted that
 * way. The index MonitorOf returns counts in the order of the list it is given.
 */
#include "arrangements/arrangement.h"

#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace kf {
namespace {

// Widened to 64 bits before subtracting: from -2,000,000,000 to 2,000,000,000 is 4,000,000,000,
// more than a signed 32-bit number holds.
std::int64_t Width(const WindowRect& rect) {
    return std::int64_t{rect.right} - rect.left;
}

std::int64_t Height(const WindowRect& rect) {
    return std::int64_t{rect.bottom} - rect.top;
}

auto OrderKey(const DisplayMonitor& monitor) {
    return std::make_tuple(std::u16string_view(monitor.identity), Width(monitor.rect),
                           Height(monitor.rect), monitor.rect.left, monitor.rect.top);
}

bool SameMonitor(const DisplayMonitor& left, const DisplayMonitor& right) {
    if (left.identity != right.identity)
        return false;
    if (left.identity.empty())
        return left.rect == right.rect;
    return Width(left.rect) == Width(right.rect) && Height(left.rect) == Height(right.rect);
}

// Spans 0 to 100 and 80 to 200 share 20; spans apart give a negative number. Both sides are tested
// before multiplying, as two negatives would make a positive area.
std::int64_t Overlap(const WindowRect& a, const WindowRect& b) {
    const std::int64_t width = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t height = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

} // namespace

Arrangement MakeArrangement(std::vector<DisplayMonitor> monitors) {
    // Folding comes first because the sort compares the identities.
    for (DisplayMonitor& monitor : monitors)
        monitor.identity = FoldAsciiCase(monitor.identity);
    std::sort(
        monitors.begin(), monitors.end(),
        [](const DisplayMonitor& a, const DisplayMonitor& b) { return OrderKey(a) < OrderKey(b); });
    return Arrangement{std::move(monitors)};
}

bool SameArrangement(const Arrangement& left, const Arrangement& right) {
    // Both are in the fixed order, and position comes last in it, so the same monitors stand
    // at the same index even when they have moved.
    return std::equal(left.monitors.begin(), left.monitors.end(), right.monitors.begin(),
                      right.monitors.end(), SameMonitor);
}

std::optional<std::size_t> MonitorOf(const Arrangement& arrangement, const WindowRect& rect) {
    std::optional<std::size_t> best;
    std::int64_t bestOverlap = 0;
    for (std::size_t index = 0; index < arrangement.monitors.size(); ++index) {
        const std::int64_t overlap = Overlap(arrangement.monitors[index].rect, rect);
        // Strictly greater: on a tie the lower index stays, and an overlap of 0 is never chosen.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = index;
        }
    }
    return best;
}

} // namespace kf
