#pragma once
// The calls of every run nobody watches (the watcher's runs and placements, `/apply /quiet`,
// `/rescue`, `/restore`), one stack made in one place: quiet (no window brought to the front, no
// focus taken, the z-order left as it is), a minimized window kept minimized with the rule's
// place to restore to, every change taken down for undo first. `marks`: the watcher's windows
// to maximize once restored; none for a run that ends before anyone restores a window (see
// KeepMinimizedOps). Place through `Calls()`.

#include "platform/system/minimized_placement.h"
#include "platform/system/window_manager.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/restore_maximize.h"

namespace kf {

struct QuietRecordedOps {
    QuietRecordedOps(UndoRecorder& undo, MaximizeOnRestore* marks)
        : keepMinimized(quiet, marks), recording(keepMinimized, undo) {}
    QuietRecordedOps(const QuietRecordedOps&) = delete;
    QuietRecordedOps& operator=(const QuietRecordedOps&) = delete;

    WindowOps& Calls() { return recording; }

    Win32WindowOps quiet{Activation::Quiet};
    KeepMinimizedOps keepMinimized;
    RecordingWindowOps recording;
};

} // namespace kf
