// `/rescue`: the visible main windows that cannot be reached on any monitor brought back into the
// work area of the nearest monitor, as the watcher places (no window brought to the front, no
// focus taken, minimized ones left minimized), one record for `/undo`. With `/whatif` nothing is
// touched: the report says which windows would come back, and where.

#include "app/modes.h"
#include "app/run_output.h"
#include "platform/system/console_output.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/monitors.h"
#include "platform/system/undo_store.h"
#include "platform/system/window_undo.h"
#include "watcher_win32/acting/lost_windows_run.h"
#include "watcher_win32/reading/window_reader.h"

namespace kf {

int RunRescueMode(bool whatIf) {
    ConsoleOutput output;
    WindowReader reader;
    const std::vector<SurveyedWindow> survey = reader.Survey(true, LookDepth::Full, {});
    const std::vector<MonitorArea> monitors = EnumerateMonitorAreas();
    const bool visibleFrame = ReadNumbersAreVisibleFrame();
    RescueResult result;
    bool kept = true;
    if (whatIf) {
        result = RescueLostWindowsWhatIf(survey, monitors, visibleFrame);
    } else {
        Win32WindowSnapshots snapshots;
        // Kept as the run goes, each window before its first change, as `/apply` keeps it: a
        // rescue whose calls changed no window keeps the record of the run before.
        UndoKeptEarly keeping;
        UndoRecorder undo(snapshots, keeping.Early());
        result = RescueLostWindows(survey, undo, monitors, visibleFrame, WaitBeforeRecheck);
        kept = keeping.Keep(undo);
    }
    WriteRunReport(output, result.lines, kept);
    return result.ExitCode();
}

} // namespace kf
