// `/apply`: the stored rules once, with no window and no message box. Nothing is written to the
// store; the "Minimize when actioned" setting plays no part. A window whose rule's place is on
// no monitor present is left where it is.

#include "app/modes.h"
#include "apply/stored_run.h"
#include "platform/system/console_output.h"
#include "platform/system/locale.h"
#include "platform/system/minimized_placement.h"
#include "platform/system/monitors.h"
#include "platform/system/registry.h"
#include "platform/system/window_manager.h"
#include "rules/recheck.h"
#include "settings/stored_rules.h"

namespace kf {

int RunApplyMode(bool quiet) {
    ConsoleOutput output;
    RegistryValueReader store;
    const std::vector<StoredRow> rows =
        ReadStoredRows(store, UserDecimalSeparator(), EqualsIgnoringCaseInLocale);
    // A window list made now, with the same titles and order the window would list.
    const SortedTitleList titles = SurveyWindowTitles();
    Win32WindowOps windows(quiet ? Activation::Quiet : Activation::Foreground);
    KeepMinimizedOps keepMinimized(windows);
    WindowOps& ops = quiet ? static_cast<WindowOps&>(keepMinimized) : windows;
    const StoredRunResult result =
        RunStoredRows(rows, titles.Lines(), ops, EnumerateMonitorRects(),
                      [] { Sleep(static_cast<DWORD>(kRecheckDelayMs)); });
    for (const std::u16string& line : result.lines)
        output.WriteLine(line);
    return result.ExitCode();
}

} // namespace kf
