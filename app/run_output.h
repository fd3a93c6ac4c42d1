#pragma once
// What the runs started from the command line share in their reports and their pace.

#include "platform/system/console_output.h"

#include <string>
#include <vector>

namespace kf {

// The line a report gains when the undo record could not be written.
inline constexpr char16_t kUndoNotKeptLine[] =
    u"Where the windows stood could not be kept: /undo cannot put them back.";

// Writes a run's report: one line per window (and row), the undo line where the record could
// not be kept (`kept` false), and the summary (the last of `lines`) last.
void WriteRunReport(ConsoleOutput& output, const std::vector<std::u16string>& lines, bool kept);

// The pause before a run a person waits for looks once more at the windows it placed
// (RecheckPlaced): long enough for a program that puts its window back to have done so.
void WaitBeforeRecheck();

} // namespace kf
