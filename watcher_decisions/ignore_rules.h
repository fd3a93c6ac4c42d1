#pragma once
// Windows the watcher never places, whatever their titles: the system's own shell, taskbar and
// tray windows, and every window of a Kestrafold process (the rule window, its message boxes,
// the watcher's own windows).

#include <string_view>

namespace kf {

// The class the watcher registers for its hidden message window.
inline constexpr std::u16string_view kWatcherWindowClass = u"KestrafoldWatcher";

// `className` as GetClassName reports it (compared with A-Z folded, as Windows compares class
// names); `inKestrafoldProcess` is true when the window belongs to a running Kestrafold.exe,
// this watcher included.
bool IsIgnoredWindow(std::u16string_view className, bool inKestrafoldProcess);

} // namespace kf
