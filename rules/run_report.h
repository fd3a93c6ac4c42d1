#pragma once
// What a placement run tells the user afterwards: the closing message's first line, the report
// lines of a run without a window, and the hint that the window list is older than the windows.

#include "rules/outcome.h"
#include "rules/placement.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// One line for the whole run, e.g. "Placed 3 windows.", "Placed 2 of 3 windows; not placed:
// "Task Manager" (not responding).", "No window matched the rules."; from a run that changed
// nothing "Would place 1 of 3 windows; already in place: "A"; would not place: "B" (gone).".
// A window acted on by several rows counts once, by what the last of them made of it. At most
// three windows are named per list, then "and N more".
std::u16string RunSummary(const std::vector<WindowReport>& reports);

// Added to the summary when a row matched no listed title but a window open now would match it.
std::u16string StaleListNote(std::u16string_view currentTitle);

// The title of a window open now that some row would match although that row matched none of
// the listed titles; rows with an empty text are passed over, as the run passes them over.
// `currentTitles` is asked only when some row matched no listed title.
std::optional<std::u16string>
UnlistedMatch(const std::vector<RuleTexts>& rows, const std::vector<std::u16string>& listedTitles,
              const std::function<std::vector<std::u16string>()>& currentTitles);

// A report line for one window, e.g. `Row 1, "Untitled - Notepad": 0, 0, 500 x 500, maximized:
// placed.` (`Row 1, notepad.exe "Untitled - Notepad": ...` where a row found it by its program);
// from a run that changed nothing `Row 1, "Untitled - Notepad": would be placed at 0, 0, 500 x
// 500.`, `... already in place.` or `... would not be placed: not responding.`; a row that a
// later row overrides for the window, from any run, `Row 1, "Untitled - Notepad": overridden by
// row 3.`; where it is said
// which numbers the row used, they are followed by ` (remembered for this arrangement)` or ` (the
// rule's own)`.
std::u16string ReportLine(const WindowReport& report);

// A report line for a row that was not run, e.g. `Row 2 skipped: '12 ' is not a valid integer
// value.`
std::u16string SkippedRowLine(int row, std::u16string_view reason);

// The closing message: `firstLine`, then the fixed lines, joined by LF CR. The maker's address
// is UTF-8, as the build hands it over.
std::u16string ClosingMessage(std::u16string_view firstLine, std::string_view makerUrlUtf8);

} // namespace kf
