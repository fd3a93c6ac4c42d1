#include "platform/system/settings_keys.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/handles.h"
#include "platform/wide.h"
#include "settings_file/key_scope.h"

#include <windows.h>

#include <string>
#include <vector>

namespace kf {
namespace {

// The registry's limits: a key name of 255 code units, a value name of 16383.
constexpr DWORD kKeyNameBuffer = 256;
constexpr DWORD kValueNameBuffer = 16384;

[[noreturn]] void Refused(std::u16string_view what, std::u16string_view path, LONG status) {
    throw Error(std::u16string(what) + u" " + std::u16string(kSettingsParentKey) + u"\\" +
                std::u16string(path) + u" (error " + IntToText(status) + u")");
}

std::vector<std::u16string> SubKeyNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kKeyNameBuffer];
        DWORD length = kKeyNameBuffer;
        const LONG status =
            RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return names;
        if (status != ERROR_SUCCESS)
            throw Error(u"The registry did not list the keys below " +
                        std::u16string(kSettingsParentKey));
        names.push_back(FromWide(name, length));
    }
}

void ReadKey(HKEY parent, const std::u16string& name, const std::u16string& path,
             SettingsSnapshot& snapshot) {
    HKEY opened = nullptr;
    LONG status = RegOpenKeyExW(parent, AsWide(name), 0, KEY_READ, &opened);
    if (status != ERROR_SUCCESS)
        Refused(u"Could not read", path, status);
    UniqueKey key(opened);
    StoredKeyData stored{path, {}};
    std::vector<wchar_t> valueName(kValueNameBuffer);
    std::vector<BYTE> data(1024);
    for (DWORD index = 0;;) {
        DWORD nameLength = kValueNameBuffer;
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        status = RegEnumValueW(key.Get(), index, valueName.data(), &nameLength, nullptr, &type,
                               data.data(), &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_MORE_DATA) {
            // The same value again with room for its data.
            data.resize(size > data.size() ? size : data.size() * 2);
            continue;
        }
        if (status != ERROR_SUCCESS)
            Refused(u"Could not read a value of", path, status);
        stored.values.push_back(
            {FromWide(valueName.data(), nameLength), type, {data.begin(), data.begin() + size}});
        ++index;
    }
    snapshot.keys.push_back(std::move(stored));
    for (const std::u16string& sub : SubKeyNames(key.Get()))
        ReadKey(key.Get(), sub, path + u"\\" + sub, snapshot);
}

// With `create` for a change (all access), without it only to read, so that an export works
// where the keys may be read but not changed (settings an administrator has locked).
UniqueKey OpenParent(bool create) {
    const std::u16string parent(kSettingsParentKey);
    HKEY key = nullptr;
    const LONG status =
        create ? RegCreateKeyExW(HKEY_CURRENT_USER, AsWide(parent), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, AsWide(parent), 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) {
        if (!create && status == ERROR_FILE_NOT_FOUND)
            return UniqueKey();
        throw Error(u"Could not open HKEY_CURRENT_USER\\" + parent);
    }
    return UniqueKey(key);
}

void RemoveSettingsKeys(HKEY parent) {
    for (const std::u16string& name : SubKeyNames(parent)) {
        if (!IsSettingsKeyName(name))
            continue;
        const LONG status = RegDeleteTreeW(parent, AsWide(name));
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            Refused(u"Could not remove", name, status);
        RegDeleteKeyW(parent, AsWide(name)); // where the tree's removal left the key itself
    }
}

void WriteKeys(HKEY parent, const SettingsSnapshot& snapshot) {
    for (const StoredKeyData& stored : snapshot.keys) {
        HKEY created = nullptr;
        LONG status =
            RegCreateKeyExW(parent, AsWide(stored.path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &created, nullptr);
        if (status != ERROR_SUCCESS)
            Refused(u"Could not create", stored.path, status);
        UniqueKey key(created);
        for (const StoredValueData& value : stored.values) {
            status = RegSetValueExW(key.Get(), AsWide(value.name), 0, value.type,
                                    value.data.empty() ? nullptr : value.data.data(),
                                    static_cast<DWORD>(value.data.size()));
            // Without the value's name: it comes from the file and may hold any character,
            // and the reason is shown on a console.
            if (status != ERROR_SUCCESS)
                Refused(u"Could not write a value in", stored.path, status);
        }
    }
}

} // namespace

SettingsSnapshot ReadSettingsKeys() {
    SettingsSnapshot snapshot;
    const UniqueKey parent = OpenParent(false);
    if (!parent)
        return snapshot;
    for (const std::u16string& name : SubKeyNames(parent.Get()))
        if (IsSettingsKeyName(name))
            ReadKey(parent.Get(), name, name, snapshot);
    return snapshot;
}

void ReplaceSettingsKeys(const SettingsSnapshot& wanted) {
    for (const StoredKeyData& stored : wanted.keys)
        if (!IsSettingsKeyPath(stored.path))
            throw Error(u"Not one of Kestrafold's settings keys: " + stored.path);
    const SettingsSnapshot previous = ReadSettingsKeys();
    const UniqueKey parent = OpenParent(true);
    try {
        RemoveSettingsKeys(parent.Get());
        WriteKeys(parent.Get(), wanted);
    } catch (const Error& error) {
        try {
            RemoveSettingsKeys(parent.Get());
            WriteKeys(parent.Get(), previous);
        } catch (const Error&) {
            throw Error(error.message() + u"; the settings could not all be put back");
        }
        throw Error(error.message() + u"; the settings were put back as they were");
    }
}

} // namespace kf
