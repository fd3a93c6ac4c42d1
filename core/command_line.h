#pragma once
// The command line, as Windows programs take it: switches start with "/" or "-" and may be
// written in any letter case.
//
//   (nothing)                    the rule window
//   /apply [/quiet] [/whatif]    apply the stored rules once, with no window, and exit; /quiet
//                                as the watcher does it (no window brought to the front,
//                                minimized windows left minimized); /whatif: say what it would
//                                do and change nothing
//   /list                        print every visible main window: program, title, place, monitor
//   /undo                        put back the windows the last run placed
//   /remember                    remember the windows' places for the display arrangement present
//   /forget                      forget the places remembered for the display arrangement present
//   /watch                       keep windows in place from the notification area
//   /autostart on|off            start the watcher with Windows, or not
//   /save NAME                   save where every visible main window stands as a layout
//   /restore [NAME] [/whatif]    put the layout's open windows back where they stood (without a
//                                name: the places of the display arrangement present)
//   /layouts                     list the saved layouts
//   /delete NAME                 delete a saved layout
//   /? or /help                  show the usage

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

enum class ProgramMode {
    RuleWindow,
    Apply,
    List,
    Undo,
    Remember,
    Forget,
    Watch,
    Autostart,
    SaveLayout,
    RestoreLayout,
    ListLayouts,
    DeleteLayout,
    Usage,
    BadCommandLine,
};

struct Command {
    ProgramMode mode = ProgramMode::RuleWindow;
    bool autostartOn = false; // for ProgramMode::Autostart
    bool quiet = false;       // for ProgramMode::Apply: /quiet
    std::u16string problem;   // for ProgramMode::BadCommandLine: what was not understood
    bool whatIf = false;      // for ProgramMode::Apply: change nothing, say what it would do
    // The layout's name, for ProgramMode::SaveLayout, DeleteLayout and RestoreLayout (as typed;
    // whether it can be a layout's name is for the layouts to say). ProgramMode::RestoreLayout
    // without one (and with `whatIf` for /whatif) is the display arrangement's.
    std::optional<std::u16string> layoutName;
};

// `arguments` without the program's own name, split as CommandLineToArgvW splits them.
Command ParseCommandLine(const std::vector<std::u16string>& arguments);

// The usage text, lines joined by CR LF.
std::u16string UsageText();

// The arguments joined into the tail of a command line that CommandLineToArgvW (and the C
// runtime) split back into exactly these arguments: each quoted where it needs it, with the
// backslashes before a quote doubled.
std::u16string JoinArguments(const std::vector<std::u16string>& arguments);

// The tail of a command line (after the program's name) split as CommandLineToArgvW splits it.
std::vector<std::u16string> SplitArguments(std::u16string_view tail);

} // namespace kf
