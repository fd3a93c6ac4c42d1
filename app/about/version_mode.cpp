// `/version`: the version of this Kestrafold, on the console or, without one, in a message box.

#include "app/modes.h"
#include "kf_version.h"
#include "platform/system/console_output.h"
#include "platform/wide.h"

#include <windows.h>

namespace kf {

int RunVersionMode() {
    const std::u16string line = u"Kestrafold " + std::u16string(kVersion);
    ConsoleOutput output;
    if (output.Available()) {
        output.WriteLine(line);
        return 0;
    }
    MessageBoxW(nullptr, AsWide(line), L"Kestrafold", MB_OK | MB_ICONINFORMATION);
    return 0;
}

} // namespace kf
