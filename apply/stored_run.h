#pragma once
// The stored rules run once without the window, for `/apply` and for the watcher: the rows parsed
// once into rules, each window decided once by the last row that matches it and placed at most
// once (rules/window_run.h), every row's windows reported in row order, and rows that cannot run
// skipped.

#include "rules/outcome.h"
#include "rules/placement.h"
#include "rules/rule.h"
#include "settings/stored_rules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kf {

// A stored row as the run takes it, or why it must be skipped: a value that could not be read,
// or a number that is not an integer in a row whose texts are all there (nobody is there to
// correct it, so the row is left out before it touches a window).
Rule PrepareRow(const StoredRow& stored, NumbersFrom numbers = NumbersFrom::Unsaid);
// Every row so, `numbers` (when given) saying per row which numbers it holds.
std::vector<Rule> PrepareRows(const std::vector<StoredRow>& rows,
                              const std::vector<NumbersFrom>& numbers = {});

// Exit codes of `/apply`.
enum ApplyExitCode : int {
    kAllPlaced = 0,      // every window acted on was placed, or nothing matched
    kSomeNotPlaced = 1,  // some window was not placed
    kRowSkipped = 2,     // a row was skipped (this wins over kSomeNotPlaced)
    kBadCommandLine = 3, // a command line the program does not understand
};

struct StoredRunResult {
    std::vector<WindowReport> reports;
    std::vector<int> skippedRows;
    // One line per window and per skipped row, in row order, and the summary last.
    std::vector<std::u16string> lines;

    int ExitCode() const;
};

// How a stored run treats the windows.
enum class RunKind {
    Place,  // places them
    WhatIf, // changes nothing and says what it would do: `ops` must change nothing either
};

// Runs the rows over `titles` (a window list made for this run) through `ops`: every window that
// rows match is judged once, by the last of them, and acted on at most once; the earlier rows'
// reports of it say they were overridden (PlacementOutcome::Overridden). `monitors` are
// the monitors present, for judging where the windows ended up (or would); a window that could
// not be reached at its rule's place is left where it is and reported as not placed. With
// `recheckWait`, the run then looks once more at the windows it placed, after calling it
// (RecheckPlaced); a run of RunKind::WhatIf never does. `numbers`, when given, says per row (in
// the order of `rows`) which numbers it holds, for the report.
StoredRunResult RunStoredRows(const std::vector<StoredRow>& rows,
                              const std::vector<std::u16string>& titles, WindowOps& ops,
                              std::vector<MonitorArea> monitors, RunKind kind = RunKind::Place,
                              const std::function<void()>& recheckWait = {},
                              const std::vector<NumbersFrom>& numbers = {});
// The same over rules already parsed (PrepareRows).
StoredRunResult RunRules(std::vector<Rule> rules, const std::vector<std::u16string>& titles,
                         WindowOps& ops, std::vector<MonitorArea> monitors,
                         RunKind kind = RunKind::Place,
                         const std::function<void()>& recheckWait = {});

} // namespace kf
