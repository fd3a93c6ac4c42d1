// `/restore` without a layout name, `/restore /whatif`: every open window back where it stood
// the last time the display arrangement present was present, as the watcher keeps every
// window's place; after a restart, each window where the window of the same program and title
// stood. Exit codes as /apply's.

#include "app/modes.h"
#include "app/run_output.h"
#include "app/undo_last_run.h"
#include "apply/stored_run.h"
#include "core/error.h"
#include "desktop_memory/memory_store.h"
#include "platform/system/console_output.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/locale.h"
#include "platform/system/memory_store.h"
#include "platform/system/registry.h"
#include "platform/system/undo_store.h"
#include "platform/system/window_undo.h"
#include "settings/stored_rules.h"
#include "watcher_win32/acting/visible_run.h"
#include "watcher_win32/remembering/put_back.h"

namespace kf {

int RunRestorePresentMode(bool whatIf) {
    ConsoleOutput output;
    MemoryRecords records;
    try {
        RegistryMemoryStore store;
        records = ReadMemory(store);
    } catch (const Error& error) {
        output.WriteLine(error.message());
        return kSomeNotPlaced;
    }
    for (const std::u16string& problem : records.problems)
        output.WriteLine(problem);
    const Arrangement present = PresentArrangement();
    const PlacesRecord* record = records.Find(present);
    if (!record) {
        output.WriteLine(u"No window places are kept for this display arrangement: the watcher "
                         u"keeps them while it runs with \"Keep every window's place for each "
                         u"display arrangement\" on.");
        return kAllPlaced;
    }
    // The windows the rows match are the rows': they are left to /apply.
    std::vector<RowTarget> targets;
    try {
        RegistryValueReader store;
        targets = RowTargetsOf(
            PrepareRows(ReadStoredRows(store, UserDecimalSeparator(), EqualsIgnoringCaseInLocale)));
    } catch (const Error&) {
        // No rows that can be read: no window is left to them.
    }
    StoredRunResult result;
    bool kept = true;
    if (whatIf) {
        result = PutBackWindows(*record, present, targets, nullptr, RunKind::WhatIf);
    } else {
        TellWatcherOfUndo(); // it lets go of the windows it holds, which it would place again
        Win32WindowSnapshots snapshots;
        UndoKeptEarly keeping; // as /apply keeps it: a run that moved nothing keeps the one before
        UndoRecorder undo(snapshots, keeping.Early());
        // As /apply and a layout's restore: a window whose program puts it back at its own place
        // shortly after the move is placed once more.
        result =
            PutBackWindows(*record, present, targets, &undo, RunKind::Place, WaitBeforeRecheck);
        kept = keeping.Keep(undo);
    }
    WriteRunReport(output, result.lines, kept);
    return result.ExitCode();
}

} // namespace kf
