#include "platform/system/run_key.h"

#include "core/error.h"
#include "platform/handles.h"
#include "platform/wide.h"
#include "watch/run_command.h"

#include <windows.h>

#include <vector>

namespace kf {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Kestrafold";

std::u16string ReadRunValue() {
    UniqueKey key;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return {};
    key.Reset(opened);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), kValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), kValueName, nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    return FromWide(data.data(), wcslen(data.data()));
}

} // namespace

std::u16string ThisProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            throw Error(u"The program's own path cannot be read");
        if (length < buffer.size())
            return FromWide(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool AutostartNamesThisProgram() {
    return RunCommandNamesProgram(ReadRunValue(), ThisProgramPath());
}

void SetAutostart(bool on) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        throw Error(u"The Run key cannot be opened");
    UniqueKey key(opened);
    if (!on) {
        const LONG status = RegDeleteValueW(key.Get(), kValueName);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            throw Error(u"The Run value cannot be removed");
        return;
    }
    const std::u16string command = WatcherRunCommand(ThisProgramPath());
    if (RegSetValueExW(
            key.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
            static_cast<DWORD>((command.size() + 1) * sizeof(char16_t))) != ERROR_SUCCESS)
        throw Error(u"The Run value cannot be written");
}

} // namespace kf
