/*
 * Keeps one entry per placed window and decides on each look whether to wait, place again or let
 * go. Start opens an entry, and Look returns the windows to place without placing them. The caller
 * then reports each one through PlacedAgain, which renews the period but keeps the attempt count.
 */
#include "watcher_decisions/settling.h"

#include "rules/settle.h"

namespace kf {

void SettlingWindows::Start(const PlacementDue& due, const PlacementAsk& ask, std::int64_t placedAt,
                            bool taken) {
    // Only the first window sets the timer, so further starts cannot keep pushing the look back.
    if (windows_.empty())
        nextLook_ = placedAt + kLookEveryMs;
    windows_[due.handle] = Settling{due, ask, placedAt, placedAt + kPeriodMs, 0, taken};
}

void SettlingWindows::PlacedAgain(WindowHandle window, std::int64_t placedAt, bool taken) {
    const auto found = windows_.find(window);
    if (found == windows_.end())
        return;
    found->second.placedAt = placedAt;
    found->second.until = placedAt + kPeriodMs;
    found->second.taken = taken;
}

std::vector<PlacementDue>
SettlingWindows::Look(std::int64_t now, const std::function<SettledWindow(WindowHandle)>& look,
                      const std::function<std::vector<WindowRect>()>& monitors,
                      std::int64_t lastInput, WindowHandle foreground) {
    std::vector<PlacementDue> again;
    std::vector<WindowRect> monitorRects;
    bool monitorsRead = false;
    for (auto it = windows_.begin(); it != windows_.end();) {
        Settling& settling = it->second;
        if (now >= settling.until) {
            it = windows_.erase(it);
            continue;
        }
        // The callbacks run while an iterator and a reference into windows_ are held, so they must
        // not add or erase entries.
        const SettledWindow state = look(it->first);
        if (!state.exists) {
            it = windows_.erase(it);
            continue;
        }
        if (!monitorsRead) {
            monitorRects = monitors();
            monitorsRead = true;
        }
        // Tested before the person's input, so a click in a window still at its place does not end
        // the hold.
        if (MeetsAsk(settling.ask, {true, state.rect, state.maximized, 0, state.slack},
                     monitorRects)) {
            settling.taken = true;
            ++it;
            continue;
        }
        if (lastInput > settling.placedAt && foreground != 0 && it->first == foreground) {
            it = windows_.erase(it); // the person's doing: where the person puts it, it stays
            continue;
        }
        // Placed at 1000 and not taken, a window is waited for until 3000.
        if (!settling.taken && now < settling.placedAt + kTakeInMs) {
            ++it; // the placement is still on its way to the window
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
