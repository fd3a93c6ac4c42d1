#include "watcher_decisions/layout_settler.h"

#include <algorithm>
#include <utility>

namespace kf {

bool operator==(const MonitorInfo& left, const MonitorInfo& right) {
    return left.rect.left == right.rect.left && left.rect.top == right.rect.top &&
           left.rect.right == right.rect.right && left.rect.bottom == right.rect.bottom &&
           left.dpi == right.dpi && left.identity == right.identity;
}

bool operator==(const MonitorLayout& left, const MonitorLayout& right) {
    return left.monitors == right.monitors;
}

LayoutSettler::LayoutSettler(MonitorLayout current)
    : latest_(std::move(current)), applied_(latest_) {}

void LayoutSettler::Applied(const MonitorLayout& layout) {
    applied_ = layout;
    changedSinceRun_ = !(latest_ == layout);
}

void LayoutSettler::Hint(std::int64_t nowMs) {
    pending_ = true;
    quietSinceMs_ = nowMs;
}

bool LayoutSettler::Sample(std::int64_t nowMs, const MonitorLayout& layout) {
    if (!(layout == latest_)) {
        // Also when it changes back to the layout the rules were applied on: the system may have
        // moved windows in between.
        latest_ = layout;
        changedSinceRun_ = changedSinceRun_ || !(layout == applied_);
        pending_ = true;
        quietSinceMs_ = nowMs;
        return false;
    }
    if (!pending_ || nowMs - quietSinceMs_ < kQuietMs)
        return false;
    pending_ = false;
    if (!changedSinceRun_)
        return false; // the same monitors as at the last run: nothing to put right
    applied_ = latest_;
    changedSinceRun_ = false;
    return true;
}

std::int64_t LayoutSettler::MillisecondsUntilNextSample(std::int64_t nowMs) const {
    if (!pending_) {
        return kIdleSampleIntervalMs;
    }
    return std::clamp<std::int64_t>(quietSinceMs_ + kQuietMs - nowMs, 0, kIdleSampleIntervalMs);
}

} // namespace kf
