#pragma once
// Windows the watcher never places, whatever their titles: the system's own shell, taskbar and
// tray windows, the ghost Windows shows in place of a hung program's window, and every window
// of a Kestrafold process (the rule window, its message boxes, the watcher's own windows).

#include <string_view>

namespace kf {

// The class the watcher registers for its hidden message window.
inline constexpr std::u16string_view kWatcherWindowClass = u"KestrafoldWatcher";

// While a program does not answer, Windows hides its window and shows a window of class `Ghost`
// (owned by the desktop window manager, titled like it with " (Not Responding)" added, a picture
// of its last frame) in its place until the program answers again. The ghost is no program's
// window: it is never matched, moved or counted as a window that appeared.
bool IsGhostWindow(std::u16string_view className);

// `className` as GetClassName reports it (compared with A-Z folded, as Windows compares class
// names); `inKestrafoldProcess` is true when the window belongs to a running Kestrafold.exe,
// this watcher included.
bool IsIgnoredWindow(std::u16string_view className, bool inKestrafoldProcess);

} // namespace kf
