#include "desktop_memory/restore_run.h"

#include "core/text.h"
#include "rules/run_report.h"
#include "rules/window_run.h"

namespace kf {

std::vector<RestoreWindow> RestoreWindowsOf(const std::vector<RestoreStep>& steps,
                                            const std::vector<OpenWindow>& open,
                                            const std::vector<bool>& ruled) {
    std::vector<RestoreWindow> windows;
    for (const RestoreStep& step : steps) {
        if (step.kind != RestoreStepKind::Place || !step.open || *step.open >= open.size() ||
            (*step.open < ruled.size() && ruled[*step.open]))
            continue;
        const OpenWindow& window = open[*step.open];
        const PlacementAsk& ask = step.ask;
        windows.push_back({window.identity.window,
                           window.title,
                           window.program,
                           {ask.x, ask.y, ask.width, ask.height, ask.maximize, step.minimized}});
    }
    return windows;
}

StoredRunResult RunRestore(const std::vector<RestoreWindow>& windows, WindowOps& ops,
                           std::vector<MonitorArea> monitors, RunKind kind) {
    RunRecord record;
    record.monitors = FullRects(monitors);
    record.areas = std::move(monitors);
    record.whatIf = kind == RunKind::WhatIf;
    std::vector<PlacementRequest> requests;
    for (const RestoreWindow& window : windows) {
        const WindowPlace& place = window.place;
        requests.push_back({window.window,
                            window.title,
                            {place.x, place.y, place.width, place.height, place.maximized},
                            0,
                            window.program});
    }
    // The run's own step for each window, as a run nobody watches makes it.
    PlaceWindows(requests, ops, record, Watching::Unwatched);
    StoredRunResult result;
    // The report's words as a row's, said of a window put back rather than of a row.
    const std::u16string rowPrefix = u"Row 0, ";
    for (const WindowReport& report : record.reports) {
        std::u16string line = ReportLine(report);
        if (line.compare(0, rowPrefix.size(), rowPrefix) == 0)
            line = u"Put back " + line.substr(rowPrefix.size());
        result.lines.push_back(std::move(line));
    }
    result.reports = std::move(record.reports);
    result.lines.push_back(RunSummary(result.reports));
    return result;
}

} // namespace kf
