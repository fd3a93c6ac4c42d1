/*
 * Turns stored rows into rules, runs them over a list of window titles and gathers reports, text
 * lines and an exit code. RunStoredRows only prepares the rows and hands them to RunRules, which
 * finds and decides the matches of the whole rule set before it places a window. It then walks
 * rules and matches side by side, in row order. The lines are written last, from the final
 * reports, so that a second look at the windows can still change what they say.
 */
#include "apply/stored_run.h"

#include "rules/recheck.h"
#include "rules/run_report.h"
#include "rules/window_run.h"

namespace kf {

// Both ways out leave the rule with its `numbers`, since reports copy them. A stored problem
// becomes the skip reason and the ask is dropped with it: RunRules reads `*rule.ask` only for
// rules without a skip reason.
Rule PrepareRow(const StoredRow& stored, NumbersFrom numbers) {
    Rule rule = RuleFromTexts(
        stored.row, {stored.title, stored.first, stored.second, stored.third, stored.fourth},
        stored.maximize);
    rule.numbers = numbers;
    if (stored.problem) {
        rule.skipReason = *stored.problem;
        rule.ask.reset();
        return rule;
    }
    SkipUnreadable(rule);
    return rule;
}

std::vector<Rule> PrepareRows(const std::vector<StoredRow>& rows,
                              const std::vector<NumbersFrom>& numbers) {
    std::vector<Rule> rules;
    rules.reserve(rows.size());
    // `numbers` may be shorter than `rows`, or empty: with three rows and one entry, the second
    // and third rows are Unsaid.
    for (std::size_t index = 0; index < rows.size(); ++index)
        rules.push_back(
            PrepareRow(rows[index], index < numbers.size() ? numbers[index] : NumbersFrom::Unsaid));
    return rules;
}

// A skipped row is looked for first, so one skipped row and one unplaced window give 2, not 1. An
// overridden report is passed over, because the row that decided the window has its own report of
// it.
int StoredRunResult::ExitCode() const {
    if (!skippedRows.empty())
        return kRowSkipped;
    for (const WindowReport& report : reports)
        if (report.outcome != PlacementOutcome::Overridden && !CountsAsPlaced(report.outcome))
            return kSomeNotPlaced;
    return kAllPlaced;
}

StoredRunResult RunRules(std::vector<Rule> rules, const std::vector<std::u16string>& titles,
                         WindowOps& ops, std::vector<MonitorArea> monitors, RunKind kind,
                         const std::function<void()>& recheckWait) {
    for (Rule& rule : rules)
        SkipUnreadable(rule); // nobody is there to correct a number
    StoredRunResult result;
    RunRecord record;
    // Must come before the next line, which moves `monitors` away.
    record.monitors = FullRects(monitors);
    record.areas = std::move(monitors);
    record.whatIf = kind == RunKind::WhatIf;
    // Every window found first, then each decided once: the last row that matches it.
    std::vector<RuleMatch> matches = FindRuleMatches(rules, titles, ops);
    DecideOnce(matches);
    std::size_t next = 0; // the next match to act on or report, in row order
    for (std::size_t ruleIndex = 0; ruleIndex < rules.size(); ++ruleIndex) {
        const Rule& rule = rules[ruleIndex];
        // `next` is not moved on here, so a skipped rule must have no matches: one left in the
        // list would stop the walk for all later rows.
        if (rule.skipReason) {
            result.skippedRows.push_back(rule.row);
            result.lines.push_back(SkippedRowLine(rule.row, *rule.skipReason));
            continue;
        }
        const std::size_t before = record.reports.size();
        for (; next < matches.size() && matches[next].rule == ruleIndex; ++next) {
            const RuleMatch& match = matches[next];
            // Tested before `decidedBy`, so a match without a window is reported as gone whichever
            // row decided it.
            if (match.window == 0) {
                record.reports.push_back({rule.row, match.title, 0, rule.ask,
                                          PlacementOutcome::Gone, std::nullopt, record.whatIf});
                record.reports.back().numbers = rule.numbers;
            } else if (match.decidedBy != next) {
                WindowReport report{rule.row,
                                    match.title,
                                    match.window,
                                    rule.ask,
                                    PlacementOutcome::Overridden,
                                    std::nullopt,
                                    record.whatIf};
                report.program = match.program;
                report.numbers = rule.numbers;
                // `decidedBy` is an index into `matches`, not a rule or a row, hence the two steps
                // to the row number.
                report.overriddenBy = rules[matches[match.decidedBy].rule].row;
                record.reports.push_back(std::move(report));
            } else {
                PlaceWindow(
                    {match.window, match.title, *rule.ask, rule.row, match.program, rule.numbers},
                    ops, record, Watching::Unwatched);
            }
        }
        // Lines are made after the second look below, which may change an outcome; here only
        // where this row's reports end is known.
        result.lines.resize(result.lines.size() + (record.reports.size() - before));
    }
    if (recheckWait)
        RecheckPlaced(record.reports, ops, record.monitors, recheckWait);
    // Empty lines are the places held for reports; skipped rows already have their text. With two
    // windows for row 1, row 2 skipped and one window for row 3, the lines start as empty, empty,
    // text, empty and take reports 0, 1 and 2.
    std::size_t reported = 0;
    for (std::u16string& line : result.lines)
        if (line.empty())
            line = ReportLine(record.reports[reported++]);
    result.reports = std::move(record.reports);
    result.lines.push_back(RunSummary(result.reports));
    return result;
}

StoredRunResult RunStoredRows(const std::vector<StoredRow>& rows,
                              const std::vector<std::u16string>& titles, WindowOps& ops,
                              std::vector<MonitorArea> monitors, RunKind kind,
                              const std::function<void()>& recheckWait,
                              const std::vector<NumbersFrom>& numbers) {
    return RunRules(PrepareRows(rows, numbers), titles, ops, std::move(monitors), kind,
                    recheckWait);
}

} // namespace kf
