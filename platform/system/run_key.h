#pragma once
// The watcher started with Windows: the value "Kestrafold" under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run.

#include <string>

namespace kf {

// The full path of this program's executable.
std::u16string ThisProgramPath();

// True when the Run value exists and starts this program (whatever it is called with), and the
// user has not turned it off in Windows (Task Manager's Startup tab, Settings > Apps > Startup:
// the value of the same name under Explorer\StartupApproved\Run).
bool AutostartNamesThisProgram();

// Writes `"<this program>" /watch`, or removes the value (no error when it is not there); either
// way Windows' record of the value turned off goes too, so that "on" takes effect.
// Throws kf::Error when the registry refuses.
void SetAutostart(bool on);

} // namespace kf
