#include "platform/system/start_program.h"

#include "platform/system/run_key.h"
#include "platform/wide.h"

#include <windows.h>

namespace kf {

bool StartThisProgram(const std::u16string& arguments) {
    const std::u16string path = ThisProgramPath();
    std::u16string commandLine = u"\"" + path + u"\"";
    if (!arguments.empty())
        commandLine += u" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(AsWide(path), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr,
                        nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // It may bring itself (or the copy already open) to the front.
    AllowSetForegroundWindow(process.dwProcessId);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace kf
