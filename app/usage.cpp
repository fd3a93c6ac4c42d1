// The usage text: on the console when the program was started from one, else in a window to
// read and copy from (it is taller than a message box can be on a small screen).

#include "app/modes.h"
#include "core/command_line.h"
#include "platform/system/console_output.h"
#include "platform/ui/text_window.h"
#include "platform/wide.h"

#include <windows.h>

#include <exception>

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
    try {
        ShowTextWindow(problem.empty() ? u"Kestrafold: the command line"
                                       : u"Kestrafold: a command line not understood",
                       u"Usage", text);
    } catch (const std::exception&) {
        // No window to read it in: the message box, however tall, still says it.
        MessageBoxW(nullptr, AsWide(text), L"Kestrafold",
                    MB_OK | (problem.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
    }
}

} // namespace kf
