/*
 * Writes a run's report lines in order and provides the blocking pause before placed windows are
 * rechecked.
 */
#include "app/run_output.h"

#include "rules/recheck.h"

#include <windows.h>

namespace kf {

void WriteRunReport(ConsoleOutput& output, const std::vector<std::u16string>& lines, bool kept) {
    // Adding one avoids the wraparound that size() - 1 gives for an empty report.
    for (std::size_t index = 0; index + 1 < lines.size(); ++index)
        output.WriteLine(lines[index]);
    if (!kept)
        output.WriteLine(kUndoNotKeptLine);
    if (!lines.empty())
        output.WriteLine(lines.back());
}

void WaitBeforeRecheck() {
    Sleep(static_cast<DWORD>(kRecheckDelayMs));
}

} // namespace kf
