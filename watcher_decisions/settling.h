#pragma once
// The watcher holds a window it has just placed at its rule's place while the program settles:
// many programs put their window back at their own place shortly after it opens. A move away
// within kPeriodMs of the watcher's latest placement of the window is answered with the
// placement again, kMostPlacementsAgain times at most; then the window is left where it is.
// The period runs from each placement, not from the first, so what a program that keeps moving
// its window back gets does not depend on how fast the watcher found or answered it. Only a
// move away after the window has taken the placement is a move back: a busy program takes an
// asynchronous placement in late, and a window still standing where it was is then waited for
// (kTakeInMs at most) rather than placed again, which would spend an attempt on a placement
// that was merely late. The person wins, and only the person: a move the person makes (the
// move-size loop, where the system reports it), or any change of the window's place or state
// after the person's last keyboard or mouse input came later than the placement while the window
// is the foreground window (a double-click on the title bar, the maximize button, Win+arrow
// keys, a snap layout), ends the hold at once. Input aimed elsewhere is no answer to the
// placement: the person's last input is counted for the whole session (a pointer moving
// anywhere, or, under Wine, a window moving under the resting pointer, counts), so keys typed
// into another window, or the pointer resting or moving while the window is not the one in
// front, keep the hold, and a program that moves its window back then is held as before. A move
// after the period is the person's anyway.

#include "rules/outcome.h"
#include "watcher_decisions/placement_tracker.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kf {

class SettlingWindows {
public:
    static constexpr std::int64_t kPeriodMs = 3000;
    static constexpr int kMostPlacementsAgain = 3;
    // How often the settling windows are looked at (where no location events arrive).
    static constexpr std::int64_t kLookEveryMs = 100;
    // How long a placement the window has not taken yet is waited for before it is made again.
    static constexpr std::int64_t kTakeInMs = 2000;

    // The watcher has placed `due.handle` at `placedAt` (when it asked), the last of `due.rows`
    // asking `ask`; `taken`: the window was seen to take it. A window already settling starts
    // over.
    void Start(const PlacementDue& due, const PlacementAsk& ask, std::int64_t placedAt, bool taken);
    // A window that Look returned has been placed again: its period starts over from
    // `placedAt`.
    void PlacedAgain(WindowHandle window, std::int64_t placedAt, bool taken);
    // The person began or ended moving or sizing the window.
    void MovedByPerson(WindowHandle window) { windows_.erase(window); }
    void Forget(WindowHandle window) { windows_.erase(window); }
    // The person undid the last placements: what they put back is theirs, not the program's.
    void Clear() { windows_.clear(); }

    bool Empty() const { return windows_.empty(); }
    std::size_t Count() const { return windows_.size(); }
    // When the next look is due; meaningful only while some window settles.
    std::int64_t NextLookAt() const { return nextLook_; }

    // Looks at every settling window through `look` (how it stands now) and returns those to
    // place again now, counting the attempt: those that left their place after taking the
    // latest placement, and those that have not taken it kTakeInMs after it was made. A window
    // whose period is over, that is gone (the look says so also for a hidden or minimized
    // window), that left its place once more after its last attempt, or that left its place
    // after the person's input at it (`lastInput`, the time of the person's last keyboard or
    // mouse input, later than the window's latest placement, while it is `foreground`, the
    // window in front now) is no longer watched. `monitors` (the monitors' full rectangles) are
    // asked for only when some window settles.
    std::vector<PlacementDue> Look(std::int64_t now,
                                   const std::function<SettledWindow(WindowHandle)>& look,
                                   const std::function<std::vector<WindowRect>()>& monitors,
                                   std::int64_t lastInput = INT64_MIN, WindowHandle foreground = 0);

private:
    struct Settling {
        PlacementDue due;
        PlacementAsk ask;
        std::int64_t placedAt = 0; // the latest placement
        std::int64_t until = 0;
        int placedAgain = 0;
        bool taken = false; // seen at the ask since the latest placement
    };
    std::unordered_map<WindowHandle, Settling> windows_;
    std::int64_t nextLook_ = 0;
};

} // namespace kf
