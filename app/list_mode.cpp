// `/list`: every visible main window, one a line, for writing rules that name the program.

#include "app/modes.h"
#include "platform/system/console_output.h"
#include "platform/system/main_windows.h"
#include "platform/ui/text_window.h"

namespace kf {

int RunListMode() {
    const std::vector<ListedWindow> windows = ListVisibleMainWindows();
    ConsoleOutput output;
    if (output.Available()) {
        for (const ListedWindow& window : windows)
            output.WriteLine(WindowListLine(window));
        return 0;
    }
    // Started from a shortcut or Win+R, with no console to write to: the lines in a window to
    // read and copy from.
    std::u16string text;
    for (const ListedWindow& window : windows) {
        if (!text.empty())
            text += u"\r\n";
        text += WindowListLine(window);
    }
    if (text.empty())
        text = u"(no visible main windows)";
    ShowTextWindow(u"Kestrafold /list: the visible main windows", u"Visible main windows", text);
    return 0;
}

} // namespace kf
