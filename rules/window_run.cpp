#include "rules/window_run.h"

namespace kf {
namespace {

WindowReport ReportOf(const PlacementRequest& request, const RunRecord& record,
                      PlacementOutcome outcome) {
    WindowReport report{request.row, request.title, request.window, request.ask,
                        outcome,     std::nullopt,  record.whatIf};
    report.program = request.program;
    report.numbers = request.numbers;
    return report;
}

} // namespace

WindowReport PlaceWindow(const PlacementRequest& request, WindowOps& ops, RunRecord& record,
                         Watching watching) {
    const PlacementAsk& ask = request.ask;
    const WindowHandle window = request.window;
    // Asked before the first call: a window the system will not let this program change gets
    // none, so no run takes it down for undo or waits for it.
    if (ops.Refuses(window)) {
        WindowReport report = ReportOf(request, record, PlacementOutcome::Refused);
        report.refusedFor = ops.RefusalReasonFor(window);
        record.reports.push_back(std::move(report));
        return record.reports.back();
    }
    if (watching == Watching::Unwatched) {
        // Judged before the window is touched: not even restored when it stays where it is.
        const PresentMonitors keepOn = &record.areas;
        if (LeavesOffMonitorPlace(ask, keepOn, ops.Margins(window))) {
            record.reports.push_back(ReportOf(request, record, PlacementOutcome::NoMonitor));
            return record.reports.back();
        }
        if (!record.whatIf) { // a what-if run judges it the same way below
            const SettledWindow now = ops.Look(window);
            if (now.exists && JudgeWhatIf(ask, now, FullRects(record.areas), record.areas) ==
                                  PlacementOutcome::AlreadyInPlace) {
                WindowReport report = ReportOf(request, record, PlacementOutcome::AlreadyInPlace);
                report.settledRect = now.rect;
                record.reports.push_back(std::move(report));
                return record.reports.back();
            }
        }
    }
    ops.Show(window, kShowNormal);
    ops.Place(window, ask.x, ask.y, ask.width, ask.height);
    if (ask.maximize)
        ops.Show(window, kShowMaximized);
    ops.BringToForeground(window);
    const SettledWindow settled = ops.Settle(window);
    PlacementOutcome outcome = record.whatIf
                                   ? JudgeWhatIf(ask, settled, record.monitors, record.areas)
                                   : JudgePlacement(ask, settled, record.monitors, record.areas);
    if (record.whatIf && watching == Watching::Unwatched &&
        (outcome == PlacementOutcome::NotResponding || outcome == PlacementOutcome::Refused)) {
        // The run itself looks at where the window stands before it asks anything of it: one
        // already in place is left alone whether it answers or not, and so it is said here.
        SettledWindow standing = settled;
        standing.responded = true;
        standing.refused = false;
        if (JudgeWhatIf(ask, standing, record.monitors, record.areas) ==
            PlacementOutcome::AlreadyInPlace)
            outcome = PlacementOutcome::AlreadyInPlace;
    }
    WindowReport report = ReportOf(request, record, outcome);
    if (settled.exists)
        report.settledRect = settled.rect;
    report.refusedFor = settled.refusedFor;
    report.opensUnmaximized = settled.opensUnmaximized && ask.maximize && CountsAsPlaced(outcome);
    record.reports.push_back(std::move(report));
    return record.reports.back();
}

void PlaceWindows(const std::vector<PlacementRequest>& requests, WindowOps& ops, RunRecord& record,
                  Watching watching) {
    for (const PlacementRequest& request : requests)
        PlaceWindow(request, ops, record, watching);
}

} // namespace kf
