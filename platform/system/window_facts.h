#pragma once
// What the system says of a top-level window when a run that nobody watches is about to place
// it: the facts the watcher's window-kind decision (watcher_decisions/window_kind.h) is made on.

#include "watcher_decisions/window_kind.h"

#include "core/desktop.h"

#include <windows.h>

#include <optional>

namespace kf {

// None of these calls sends the window a message, so a hung window cannot stall them.
WindowFacts ReadWindowFacts(HWND window);
// The same, from its style read just before (GWL_STYLE) rather than once more.
WindowFacts ReadWindowFacts(HWND window, LONG style);

// DWMWA_CLOAKED, from dwmapi.dll loaded on first use (a plain start never needs it); false
// where there is no desktop window manager to ask.
bool IsCloaked(HWND window);

// The visible frame (DWMWA_EXTENDED_FRAME_BOUNDS, in physical pixels, not adjusted for DPI);
// none where the system gives none (no desktop window manager, as under Wine, or the call fails).
std::optional<WindowRect> ExtendedFrameBounds(HWND window);

} // namespace kf
