#pragma once
// The watcher started with Windows: the value "Kestrafold" under
// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run.

#include <string>

namespace kf {

// The full path of this program's executable.
std::u16string ThisProgramPath();

// True when the Run value exists and starts this program (whatever it is called with).
bool AutostartNamesThisProgram();

// Writes `"<this program>" /watch`, or removes the value (no error when it is not there).
// Throws kf::Error when the registry refuses.
void SetAutostart(bool on);

} // namespace kf
