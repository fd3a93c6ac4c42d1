/*
 * Reads, writes and deletes values below HKEY_CURRENT_USER through one current key. A key has to
 * be opened before its values are used: without one, reading gives the empty text, while writing
 * and deleting raise an error. Raw bytes go to DecodeStoredText, which turns them into text. The
 * value reader opens, reads and closes for each request.
 */
#include "platform/system/registry.h"

#include "core/error.h"
#include "platform/wide.h"
#include "settings/stored_value.h"

#include <cstdint>
#include <vector>

namespace kf {

TRegistry::TRegistry(REGSAM access) : access_(access) {}

bool TRegistry::OpenKey(std::u16string_view path) {
    // The old key is closed first, so a failed open cannot leave later calls working on the
    // previous key.
    CloseKey();
    // The API needs a terminating zero, which a view does not promise; the copy supplies it.
    const std::u16string subKey(path);
    HKEY key = nullptr;
    const LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(subKey), 0, nullptr,
                                        REG_OPTION_NON_VOLATILE, access_, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return false;
    currentKey_.Reset(key);
    return true;
}

bool TRegistry::OpenExistingKey(std::u16string_view path) {
    CloseKey();
    const std::u16string subKey(path);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, AsWide(subKey), 0, access_, &key) != ERROR_SUCCESS)
        return false;
    currentKey_.Reset(key);
    return true;
}

std::u16string RegistryValueReader::Read(std::u16string_view controlName,
                                         std::u16string_view valueName) {
    // The result can be ignored, since ReadText gives the empty text when no key is current.
    registry_.OpenExistingKey(SettingsKeyFor(controlName));
    std::u16string text = registry_.ReadText(valueName);
    registry_.CloseKey();
    return text;
}

std::u16string TRegistry::ReadText(std::u16string_view valueName) {
    if (!currentKey_)
        return {};
    const std::u16string name(valueName);
    // Stored texts are short: one query into a small buffer gives type, size and data at once.
    // Only a longer value needs a second query, at the size the first one reported.
    std::uint8_t small[512];
    DWORD type = REG_NONE;
    DWORD size = sizeof small;
    const LONG sized =
        RegQueryValueExW(currentKey_.Get(), AsWide(name), nullptr, &type, small, &size);
    // ERROR_MORE_DATA is let through because size then holds the length needed; other failures,
    // such as a missing value, read as empty.
    if (sized != ERROR_SUCCESS && sized != ERROR_MORE_DATA)
        return {};
    // The decoding alone judges the type and the data.
    if (sized == ERROR_SUCCESS)
        return DecodeStoredText(valueName, type, small, size);
    // A value of 600 bytes does not fit the 512-byte buffer: the first query reports 600, and the
    // second reads into a vector of that size.
    std::vector<std::uint8_t> data(size);
    DWORD readSize = size;
    DWORD readType = REG_NONE;
    if (RegQueryValueExW(currentKey_.Get(), AsWide(name), nullptr, &readType, data.data(),
                         &readSize) != ERROR_SUCCESS)
        throw Error(FormatMessageArg(u"Failed to get data for '%s'", valueName));
    // Type and size come from the second query, because the value may have changed since the
    // first.
    return DecodeStoredText(valueName, readType, data.data(), readSize);
}

void TRegistry::WriteText(std::u16string_view valueName, std::u16string_view text) {
    const std::u16string name(valueName);
    const std::u16string data(text);
    // The size is in bytes and counts the terminating zero: "ab" gives (2 + 1) * 2 = 6.
    const DWORD size = static_cast<DWORD>((data.size() + 1) * sizeof(char16_t));
    if (!currentKey_ ||
        RegSetValueExW(currentKey_.Get(), AsWide(name), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()), size) != ERROR_SUCCESS)
        throw Error(FormatMessageArg(u"Failed to set data for '%s'", valueName));
}

void TRegistry::DeleteValue(std::u16string_view valueName) {
    const std::u16string name(valueName);
    // A missing key is turned into an error status so that the check below raises it, while a
    // value already gone counts as deleted.
    const LONG status =
        currentKey_ ? RegDeleteValueW(currentKey_.Get(), AsWide(name)) : ERROR_INVALID_HANDLE;
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        throw Error(FormatMessageArg(u"Failed to delete '%s'", valueName));
}

} // namespace kf
