#pragma once
// Putting windows back where they stood, through the run that exists: each window is the run's
// step over given windows (PlaceWindows, rules/window_run.h) at its remembered place, with what
// every unattended run does: a window already in place untouched, a place that meets no monitor
// left, each outcome judged and reported, refusals named; the calls go through whatever `ops`
// the caller stacks (quiet, minimized kept minimized, the visible frame, the undo record).

#include "apply/stored_run.h"
#include "layouts/layouts.h"
#include "rules/placement.h"

#include <string>
#include <vector>

namespace kf {

struct RestoreWindow {
    WindowHandle window = 0;
    std::u16string title;   // as it is now
    std::u16string program; // for the report
    WindowPlace place;      // where it goes (maximized goes back maximized)
};

// The windows of a restore's plan (PlanRestore, over `open`) that the run places: those open
// with a place, but for the windows a rule row matches (`ruled`, per open window), which are
// left to their rows: the rules win.
std::vector<RestoreWindow> RestoreWindowsOf(const std::vector<RestoreStep>& steps,
                                            const std::vector<OpenWindow>& open,
                                            const std::vector<bool>& ruled);

// One line per window ("Put back ed.exe "a - Ed": 10, 100, 800 x 600: placed."), a line per
// remembered window whose monitor is not present, and the run's summary last; exit codes as
// /apply's (kSomeNotPlaced when a window was not put back).
StoredRunResult RunRestore(const std::vector<RestoreWindow>& windows, WindowOps& ops,
                           std::vector<MonitorArea> monitors, RunKind kind = RunKind::Place);

} // namespace kf
