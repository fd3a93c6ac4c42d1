#pragma once
// The rules run once over the visible main windows: the watcher's full run (at its start, on
// "Apply rules now", once a change of displays has settled) and `/apply /quiet`. Only windows a
// person sees as a program's main window are ever found: a hidden window with a matching title
// (many programs have hidden helper windows titled like them) is never shown, a program's
// dialog, message box, palette or tool window is never moved, and a window its program has
// cloaked (an app's frame before it opens) waits until it is shown. Every such window with a
// matching title is placed, not only the first one of each title. The run is the shared one
// (RunRules), so rows, order, reports and skipped rows are as `/apply`'s.

#include "apply/stored_run.h"
#include "rules/window_run.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/placement_tracker.h"
#include "watcher_decisions/restore_maximize.h"

#include <functional>
#include <vector>

namespace kf {

struct VisibleRun {
    StoredRunResult result;
    // Windows with a matching title that their program keeps cloaked: each is to be placed once
    // it is shown.
    std::vector<WindowHandle> notShownYet;
};

// The targets of the rules that can run: what a survey for the run is to look for.
std::vector<RowTarget> RowTargetsOf(const std::vector<Rule>& rules);

// Runs `rules` (PrepareRows, as RunRules) over the visible windows of `survey` that are
// not ignored, with the quiet calls (no window brought to the front, no focus taken, a
// minimized window kept minimized with the rule's place to restore to), every change taken
// down in `undo` first. `recheckWait` as in RunStoredRows.
VisibleRun RunOverVisibleMainWindows(const std::vector<Rule>& rules,
                                     const std::vector<SurveyedWindow>& survey, UndoRecorder& undo,
                                     std::vector<MonitorArea> monitors, bool visibleFrame,
                                     const std::function<void()>& recheckWait = {});

// The same run over the same windows through `ops`, as `kind` says: with RunKind::WhatIf and
// calls that change nothing, what the run would do (`/apply /quiet /whatif`).
VisibleRun RunOverVisibleMainWindows(const std::vector<Rule>& rules,
                                     const std::vector<SurveyedWindow>& survey, WindowOps& ops,
                                     std::vector<MonitorArea> monitors, bool visibleFrame,
                                     RunKind kind, const std::function<void()>& recheckWait = {});

// The run over given windows (rules/window_run.h) as a run nobody watches makes it, for
// features that put windows back at places they know (a layout, remembered places, lost
// windows): the quiet calls, a minimized window kept minimized with its place to restore to,
// the asks in the visible frame's numbers with `visibleFrame`, every change taken down in `undo`
// first, a window already in place or out of reach left alone; with `recheckWait`, one more
// look at the windows placed (RecheckPlaced). Returns a report per request, in their order.
// Keep the record afterwards with KeepForUndo (platform/system/undo_store.h). `marks`: the
// watcher's (see QuietRecordedOps in quiet_calls.h); none where the run ends with this call.
std::vector<WindowReport> PlaceGivenWindowsQuietly(const std::vector<PlacementRequest>& requests,
                                                   UndoRecorder& undo,
                                                   std::vector<MonitorArea> monitors,
                                                   bool visibleFrame,
                                                   const std::function<void()>& recheckWait = {},
                                                   MaximizeOnRestore* marks = nullptr);

} // namespace kf
