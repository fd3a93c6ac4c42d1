// `/apply`: the stored rules once, with no window and no message box, each row with the place
// remembered for the display arrangement present where there is one. Nothing is written to the
// rule store; the "Minimize when actioned" setting plays no part. A window whose rule's place is
// on no monitor present is left where it is. With `/whatif` no window is touched either: the
// report says what the run would do. `/undo` puts back what the last run moved.

#include "app/modes.h"
#include "app/remembered_places.h"
#include "app/run_output.h"
#include "app/undo_last_run.h"
#include "apply/stored_run.h"
#include "platform/system/console_output.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/locale.h"
#include "platform/system/minimized_placement.h"
#include "platform/system/monitors.h"
#include "platform/system/registry.h"
#include "platform/system/undo_store.h"
#include "platform/system/what_if_ops.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_undo.h"
#include "settings/stored_rules.h"
#include "watcher_win32/acting/visible_run.h"
#include "watcher_win32/reading/window_reader.h"

namespace kf {
namespace {

int Report(ConsoleOutput& output, const StoredRunResult& result, bool kept) {
    WriteRunReport(output, result.lines, kept);
    return result.ExitCode();
}

} // namespace

int RunApplyMode(bool quiet, bool whatIf) {
    ConsoleOutput output;
    RegistryValueReader store;
    std::vector<std::u16string> problems;
    // A run that changes nothing does not mark the arrangement's record as present either.
    const RowsForArrangement rows = RowsForPresentArrangement(
        ReadStoredRows(store, UserDecimalSeparator(), EqualsIgnoringCaseInLocale), !whatIf,
        &problems);
    for (const std::u16string& line : problems)
        output.WriteLine(line);
    // Parsed once: every part of the run below works on these rules.
    const std::vector<Rule> rules = PrepareRows(rows.rows, rows.numbers);
    StoredRunResult result;
    bool kept = true;
    Win32FrameReader frames;
    const bool visibleFrame = ReadNumbersAreVisibleFrame();
    const auto recheckWait = WaitBeforeRecheck;
    if (quiet) {
        // As the watcher's run: visible main windows only, surveyed as the watcher surveys them;
        // with /whatif, what that run would do.
        WindowReader reader;
        const std::vector<SurveyedWindow> survey =
            reader.Survey(true, LookDepth::Full, RowTargetsOf(rules));
        if (whatIf) {
            WhatIfWindowOps windows(true); // minimized windows kept so, as the run keeps them
            result = RunOverVisibleMainWindows(rules, survey, windows, EnumerateMonitorAreas(),
                                               visibleFrame, RunKind::WhatIf)
                         .result;
            return Report(output, result, kept);
        }
        Win32WindowSnapshots snapshots;
        UndoKeptEarly keeping;
        UndoRecorder undo(snapshots, keeping.Early());
        result = RunOverVisibleMainWindows(rules, survey, undo, EnumerateMonitorAreas(),
                                           visibleFrame, recheckWait)
                     .result;
        kept = keeping.Keep(undo);
        return Report(output, result, kept);
    }
    // A window list made now, with the same titles and order the window would list.
    const SortedTitleList titles = SurveyWindowTitles();
    if (whatIf) {
        WhatIfWindowOps windows;
        VisibleFrameOps numbers(windows, frames, visibleFrame);
        result = RunRules(rules, titles.Lines(), numbers, EnumerateMonitorAreas(), RunKind::WhatIf);
    } else {
        Win32WindowSnapshots snapshots;
        // Kept as the run goes, each window before its first change: a run ended half-way
        // (Ctrl+C in Kestrafold.com ends this process) can still be undone.
        UndoKeptEarly keeping;
        UndoRecorder undo(snapshots, keeping.Early());
        Win32WindowOps windows(Activation::Foreground);
        RecordingWindowOps recording(windows, undo);
        VisibleFrameOps numbers(recording, frames, visibleFrame);
        result = RunRules(rules, titles.Lines(), numbers, EnumerateMonitorAreas(), RunKind::Place,
                          recheckWait);
        kept = keeping.Keep(undo);
    }
    return Report(output, result, kept);
}

int RunUndoMode() {
    ConsoleOutput output;
    TellWatcherOfUndo();
    const UndoOutcome outcome = UndoLastRun();
    for (const std::u16string& line : outcome.lines)
        output.WriteLine(line);
    return outcome.exitCode;
}

} // namespace kf
