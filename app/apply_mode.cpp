// `/apply`: the stored rules once, with no window and no message box, each row with the place
// remembered for the display arrangement present where there is one. Nothing is written to the
// rule store; the "Minimize when actioned" setting plays no part.

#include "app/modes.h"
#include "app/remembered_places.h"
#include "apply/stored_run.h"
#include "platform/system/console_output.h"
#include "platform/system/locale.h"
#include "platform/system/monitors.h"
#include "platform/system/registry.h"
#include "platform/system/window_manager.h"
#include "settings/stored_rules.h"

namespace kf {

int RunApplyMode() {
    ConsoleOutput output;
    RegistryValueReader store;
    std::vector<std::u16string> problems;
    const RowsForArrangement rows = RowsForPresentArrangement(
        ReadStoredRows(store, UserDecimalSeparator(), EqualsIgnoringCaseInLocale), true, &problems);
    for (const std::u16string& line : problems)
        output.WriteLine(line);
    // A window list made now, with the same titles and order the window would list.
    const SortedTitleList titles = SurveyWindowTitles();
    Win32WindowOps windows(Activation::Foreground);
    const StoredRunResult result =
        RunStoredRows(rows.rows, titles.Lines(), windows, EnumerateMonitorRects(), rows.numbers);
    for (const std::u16string& line : result.lines)
        output.WriteLine(line);
    return result.ExitCode();
}

} // namespace kf
