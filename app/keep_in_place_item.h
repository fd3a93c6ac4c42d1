#pragma once
// "Keep windows in place now" in the rule window's system menu (Alt+Space): starts the watcher
// for someone who has no command line at hand, greyed while a watcher runs.

#include <windows.h>

#include <functional>

namespace kf {

// Adds the item to `form`'s system menu and answers it from then on. `saveRules` runs before
// the watcher starts: the watcher reads the rules from the store, and the rows being edited
// would otherwise reach it only when the window closes; a kf::Error from it is shown and the
// watcher not started. False when the menu or the window could not take the item (the rule
// window works on without it).
bool AddKeepInPlaceItem(HWND form, std::function<void()> saveRules);

} // namespace kf
