#pragma once
// "Keep windows in place now" in the rule window's system menu (Alt+Space): starts the watcher
// for someone who has no command line at hand, greyed while a watcher runs.

#include <windows.h>

#include <functional>

namespace kf {

// Adds the item to `form`'s system menu; false when the menu could not take it (the rule window
// works on without it).
bool AddKeepInPlaceItem(HWND form);

// The form's system command `command`: true when it was the item's, which then starts the
// watcher unless one runs already. `saveRules` runs first: the watcher reads the rules from the
// store, and the rows being edited would otherwise reach it only when the window closes; a
// kf::Error from it is shown and the watcher not started.
bool HandleKeepInPlaceCommand(HWND form, UINT command, const std::function<void()>& saveRules);

// As the system menu opens: whether a watcher runs is asked now, not when the menu was made.
void RefreshKeepInPlaceItem(HWND form);

} // namespace kf
