/*
 * Holds one due time per window: Add sets it, TakeDue hands over and removes what is due, and
 * NextMs finds the earliest.
 */
#include "watcher_decisions/cloaked_windows.h"

#include <algorithm>
#include <limits>

namespace kf {

void CloakedWindows::Add(WindowHandle window, std::int64_t nowMs, bool eventsTrusted) {
    // Adding a window again overwrites its time.
    waiting_[window] = nowMs + (eventsTrusted ? kLookAgainTrustedMs : kLookAgainMs);
}

std::vector<WindowHandle> CloakedWindows::TakeDue(std::int64_t nowMs) {
    std::vector<WindowHandle> due;
    for (const auto& [window, at] : waiting_)
        if (at <= nowMs)
            due.push_back(window);
    // Erased in a second pass, since erasing inside the loop above would invalidate its iterator.
    for (const WindowHandle window : due)
        waiting_.erase(window);
    std::sort(due.begin(), due.end()); // the same order whatever the map's
    return due;
}

std::int64_t CloakedWindows::NextMs() const {
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    for (const auto& item : waiting_)
        next = std::min(next, item.second);
    return next;
}

} // namespace kf
