#pragma once
// "About Kestrafold", in the rule window's system menu and the watcher's menu: the version,
// where the settings are kept, and the way to the help pages that ship beside the program
// (help\index.html, opened with the shell's browser).

#include <windows.h>

#include <string>

namespace kf {

// The item's command in the rule window's system menu: below 0xF000, the low four bits clear.
inline constexpr UINT kAboutCommand = 0x0A30;
// Its text, for both menus.
inline constexpr wchar_t kAboutItemText[] = L"A&bout Kestrafold";

// Adds the item at the end of `form`'s system menu; false when the menu could not take it.
bool AddAboutItem(HWND form);

// The form's system command `command`: true when it was the item's, which then shows the box.
bool HandleAboutCommand(HWND form, UINT command);

// The box, owned by `owner` (may be null). When the pages are there, Yes opens them.
void ShowAbout(HWND owner);

// The help pages' first page beside this program (whether it is there or not).
std::u16string HelpIndexPath();

} // namespace kf
