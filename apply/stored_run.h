#pragma once
// The stored rules run once without the window, for `/apply` and for the watcher: rows 1 to 8 in
// order, the window's run for each, every window reported, and rows that cannot run skipped.

#include "rules/outcome.h"
#include "rules/placement.h"
#include "settings/stored_rules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kf {

// A stored row as the run takes it, or why it must be skipped: a value that could not be read,
// or a number that is not an integer in a row whose texts are all there (nobody is there to
// correct it, so the row is left out before it touches a window).
struct PreparedRow {
    int row = 0;
    RuleTexts texts;
    bool maximize = true;
    std::optional<std::u16string> skipReason;
};
PreparedRow PrepareRow(const StoredRow& stored);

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

// Runs the rows over `titles` (a window list made for this run) through `ops`. `monitors` are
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

} // namespace kf
