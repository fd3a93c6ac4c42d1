#include "platform/system/run_key.h"

#include "core/error.h"
#include "platform/handles.h"
#include "platform/wide.h"
#include "watcher_decisions/run_command.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kf {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Kestrafold";
constexpr wchar_t kStartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// An absent record, one of another type or one longer than 64 bytes gives an empty result;
// otherwise the data is cut to the size read.
std::vector<std::uint8_t> ReadStartupApproved() {
    std::vector<std::uint8_t> data(64);
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    if (RegGetValueW(HKEY_CURRENT_USER, kStartupApprovedKey, kValueName, RRF_RT_REG_BINARY, &type,
                     data.data(), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size);
    return data;
}

// Raises an error only when an opened key refuses the deletion; a key that cannot be opened or a
// value that is not there ends quietly.
void RemoveStartupApproved() {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kStartupApprovedKey, 0, KEY_SET_VALUE, &opened) !=
        ERROR_SUCCESS)
        return; // no record at all
    UniqueKey key(opened);
    const LONG status = RegDeleteValueW(key.Get(), kValueName);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw Error(u"Windows' record of the start turned off cannot be removed");
}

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
    // Registry text may be stored without its terminating zero, so one more zeroed element is
    // added for wcslen: 10 bytes give 5 + 1 elements.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    // The size from the first query limits this one, so a value that has grown in between fails
    // and reads as empty.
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
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // length is complete. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < buffer.size())
            return FromWide(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// True only if the Run command names this very program and the StartupApproved record does not
// turn it off; a command for another path gives false.
bool AutostartNamesThisProgram() {
    return RunCommandNamesProgram(ReadRunValue(), ThisProgramPath()) &&
           !StartupApprovedTurnsOff(ReadStartupApproved());
}

void SetAutostart(bool on) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        throw Error(u"The Run key cannot be opened");
    UniqueKey key(opened);
    if (!on) {
        // Turning off what is already off succeeds, because a missing value is accepted.
        const LONG status = RegDeleteValueW(key.Get(), kValueName);
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            throw Error(u"The Run value cannot be removed");
        RemoveStartupApproved();
        return;
    }
    const std::u16string command = WatcherRunCommand(ThisProgramPath());
    if (RegSetValueExW(
            key.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
            static_cast<DWORD>((command.size() + 1) * sizeof(char16_t))) != ERROR_SUCCESS)
        throw Error(u"The Run value cannot be written");
    // A leftover record could keep the new command turned off. It goes last, so if its removal
    // raises an error the Run value has already been written.
    RemoveStartupApproved();
}

} // namespace kf
