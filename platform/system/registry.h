#pragma once
// A registry object over HKEY_CURRENT_USER with at most one current key, used for one
// settings pass.

#include "platform/handles.h"
#include "settings/stored_rules.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace kf {

class TRegistry {
public:
    // `access` is what every key opened by this object is opened with.
    explicit TRegistry(REGSAM access);
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    ~TRegistry() = default; // closes the current key, if any

    // Opens the key below HKEY_CURRENT_USER, creating it and any missing key above it.
    // On failure no key is current.
    bool OpenKey(std::u16string_view path);
    // Opens the key only if it exists, creating nothing. On failure no key is current.
    bool OpenExistingKey(std::u16string_view path);
    void CloseKey() { currentKey_.Reset(); }

    // The reading rules: no current key, no value or no data give the empty text; text values
    // are read up to their first zero; other types and unreadable data raise kf::Error.
    std::u16string ReadText(std::u16string_view valueName);

    // Writes a REG_SZ with its terminating zero; raises kf::Error when there is no current key
    // or the registry refuses.
    void WriteText(std::u16string_view valueName, std::u16string_view text);

    // Removes a value of the current key; a value that is not there is no error. Raises
    // kf::Error when there is no current key or the registry refuses.
    void DeleteValue(std::u16string_view valueName);

private:
    REGSAM access_;
    UniqueKey currentKey_;
};

// The stored controls' values, read without changing the store: a missing key reads as empty.
class RegistryValueReader final : public StoredValueReader {
public:
    std::u16string Read(std::u16string_view controlName, std::u16string_view valueName) override;

private:
    TRegistry registry_{KEY_QUERY_VALUE};
};

} // namespace kf
