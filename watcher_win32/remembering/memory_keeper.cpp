#include "watcher_win32/remembering/memory_keeper.h"

#include <utility>

namespace kf {

void MemoryKeeper::Looked(std::int64_t nowMs, const std::vector<StandingWindow>& standings) {
    lastLookMs_ = nowMs;
    std::vector<std::pair<WindowHandle, WindowRect>> places;
    places.reserve(standings.size());
    for (const StandingWindow& standing : standings)
        places.emplace_back(reinterpret_cast<WindowHandle>(standing.window), standing.rect);
    for (const auto& kept : history_.Look(nowMs, places))
        static_cast<void>(kept); // taken into the arrangement's record (next step)
}

} // namespace kf
