#include "watch/settling.h"

#include "rules/settle.h"

namespace kf {

void SettlingWindows::Start(const PlacementDue& due, const PlacementAsk& ask, std::int64_t now) {
    // While other windows settle, the look already due stands, so a run of new starts cannot keep
    // putting it off.
    if (windows_.empty())
        nextLook_ = now + kLookEveryMs;
    windows_[due.handle] = Settling{due, ask, now + kPeriodMs, 0};
}

void SettlingWindows::PlacedAgain(WindowHandle window, std::int64_t now) {
    const auto found = windows_.find(window);
    if (found != windows_.end())
        found->second.until = now + kPeriodMs;
}

std::vector<PlacementDue>
SettlingWindows::Look(std::int64_t now, const std::function<SettledWindow(WindowHandle)>& look,
                      const std::function<std::vector<WindowRect>()>& monitors) {
    std::vector<PlacementDue> again;
    std::vector<WindowRect> monitorRects;
    bool monitorsRead = false;
    for (auto it = windows_.begin(); it != windows_.end();) {
        Settling& settling = it->second;
        if (now >= settling.until) {
            it = windows_.erase(it);
            continue;
        }
        const SettledWindow state = look(it->first);
        if (!state.exists) {
            it = windows_.erase(it);
            continue;
        }
        if (!monitorsRead) {
            monitorRects = monitors();
            monitorsRead = true;
        }
        if (MeetsAsk(settling.ask, {true, state.rect, state.maximized, 0, state.slack},
                     monitorRects)) {
            ++it;
            continue;
        }
        if (settling.placedAgain >= kMostPlacementsAgain) {
            it = windows_.erase(it); // it keeps going back: left where the program wants it
            continue;
        }
        ++settling.placedAgain;
        again.push_back(settling.due);
        ++it;
    }
    nextLook_ = now + kLookEveryMs;
    return again;
}

} // namespace kf
