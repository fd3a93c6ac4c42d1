// `/list`: every visible main window, one a line, for writing rules that name the program.

#include "app/modes.h"
#include "platform/system/console_output.h"
#include "platform/system/main_windows.h"

namespace kf {

int RunListMode() {
    ConsoleOutput output;
    for (const ListedWindow& window : ListVisibleMainWindows())
        output.WriteLine(WindowListLine(window));
    return 0;
}

} // namespace kf
