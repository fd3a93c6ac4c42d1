#include "app/undo_last_run.h"

#include "core/error.h"
#include "platform/system/process_rights.h"
#include "platform/system/single_instance.h"
#include "platform/system/undo_store.h"
#include "platform/system/window_undo.h"
#include "undo/undo_report.h"

#include <windows.h>

namespace kf {

UndoOutcome UndoLastRun() {
    UndoOutcome outcome;
    UndoRecord record;
    try {
        const std::u16string text = ReadUndoText();
        if (!text.empty())
            record = DecodeUndoRecord(text);
    } catch (const Error& error) {
        outcome.lines.push_back(DamagedRecordLine(error.message()));
        outcome.exitCode = kSomeNotPutBack;
        return outcome;
    }
    if (record.entries.empty()) {
        outcome.lines.push_back(NothingToUndoLine());
        return outcome;
    }
    std::vector<PutBackReport> reports;
    std::vector<PutBackOutcome> outcomes;
    for (const UndoEntry& entry : record.entries) {
        reports.push_back({entry.title, PutBack(entry)});
        if (reports.back().outcome == PutBackOutcome::Refused)
            reports.back().refusedFor =
                RefusalReasonOf(reinterpret_cast<HWND>(entry.identity.window));
        outcomes.push_back(reports.back().outcome);
        outcome.lines.push_back(PutBackLine(reports.back()));
    }
    // What was not put back, and may be next time, stays for another /undo.
    const UndoRecord kept = RecordAfterUndo(record, outcomes);
    WriteUndoRecord(kept);
    if (!kept.entries.empty())
        outcome.lines.push_back(KeptForAnotherTryLine(kept));
    outcome.lines.push_back(UndoSummary(reports));
    outcome.exitCode = UndoExitCodeOf(reports);
    return outcome;
}

unsigned UndoStartingMessage() {
    static const UINT message = RegisterWindowMessageW(L"Kestrafold.UndoStarting");
    return message;
}

void TellWatcherOfUndo() {
    if (HWND watcher = SingleInstance::FindRunning(u"Watcher")) {
        DWORD_PTR ignored = 0;
        // Sent rather than posted, to wait for the watcher's handler; the 2000 ms limit leaves
        // room for the 1000 ms that handler may spend waiting for its worker.
        SendMessageTimeoutW(watcher, UndoStartingMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    }
}

} // namespace kf
