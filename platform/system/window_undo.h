#pragma once
// Windows taken down for the undo record before a run changes them, and put back from it.

#include "platform/system/window_program.h"
#include "platform/system/workspace.h"
#include "undo/recording_ops.h"
#include "undo/undo_report.h"

#include <windows.h>

#include <optional>

namespace kf {

// The window's placement, process, class and title as they are now. Each process's start is
// read once per run (ProcessStarts), however many of its windows the run takes down, and the
// monitors' work areas once (WorkspaceOffsets).
class Win32WindowSnapshots final : public WindowSnapshots {
public:
    std::optional<UndoEntry> Take(WindowHandle window) override;
    std::optional<UndoEntry> TakeAsLooked(WindowHandle window,
                                          const SettledWindow& looked) override;
    std::optional<UndoEntry> TakeAsKnown(WindowHandle window, const SettledWindow* looked,
                                         const KnownWindow& known) override;
    void EndRun() override {
        starts_.Release();
        offsets_.Forget();
    }

private:
    std::optional<UndoEntry> Snapshot(HWND window, const SettledWindow* looked,
                                      const KnownWindow* known = nullptr);

    ProcessStarts starts_;
    WorkspaceOffsets offsets_;
};

// Who the window with this handle is now; with `starts`, its process's start read through them.
WindowIdentity IdentityOf(HWND window, ProcessStarts* starts = nullptr);

// Puts the recorded window back where it stood, if it is still that window and it answers, and
// judges it put back when it stands there (see AwaitPutBack).
// Neither activates it nor changes which window is in front, except that the system brings a
// window forward when it maximizes it.
PutBackOutcome PutBack(const UndoEntry& entry);

} // namespace kf
