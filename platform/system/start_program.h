#pragma once
// Starting another copy of this program, for the parts of it that open one another (the
// watcher's menu opens the rule window, the rule window starts the watcher).

#include <string>

namespace kf {

// Starts this program's own exe with `arguments` (empty: a plain start) and lets the new copy
// bring its window to the front. False when it could not be started.
bool StartThisProgram(const std::u16string& arguments);

} // namespace kf
