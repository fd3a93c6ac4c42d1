#include "platform/system/shell.h"

#include "platform/system/com_apartment.h"
#include "platform/wide.h"

#include <cwchar>

namespace kf {
namespace {

template <typename Function> Function Shell32Function(const char* name) {
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    if (!shell)
        shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!shell)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(shell, name)));
}

// What follows the program's name on a command line, as Windows delimits the name: up to the
// closing quote when it starts with one, else up to the first blank or tab.
const wchar_t* AfterProgramName(const wchar_t* line) {
    if (*line == L'"') {
        const wchar_t* close = std::wcschr(line + 1, L'"');
        return close ? close + 1 : line + std::wcslen(line);
    }
    while (*line && *line != L' ' && *line != L'\t')
        ++line;
    return line;
}

} // namespace

std::vector<std::u16string> CommandLineArguments() {
    std::vector<std::u16string> arguments;
    const wchar_t* line = GetCommandLineW();
    const wchar_t* rest = AfterProgramName(line);
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    if (!*rest)
        return arguments; // a plain start: shell32 stays unloaded
    using SplitFn = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    const auto split = Shell32Function<SplitFn>("CommandLineToArgvW");
    if (!split)
        return arguments;
    int count = 0;
    LPWSTR* parts = split(line, &count);
    if (!parts)
        return arguments;
    for (int index = 1; index < count; ++index) // the program's own name is left out
        arguments.push_back(FromWide(parts[index], std::wcslen(parts[index])));
    LocalFree(parts);
    return arguments;
}

BOOL NotifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    using NotifyFn = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    static const auto notify = Shell32Function<NotifyFn>("Shell_NotifyIconW");
    return notify ? notify(message, data) : FALSE;
}

bool OpenWithShell(HWND owner, const std::u16string& path) {
    using ExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const auto execute = Shell32Function<ExecuteFn>("ShellExecuteW");
    if (!execute)
        return false;
    // The shell's handlers may be COM objects: the calling thread needs COM, whichever thread
    // (the rule window's, the watcher's) it is.
    const ComApartment com;
    const HINSTANCE result = execute(owner, L"open", AsWide(path), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace kf
