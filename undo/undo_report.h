#pragma once
// What putting back the last run's windows tells the user: a line per window, a summary, the
// exit code, and the watcher's menu item naming the windows.

#include "rules/refusal.h"
#include "undo/undo_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace kf {

enum class PutBackOutcome {
    PutBack,       // it stands where it stood before the run
    Gone,          // closed since, or its handle now belongs to another window
    NotResponding, // hung: left alone
    Refused,       // the system denied the call: its program runs with higher rights
    NotTaken,      // it did not stand at its recorded place and state within the wait
};

// Whether a window that came out so stays in the record, for another try: one that did not
// answer or did not stay put may do so next time; one gone or refused will not.
bool KeptForAnotherTry(PutBackOutcome outcome);

// The record after an undo: the entries of `record` whose outcome (same order) keeps them.
UndoRecord RecordAfterUndo(const UndoRecord& record, const std::vector<PutBackOutcome>& outcomes);

struct PutBackReport {
    std::u16string title; // as recorded
    PutBackOutcome outcome = PutBackOutcome::PutBack;
    RefusalReason refusedFor = RefusalReason::HigherRights; // why, when refused
};

// `"Untitled - Notepad": put back.`, `"Calculator": gone.`
std::u16string PutBackLine(const PutBackReport& report);

// `Put back 2 windows.`, `Put back 2 of 3 windows; gone: "Calculator".`
std::u16string UndoSummary(const std::vector<PutBackReport>& reports);

// Said before the summary when some windows stay in the record: `Still in the record for another
// /undo: "Paint".`
std::u16string KeptForAnotherTryLine(const UndoRecord& kept);

// When there is no record (nothing placed since the last undo).
std::u16string NothingToUndoLine();

// When the record cannot be read or does not fit; `why` says what is wrong with it.
std::u16string DamagedRecordLine(std::u16string_view why);

// Exit codes of `/undo`.
enum UndoExitCode : int {
    kAllPutBack = 0,     // every window put back, or nothing to undo
    kSomeNotPutBack = 1, // some window could not be put back, or the record could not be read
};
int UndoExitCodeOf(const std::vector<PutBackReport>& reports);

// The watcher's menu item: "Undo last placement", with the recorded windows' titles (at most
// three, each cut short, "&" doubled so that the menu shows it).
std::u16string UndoMenuText(const UndoRecord& record);

} // namespace kf
