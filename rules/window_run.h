#pragma once
// The run that exists, over given windows: each (window, ask) pair placed as every run places a
// window, judged, and reported. Whatever places a list of windows (the rule runs, and any
// feature that puts windows back at places it knows: a restore of a layout, of remembered
// places, a rescue of lost windows) calls PlaceWindows rather than making the calls itself, and
// so gets the same refusal check, reach test, in-place check, quiet or foreground calls,
// visible-frame numbers, outcome and undo.
//
// What it is made of: the calls go through the WindowOps given, so the caller chooses the layers,
// from the outside in:
//   VisibleFrameOps (rules/visible_frame.h)  the asks in the visible frame's numbers, when set;
//   RecordingWindowOps (undo/recording_ops.h) every window taken down for /undo before its
//                                             first change; keep the record afterwards with
//                                             KeepForUndo (platform/system/undo_store.h), which
//                                             keeps only the windows whose place really changed;
//   KeepMinimizedOps (platform/system/minimized_placement.h) a minimized window given its place
//                                             to restore to, left minimized (unattended runs);
//   Win32WindowOps (platform/system/window_manager.h) the real calls, Activation::Quiet for a
//                                             run nobody watches.
// The unattended runs take the last three as one stack, QuietRecordedOps
// (watcher_win32/acting/quiet_calls.h).
// `record` gives the monitors present (monitors, areas) and whether the run changes nothing
// (whatIf, with the calls of WhatIfWindowOps); the reports are added to record.reports in the
// order of the requests. A run that places a window a second time (RecheckPlaced) goes through
// the same calls.

#include "rules/outcome.h"
#include "rules/placement.h"

#include <string>
#include <vector>

namespace kf {

// One window to place, and what to place it at.
struct PlacementRequest {
    WindowHandle window = 0;
    std::u16string title; // as the report names it
    PlacementAsk ask;
    int row = 0; // the rule row that asks, for the report; 0 where no row does
    // The program the window was found by, where a row named it (the report names it too).
    std::u16string program = {};
    NumbersFrom numbers = NumbersFrom::Unsaid;
};

// How the run treats windows that nobody is there to see placed.
enum class Watching {
    // The button's run: every window is placed as asked, the person sees the result.
    Watched,
    // The watcher, `/apply` and `/apply /quiet`: a window that could not be reached at its place
    // (IsReachable, with its invisible borders) is left where it is (NoMonitor), and one that
    // already stands where and as it is asked to is not touched (AlreadyInPlace).
    Unwatched,
};

// Places one window and reports it: a window whose program runs with higher rights is refused
// before any call is made on it; then, unwatched, the reach and in-place checks; then show
// normal, place, maximize if asked, bring forward; and the outcome judged once the window has
// settled (JudgePlacement, or JudgeWhatIf in a run that changes nothing). The report is added to
// record.reports and returned.
WindowReport PlaceWindow(const PlacementRequest& request, WindowOps& ops, RunRecord& record,
                         Watching watching);

// Every request in order, through PlaceWindow. A window asked for twice is placed twice:
// callers that hold several asks for one window decide first (DecideOnce in rules/rule.h).
void PlaceWindows(const std::vector<PlacementRequest>& requests, WindowOps& ops, RunRecord& record,
                  Watching watching);

} // namespace kf
