#pragma once
// The two calls the program needs from shell32, found at run time: importing shell32 would make
// every start, the plain start of the rule window too, load it and the DLLs it needs, for calls
// that start never makes.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace kf {

// The program's arguments as CommandLineToArgvW splits them, without the program's name.
// shell32 is loaded only when there is something after the name.
std::vector<std::u16string> CommandLineArguments();

// Shell_NotifyIconW; FALSE when shell32 cannot be loaded.
BOOL NotifyIcon(DWORD message, NOTIFYICONDATAW* data);

// Opens a document with the program the user has chosen for its kind (an .html page with the
// browser), as a double-click in Explorer does; false when the shell could not.
bool OpenWithShell(HWND owner, const std::u16string& path);

} // namespace kf
