// The usage text: on the console when the program was started from one, else in a message box.

#include "app/modes.h"
#include "core/command_line.h"
#include "platform/system/console_output.h"
#include "platform/wide.h"

#include <windows.h>

namespace kf {

void ShowUsage(const std::u16string& problem) {
    std::u16string text = UsageText();
    if (!problem.empty())
        text = problem + u"\r\n\r\n" + text;
    ConsoleOutput output;
    if (output.Available()) {
        output.WriteLine(text);
        return;
    }
    MessageBoxW(nullptr, AsWide(text), L"Kestrafold",
                MB_OK | (problem.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

} // namespace kf
