#pragma once
// The command line, as Windows programs take it: switches start with "/" or "-" and may be
// written in any letter case.
//
//   (nothing)            the rule window
//   /apply               apply the stored rules once, with no window, and exit
//   /remember            remember the windows' places for the display arrangement present
//   /forget              forget the places remembered for the display arrangement present
//   /watch               keep windows in place from the notification area
//   /autostart on|off    start the watcher with Windows, or not
//   /? or /help          show the usage

#include <string>
#include <vector>

namespace kf {

enum class ProgramMode {
    RuleWindow,
    Apply,
    Remember,
    Forget,
    Watch,
    Autostart,
    Usage,
    BadCommandLine,
};

struct Command {
    ProgramMode mode = ProgramMode::RuleWindow;
    bool autostartOn = false; // for ProgramMode::Autostart
    std::u16string problem;   // for ProgramMode::BadCommandLine: what was not understood
};

// `arguments` without the program's own name, split as CommandLineToArgvW splits them.
Command ParseCommandLine(const std::vector<std::u16string>& arguments);

// The usage text, lines joined by CR LF.
std::u16string UsageText();

} // namespace kf
