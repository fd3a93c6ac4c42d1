#pragma once
// The layouts' commands as the command line and the watcher's menu give them: each returns its
// lines and exit code (LayoutExitCode) and shows nothing itself.

#include "layouts/layouts.h"
#include "watcher_decisions/between_windows.h"

#include <functional>

#include <string>
#include <string_view>
#include <vector>

namespace kf {

// Every visible main window's place now, under `name`.
LayoutCommandResult SaveLayoutNow(std::u16string_view name);

// The open windows of the layout put back where they stood, through the run that places every
// window (the unattended calls: no window brought to the front, a minimized one kept minimized
// with its place to restore to; a window in place untouched; no place on no monitor; one undo
// record); with `whatIf`, what that would do, changing nothing. `between` as in
// PlaceGivenWindowsQuietly: the watcher ending meanwhile leaves the windows not begun untouched.
LayoutCommandResult RestoreLayoutNow(std::u16string_view name, bool whatIf,
                                     const std::function<BetweenWindows()>& between = {});

LayoutCommandResult ListLayoutsNow();
LayoutCommandResult DeleteLayoutNow(std::u16string_view name);

// The names of the saved layouts, for the watcher's menu; none when they cannot be read.
std::vector<std::u16string> LayoutNames();

} // namespace kf
