// The test prefix's registry, under HKEY_CURRENT_USER.

#include "harness.h"

#include <cstring>

namespace kfe2e::registry {

namespace {

// Reads and writes keys and values below HKEY_CURRENT_USER, opening and closing the key within
// each call so that no handle outlives it. Paths and names come as views and are copied to
// zero-terminated strings for the Win32 calls. Looking something up reports absence as false,
// empty or nullopt, while failed writes and deletions throw through Check.
std::wstring Text(std::wstring_view view) {
    return std::wstring(view);
}

void Check(LSTATUS status, const char* what, std::wstring_view path) {
    if (status != ERROR_SUCCESS) {
        throw HarnessError(std::string(what) + " HKCU\\" + Narrow(path) + " failed with " +
                           std::to_string(status));
    }
}

} // namespace

// Ignores the stored type and cuts at the first zero, so 20 bytes become 10 characters and then
// the 9 of "two words". An odd last byte is dropped.
std::wstring Value::AsText() const {
    std::wstring text(data.size() / 2, L'\0');
    std::memcpy(text.data(), data.data(), text.size() * 2);
    if (auto zero = text.find(L'\0'); zero != std::wstring::npos) {
        text.resize(zero);
    }
    return text;
}

// A missing key counts as deleted, so a test can call this before it has created anything.
void DeleteTree(std::wstring_view path) {
    LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, Text(path).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        Check(status, "deleting", path);
    }
}

bool KeyExists(std::wstring_view path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Text(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

std::vector<std::wstring> SubKeys(std::wstring_view path) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Text(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // RegEnumKeyExW overwrites length with the name's length, so it is set back to the full
        // buffer size on each turn.
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

std::optional<Value> Read(std::wstring_view path, std::wstring_view name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Text(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring valueName(name);
    Value value;
    DWORD size = 0;
    // The first query only asks for the size; the second fetches the data. If the value grows in
    // between, the second fails and the result is nullopt.
    LSTATUS status = RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status = RegQueryValueExW(key, valueName.c_str(), nullptr, &value.type,
                                  value.data.empty() ? nullptr : value.data.data(), &size);
        value.data.resize(size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

void Write(std::wstring_view path, std::wstring_view name, DWORD type, const void* data,
           DWORD size) {
    HKEY key = nullptr;
    // Opens the key if it exists, otherwise creates it along with missing parent keys.
    Check(RegCreateKeyExW(HKEY_CURRENT_USER, Text(path).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
          "creating", path);
    LSTATUS status =
        RegSetValueExW(key, Text(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
    // Closed before the status is checked, because Check throws.
    RegCloseKey(key);
    Check(status, "writing a value of", path);
}

void WriteText(std::wstring_view path, std::wstring_view name, std::wstring_view text, DWORD type) {
    const std::wstring copy(text);
    // The stored size counts the ending zero: "two words" is (9 + 1) * 2 = 20 bytes.
    Write(path, name, type, copy.c_str(), static_cast<DWORD>((copy.size() + 1) * sizeof(wchar_t)));
}

void WriteDword(std::wstring_view path, std::wstring_view name, DWORD value) {
    Write(path, name, REG_DWORD, &value, sizeof value);
}

} // namespace kfe2e::registry
