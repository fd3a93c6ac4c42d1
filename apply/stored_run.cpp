#include "apply/stored_run.h"

#include "core/error.h"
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
                              std::vector<WindowRect> monitors,
                              const std::vector<NumbersFrom>& numbers) {
    StoredRunResult result;
    RunRecord record;
    record.monitors = std::move(monitors);
    for (std::size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        const PreparedRow row = PrepareRow(rows[rowIndex]);
        if (row.skipReason) {
            result.skippedRows.push_back(row.row);
            result.lines.push_back(SkippedRowLine(row.row, *row.skipReason));
            continue;
        }
        record.row = row.row;
        const std::size_t before = record.reports.size();
        RunRule(row.texts, row.maximize, titles, ops, &record);
        for (std::size_t index = before; index < record.reports.size(); ++index) {
            if (rowIndex < numbers.size())
                record.reports[index].numbers = numbers[rowIndex];
            result.lines.push_back(ReportLine(record.reports[index]));
        }
    }
    result.reports = std::move(record.reports);
    result.lines.push_back(RunSummary(result.reports));
    return result;
}

} // namespace kf
