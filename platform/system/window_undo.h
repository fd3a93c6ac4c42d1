#pragma once
// Windows taken down for the undo record before a run changes them, and put back from it.

#include "undo/recording_ops.h"
#include "undo/undo_report.h"

#include <windows.h>

#include <optional>

namespace kf {

// The window's placement, process, class and title as they are now.
class Win32WindowSnapshots final : public WindowSnapshots {
public:
    std::optional<UndoEntry> Take(WindowHandle window) override;
};

// Who the window with this handle is now.
WindowIdentity IdentityOf(HWND window);

// Puts the recorded window back where it stood, if it is still that window and it answers, and
// judges it put back when it stands there (see AwaitPutBack).
// Neither activates it nor changes which window is in front, except that the system brings a
// window forward when it maximizes it.
PutBackOutcome PutBack(const UndoEntry& entry);

} // namespace kf
