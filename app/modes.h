#pragma once
// The program's ways to start, each returning the process's exit code.

#include <string>

namespace kf {

// The rule window (no switch). A second start brings the open one to the front instead.
int RunRuleWindow();
// `/apply`: the stored rules once, with no window; reports to the console when there is one.
// `quiet` (/quiet): as the watcher places, no window brought to the front, no focus taken, a
// minimized window left minimized with the rule's place to restore to. With `whatIf` nothing is
// changed: the report says what the run would do.
int RunApplyMode(bool quiet = false, bool whatIf = false);
// `/list`: every visible main window (program, title, place, monitor), one a line.
int RunListMode();
// `/undo`: the windows of the last run that placed any put back where they stood.
int RunUndoMode();
// `/remember`: the places of the rows' windows, for the display arrangement present.
int RunRememberMode();
// `/forget`: what was remembered for the display arrangement present, removed.
int RunForgetMode();
// `/watch`: the watcher in the notification area.
int RunWatchMode();
// `/autostart on|off`: the watcher started with Windows, or not.
int RunAutostart(bool on);
// `/save NAME`, `/restore NAME [/whatif]`, `/layouts`, `/delete NAME`: the saved layouts.
int RunSaveMode(const std::u16string& name);
int RunRestoreMode(const std::u16string& name, bool whatIf);
int RunLayoutsMode();
int RunDeleteMode(const std::u16string& name);
// `/restore [/whatif]` without a name: every window back where it stood for the display
// arrangement present.
int RunRestorePresentMode(bool whatIf);
// `/?`, or a command line that was not understood (`problem` then says what).
void ShowUsage(const std::u16string& problem = {});

} // namespace kf
