#pragma once
// The watcher's placement of one window as it appears (newly shown, renamed to match), and the
// hold that follows: while the program settles, a window that goes back to its own place is
// placed again (watcher_decisions/settling.h). Only a program's main window is placed, with the quiet calls:
// no window brought to the front, a minimized one kept minimized; a window already where its
// rule wants it is left untouched.

#include "apply/stored_run.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/placement_tracker.h"
#include "watcher_decisions/restore_maximize.h"
#include "watcher_decisions/settling.h"
#include "watcher_decisions/window_kind.h"

#include <cstdint>
#include <vector>

namespace kf {

class WindowPlacer {
public:
    // Every change is taken down in `undo` first; a minimized window to be maximized is marked
    // in `marks`, for when it is restored.
    WindowPlacer(UndoRecorder& undo, MaximizeOnRestore& marks) : undo_(undo), marks_(marks) {}

    // Places the window once by the last of `due.rows` of `rows` (index 0 is row 1) that can run
    // (rows that cannot run are passed over; the earlier rows are overridden by it) and starts
    // holding it. Returns how the window was treated: a window that is not shown yet (cloaked),
    // or whose program does not answer yet, is left for a later look (as not shown yet).
    // `visibleFrame`: the rows' numbers are the visible frame's.
    WindowTreatment Place(const PlacementDue& due, const std::vector<Rule>& rows,
                          bool visibleFrame);
    // Looks at the windows held and places again those their program has moved back.
    void LookAtHeld(std::int64_t now, const std::vector<Rule>& rows, bool visibleFrame);

    SettlingWindows& Held() { return held_; }

private:
    // `again`: a held window placed once more, which goes on with its attempts so far.
    WindowTreatment PlaceRows(const PlacementDue& due, const std::vector<Rule>& rows,
                              bool visibleFrame, bool again);

    UndoRecorder& undo_;
    MaximizeOnRestore& marks_;
    SettlingWindows held_;
};

// The person's last keyboard or mouse input, on the GetTickCount64 clock.
std::int64_t LastInputTick();

} // namespace kf
