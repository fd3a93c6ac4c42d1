#pragma once
// Putting windows back where they stood, through the run that exists: each window is a request
// to the run's step over given windows (PlaceWindows, rules/window_run.h) at its remembered
// place, with what every unattended run does: a window already in place untouched, a place that
// meets no monitor left, each outcome judged and reported, refusals named; the calls go through
// whatever the caller stacks (the quiet run over given windows, or a run that changes nothing).

#include "apply/stored_run.h"
#include "layouts/layouts.h"
#include "rules/window_run.h"

#include <vector>

namespace kf {

// The run's requests for the windows of a restore's plan (PlanRestore, over `open`): those open
// with a place, but for the windows a rule row matches (`ruled`, per open window), which are
// left to their rows: the rules win.
std::vector<PlacementRequest> RestoreRequestsOf(const std::vector<RestoreStep>& steps,
                                                const std::vector<OpenWindow>& open,
                                                const std::vector<bool>& ruled);

// One line per window reported ("Put back ed.exe "a - Ed": 10, 100, 800 x 600: placed.") and the
// run's summary last; exit codes as /apply's (kSomeNotPlaced when a window was not put back).
StoredRunResult RestoreResult(std::vector<WindowReport> reports);

// The requests through `ops` as a run nobody watches makes them, and their result.
StoredRunResult RunRestore(const std::vector<PlacementRequest>& requests, WindowOps& ops,
                           std::vector<MonitorArea> monitors, RunKind kind = RunKind::Place);

} // namespace kf
