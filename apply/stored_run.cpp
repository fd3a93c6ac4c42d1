#include "apply/stored_run.h"

#include "core/error.h"
#include "rules/recheck.h"
#include "rules/run_report.h"

namespace kf {

PreparedRow PrepareRow(const StoredRow& stored) {
    PreparedRow prepared;
    prepared.row = stored.row;
    prepared.maximize = stored.maximize;
    if (stored.problem) {
        prepared.skipReason = *stored.problem;
        return prepared;
    }
    prepared.texts = {stored.title, stored.first, stored.second, stored.third, stored.fourth};
    if (!prepared.texts.AnyEmpty()) {
        try {
            ReadPlacementAsk(prepared.texts, prepared.maximize);
        } catch (const Error& error) {
            prepared.skipReason = error.message();
        }
    }
    return prepared;
}

int StoredRunResult::ExitCode() const {
    if (!skippedRows.empty())
        return kRowSkipped;
    for (const WindowReport& report : reports)
        if (!CountsAsPlaced(report.outcome))
            return kSomeNotPlaced;
    return kAllPlaced;
}

StoredRunResult RunStoredRows(const std::vector<StoredRow>& rows,
                              const std::vector<std::u16string>& titles, WindowOps& ops,
                              std::vector<MonitorArea> monitors, RunKind kind,
                              const std::function<void()>& recheckWait,
                              const std::vector<NumbersFrom>& numbers) {
    StoredRunResult result;
    RunRecord record;
    record.monitors = FullRects(monitors);
    record.areas = std::move(monitors);
    record.whatIf = kind == RunKind::WhatIf;
    // Per row, in row order: why it was skipped, or where its reports end.
    std::vector<std::pair<std::optional<std::u16string>, std::size_t>> rowLines;
    for (std::size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        const PreparedRow row = PrepareRow(rows[rowIndex]);
        if (row.skipReason) {
            result.skippedRows.push_back(row.row);
            rowLines.emplace_back(SkippedRowLine(row.row, *row.skipReason), 0);
            continue;
        }
        record.row = row.row;
        const std::size_t before = record.reports.size();
        RunRule(row.texts, row.maximize, titles, ops, &record, &record.areas);
        if (rowIndex < numbers.size())
            for (std::size_t index = before; index < record.reports.size(); ++index)
                record.reports[index].numbers = numbers[rowIndex];
        rowLines.emplace_back(std::nullopt, record.reports.size());
    }
    if (recheckWait)
        RecheckPlaced(record.reports, ops, record.monitors, recheckWait);
    std::size_t reported = 0;
    for (const auto& [skipped, end] : rowLines) {
        if (skipped) {
            result.lines.push_back(*skipped);
            continue;
        }
        for (; reported < end; ++reported)
            result.lines.push_back(ReportLine(record.reports[reported]));
    }
    result.reports = std::move(record.reports);
    result.lines.push_back(RunSummary(result.reports));
    return result;
}

} // namespace kf
