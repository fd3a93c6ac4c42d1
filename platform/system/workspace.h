#pragma once
// A top-level window's placement (WINDOWPLACEMENT) is kept in workspace coordinates, relative to
// the work area of its monitor, which a taskbar at the top or the left moves away from the
// monitor's corner; a tool window's is kept in screen coordinates. Every conversion between the
// two goes through this one offset, so that a place written and read back stays where it was.

#include <windows.h>

#include <optional>

namespace kf {

// How far the workspace coordinates of `window`'s placement at `rect` lie from the screen's:
// the work area's corner less the monitor's, of the monitor that holds most of `rect`; for a
// place on no monitor, of the primary monitor, where Windows shows a window whose monitor is
// gone. None for a tool window, and where the monitor cannot be read.
POINT WorkspaceOffset(HWND window, const RECT& rect);

// WorkspaceOffset for the windows of one run, with the monitors read once: where no monitor's
// work area is moved from its corner (no taskbar at the top or the left of any), every window's
// offset is none, and no monitor is looked up for each. Lives no longer than the run, so that a
// change of displays is seen by the next.
class WorkspaceOffsets {
public:
    POINT Of(HWND window, const RECT& rect);
    void Forget() noexcept { anyMoved_.reset(); }

private:
    std::optional<bool> anyMoved_;
};

} // namespace kf
