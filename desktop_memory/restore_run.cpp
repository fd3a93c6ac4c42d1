/*
 * Turns a restore plan into placement requests, runs them and words the outcome. RestoreRequestsOf
 * picks the windows, RunRestore sends them through PlaceWindows with the caller's ops, and
 * RestoreResult makes lines of the reports that the run left in its record.
 */
#include "desktop_memory/restore_run.h"

#include "rules/run_report.h"

namespace kf {

std::vector<PlacementRequest> RestoreRequestsOf(const std::vector<RestoreStep>& steps,
                                                const std::vector<OpenWindow>& open,
                                                const std::vector<bool>& ruled) {
    std::vector<PlacementRequest> requests;
    for (const RestoreStep& step : steps) {
        // The range checks come before the lookups they guard. A ruled list shorter than open
        // leaves the windows past its end unruled.
        if (step.kind != RestoreStepKind::Place || !step.open || *step.open >= open.size() ||
            (*step.open < ruled.size() && ruled[*step.open]))
            continue;
        const OpenWindow& window = open[*step.open];
        PlacementRequest request;
        request.window = window.identity.window;
        request.title = window.title;
        request.ask = step.ask;
        request.program = window.program;
        requests.push_back(std::move(request));
    }
    return requests;
}

StoredRunResult RestoreResult(std::vector<WindowReport> reports) {
    StoredRunResult result;
    // The report's words as a row's, said of a window put back rather than of a row.
    const std::u16string rowPrefix = u"Row 0, ";
    for (const WindowReport& report : reports) {
        std::u16string line = ReportLine(report);
        // A line without the prefix passes through as ReportLine worded it.
        if (line.compare(0, rowPrefix.size(), rowPrefix) == 0)
            line = u"Put back " + line.substr(rowPrefix.size());
        result.lines.push_back(std::move(line));
    }
    // Moved only after the loop has read the reports; the summary then reads them from result.
    result.reports = std::move(reports);
    result.lines.push_back(RunSummary(result.reports));
    return result;
}

StoredRunResult RunRestore(const std::vector<PlacementRequest>& requests, WindowOps& ops,
                           std::vector<MonitorArea> monitors, RunKind kind) {
    RunRecord record;
    // FullRects needs the monitors before the next line moves them away.
    record.monitors = FullRects(monitors);
    record.areas = std::move(monitors);
    record.whatIf = kind == RunKind::WhatIf;
    PlaceWindows(requests, ops, record, Watching::Unwatched);
    return RestoreResult(std::move(record.reports));
}

} // namespace kf
