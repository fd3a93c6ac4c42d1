#pragma once
// What a run that maximized a window in the background reads before it puts things right: the
// facts of the foreground lock (watcher_decisions/quiet_maximize.h) and where a window stands in
// the z-order against another.

#include "watcher_decisions/quiet_maximize.h"

#include <windows.h>

namespace kf {

// As they stand now, for this process. Whether the foreground process locked the foreground
// (LockSetForegroundWindow), received the last input or started this process cannot be read: a
// refusal for those is found by the check after the call.
ForegroundLockFacts ReadForegroundLock();

// The shell's desktop (its shell window, Progman, WorkerW) or a taskbar (Shell_TrayWnd,
// Shell_SecondaryTrayWnd): in front when the person clicked the wallpaper or the taskbar, but
// no window the person works in.
bool IsShellWindow(HWND window);

// True when `window` lies below `anchor` in the z-order (anchor found above it).
bool StandsBelow(HWND window, HWND anchor);

} // namespace kf
