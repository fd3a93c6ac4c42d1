#pragma once
// The command that starts the watcher with Windows (the Run key's value), and whether a stored
// one starts this program.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// `"<programPath>" /watch`.
std::u16string WatcherRunCommand(std::u16string_view programPath);

// True when `command` starts the program at `programPath`: its first word (in quotes or not) is
// that path, compared with A-Z folded as Windows compares paths.
bool RunCommandNamesProgram(std::u16string_view command, std::u16string_view programPath);

// Whether Windows' record of a Run value under Explorer\StartupApproved\Run (REG_BINARY, as
// Task Manager's Startup tab writes it: 02 or 06 on, 03 or 07 off, then when it was changed)
// says the user turned it off. No record, or one that cannot be read, leaves it on.
bool StartupApprovedTurnsOff(const std::vector<std::uint8_t>& data);

} // namespace kf
