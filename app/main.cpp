// Kestrafold: moves and resizes other programs' windows by up to eight rules.

#include "app/modes.h"
#include "apply/stored_run.h"
#include "core/command_line.h"
#include "platform/system/shell.h"

#include <windows.h>

// Turns the command line into one mode and hands the mode's return value back as the process exit
// code. Every case returns, so the final return is reached only after an exception or for a mode
// value that no case names.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        const kf::Command command = kf::ParseCommandLine(kf::CommandLineArguments());
        switch (command.mode) {
        case kf::ProgramMode::RuleWindow:
            return kf::RunRuleWindow();
        case kf::ProgramMode::Apply:
            return kf::RunApplyMode(command.quiet, command.whatIf);
        case kf::ProgramMode::List:
            return kf::RunListMode();
        case kf::ProgramMode::Undo:
            return kf::RunUndoMode();
        case kf::ProgramMode::Remember:
            return kf::RunRememberMode();
        case kf::ProgramMode::Forget:
            return kf::RunForgetMode();
        case kf::ProgramMode::Watch:
            return kf::RunWatchMode();
        case kf::ProgramMode::Autostart:
            return kf::RunAutostart(command.autostartOn);
        case kf::ProgramMode::SaveLayout:
            // The name is dereferenced unchecked here, as it is for DeleteLayout, so the parser
            // must supply one with these modes.
            return kf::RunSaveMode(*command.layoutName);
        case kf::ProgramMode::RestoreLayout:
            // One mode covers two commands: with a name that layout is restored, without one the
            // windows go back to their places for the present display arrangement. Both honour
            // whatIf.
            return command.layoutName ? kf::RunRestoreMode(*command.layoutName, command.whatIf)
                                      : kf::RunRestorePresentMode(command.whatIf);
        case kf::ProgramMode::ListLayouts:
            return kf::RunLayoutsMode();
        case kf::ProgramMode::DeleteLayout:
            return kf::RunDeleteMode(*command.layoutName);
        case kf::ProgramMode::Usage:
            kf::ShowUsage();
            return 0;
        case kf::ProgramMode::BadCommandLine:
            kf::ShowUsage(command.problem);
            return kf::kBadCommandLine;
        }
    } catch (...) {
        // Out of memory before any mode could start: nothing to show it with.
    }
    // An escaped exception ends here with exit code 1.
    return 1;
}
