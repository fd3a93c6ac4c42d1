#pragma once
// The lost windows among the visible main windows brought back: `/rescue` (and `/rescue
// /whatif`) and the watcher's "Bring lost windows back". The windows are those the runs nobody
// watches may touch (a program's main windows: no dialog, tool window, hidden or cloaked
// window, nor this program's own), looked at and placed with the quiet calls of those runs (no
// window brought to the front, no focus taken, a minimized window kept minimized with its new
// place to restore to), every change taken down for undoing first, in the numbers of the
// setting Numbers are the visible frame.

#include "rescue/rescue_run.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/placement_tracker.h"
#include "watcher_decisions/restore_maximize.h"

#include <functional>
#include <vector>

namespace kf {

// The windows of `survey` the rescue looks at, each with the place it restores to where it is
// minimized or maximized.
std::vector<RescueCandidate> RescueCandidatesOf(const std::vector<SurveyedWindow>& survey);

// Brings back the lost windows of `survey` with the quiet calls, each change taken down in
// `undo` first. `recheckWait` as in BringBackLostWindows; `marks` as in QuietRecordedOps
// (quiet_calls.h): the watcher's, none for `/rescue`.
RescueResult RescueLostWindows(const std::vector<SurveyedWindow>& survey, UndoRecorder& undo,
                               const std::vector<MonitorArea>& monitors, bool visibleFrame,
                               const std::function<void()>& recheckWait = {},
                               MaximizeOnRestore* marks = nullptr);

// What that would do, changing nothing (`/rescue /whatif`).
RescueResult RescueLostWindowsWhatIf(const std::vector<SurveyedWindow>& survey,
                                     const std::vector<MonitorArea>& monitors, bool visibleFrame);

} // namespace kf
