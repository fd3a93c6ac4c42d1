#pragma once
// Putting back the windows of the last run that changed any (`/undo`, and the watcher's menu): a
// run that found every window in place keeps the record of the one before.

#include <string>
#include <vector>

namespace kf {

struct UndoOutcome {
    std::vector<std::u16string> lines; // one per window, the summary last
    int exitCode = 0;                  // UndoExitCode
};

// Reads the record, puts back every recorded window that is still the same window, and keeps in
// the record only the windows another try may put back (not answering, or not at their place). A
// record that cannot be read or does not fit is reported and left as it is, and nothing is moved.
UndoOutcome UndoLastRun();

// Tells a watcher running in this session that windows are about to be put back, so that it
// stops holding the windows it has just placed (which it would otherwise place again), and waits
// a moment until it has.
void TellWatcherOfUndo();
// The message that tells it, sent to the watcher's window.
unsigned UndoStartingMessage();

} // namespace kf
