#pragma once
// What a run that maximized a window in the background reads before it puts things right: the
// facts of the foreground lock (watcher_decisions/quiet_maximize.h) and where a window stands in
// the z-order against another.

#include "watcher_decisions/quiet_maximize.h"

#include <windows.h>

namespace kf {

// As they stand now, for this process. Three facts cannot be read and are taken as false:
// whether the foreground process locked the foreground (LockSetForegroundWindow), so a refusal
// for that is found by the check after the call; and whether this process received the last
// input or was started by the foreground process, so where only one of those would let the call
// through it is not made (the window that took the foreground keeps it, and stays in front).
ForegroundLockFacts ReadForegroundLock();

// The shell's desktop (its shell window, Progman, WorkerW) or a taskbar (Shell_TrayWnd,
// Shell_SecondaryTrayWnd): in front when the person clicked the wallpaper or the taskbar, but
// no window the person works in.
bool IsShellWindow(HWND window);

// True when `window` lies below `anchor` in the z-order (anchor found above it).
bool StandsBelow(HWND window, HWND anchor);

} // namespace kf
