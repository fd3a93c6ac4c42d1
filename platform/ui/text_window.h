#pragma once
// A small resizable window that shows a text a person can read, select and copy (a read-only
// multi-line edit box filling the window), for a report that has no console to go to: `/list`
// started from a shortcut or Win+R.

#include <string>

namespace kf {

// Shows `text` (lines joined by CR LF) in a window titled `title`, its box named `boxName` for
// screen readers, and returns when the person closes it (the close button, Alt+F4, Escape).
// Ctrl+A selects the whole text; Ctrl+C copies the selection. Raises kf::Error when the window
// cannot be made.
void ShowTextWindow(const std::u16string& title, const std::u16string& boxName,
                    const std::u16string& text);

} // namespace kf
