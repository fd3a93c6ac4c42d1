#pragma once
// Every window put back where it stood for the display arrangement present: the watcher's,
// once an arrangement seen before has returned or on "Put every window back now", and
// `/restore`'s. The windows are read afresh; the run is the unattended one (quiet: no window
// brought to the front, no focus taken; a minimized window stays minimized with its restored
// place set; the visible frame as the record's numbers are; every change taken down in `undo`
// first, so that the whole put-back is one entry of the undo record).

#include "apply/stored_run.h"
#include "arrangements/record.h"
#include "arrangements/window_match.h"
#include "rules/row_target.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/restore_maximize.h"

#include <vector>

namespace kf {

// Every visible main window now, as the memory knows windows: who it is, its program and title.
std::vector<OpenWindow> OpenMainWindows();

// Puts the windows of `record` (the record of `present`) back, each open window matched to
// where it (or its predecessor) stood; a window a rule row matches (`ruleTargets`) is left to
// its row. With RunKind::WhatIf nothing is changed and `undo` is not used (it may be null).
// `marks`: the watcher's windows to maximize once restored (see QuietRecordedOps); none for
// `/restore`.
StoredRunResult PutBackWindows(const PlacesRecord& record, const Arrangement& present,
                               const std::vector<RowTarget>& ruleTargets, UndoRecorder* undo,
                               RunKind kind = RunKind::Place, MaximizeOnRestore* marks = nullptr);

} // namespace kf
