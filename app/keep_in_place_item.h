#pragma once
// "Keep windows in place now" in the rule window's system menu (Alt+Space): starts the watcher
// for someone who has no command line at hand, greyed while a watcher runs.

#include <windows.h>

namespace kf {

// Adds the item to `form`'s system menu and answers it from then on. False when the menu or
// the window could not take it (the rule window works on without it).
bool AddKeepInPlaceItem(HWND form);

} // namespace kf
