#include "platform/system/console_output.h"

#include "core/text.h"
#include "platform/wide.h"

namespace kf {
namespace {

bool IsUsable(HANDLE handle) {
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != FALSE;
}

} // namespace

ConsoleOutput::ConsoleOutput() {
    // Redirected to a file or a pipe (or given a console handle by whoever started us): the
    // inherited handle is the place. A GUI program started from cmd has no such handle and has
    // to join its parent's console.
    HANDLE inherited = GetStdHandle(STD_OUTPUT_HANDLE);
    if (IsUsable(inherited)) {
        handle_ = inherited;
        kind_ = IsConsole(inherited) ? Kind::Console : Kind::File;
        // A console's handle handed over without the console (Kestrafold.com passes its own):
        // once this process joins that console the handle works as a console's. A character
        // device that stays no console (NUL) is written to as a file.
        if (kind_ == Kind::File && GetFileType(inherited) == FILE_TYPE_CHAR &&
            AttachConsole(ATTACH_PARENT_PROCESS)) {
            if (IsConsole(inherited)) {
                kind_ = Kind::Console;
                attached_ = true;
            } else {
                FreeConsole();
            }
        }
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    attached_ = true;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    handle_ = console;
    ownHandle_ = true;
    kind_ = Kind::Console;
}

ConsoleOutput::~ConsoleOutput() {
    if (ownHandle_)
        CloseHandle(handle_);
    if (attached_)
        FreeConsole();
}

void ConsoleOutput::WriteLine(std::u16string_view line) noexcept {
    if (kind_ == Kind::None)
        return;
    try {
        std::u16string text(line);
        text += u"\r\n";
        if (kind_ == Kind::Console) {
            DWORD written = 0;
            WriteConsoleW(handle_, AsWide(text), static_cast<DWORD>(text.size()), &written,
                          nullptr);
            return;
        }
        const std::string bytes = ToUtf8(text);
        DWORD written = 0;
        WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    } catch (...) {
        // Out of memory while building a line: the line is lost, the run goes on.
    }
}

} // namespace kf
