#pragma once
// The command that starts the watcher with Windows (the Run key's value), and whether a stored
// one starts this program.

#include <string>
#include <string_view>

namespace kf {

// `"<programPath>" /watch`.
std::u16string WatcherRunCommand(std::u16string_view programPath);

// True when `command` starts the program at `programPath`: its first word (in quotes or not) is
// that path, compared with A-Z folded as Windows compares paths.
bool RunCommandNamesProgram(std::u16string_view command, std::u16string_view programPath);

} // namespace kf
