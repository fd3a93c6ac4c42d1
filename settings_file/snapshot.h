#pragma once
// Every setting of the program as the registry holds it, value by value, so that a copy taken
// and written back gives exactly what was there: the keys below HKCU\Software\Quorvell that
// belong to the program (see key_scope.h), with each value's name, type and raw data.

#include <cstdint>
#include <string>
#include <vector>

namespace kf {

struct StoredValueData {
    std::u16string name;    // may be empty: the key's default value
    std::uint32_t type = 0; // winnt.h numbering (1 REG_SZ, 2 REG_EXPAND_SZ, 4 REG_DWORD...)
    std::vector<std::uint8_t> data;

    bool operator==(const StoredValueData&) const = default;
};

struct StoredKeyData {
    // Below Software\Quorvell: "KestrafoldtxtProgram1", or "Kestrafold Layouts\Work" for a key
    // below one of the program's keys.
    std::u16string path;
    std::vector<StoredValueData> values;

    bool operator==(const StoredKeyData&) const = default;
};

struct SettingsSnapshot {
    std::vector<StoredKeyData> keys;

    bool operator==(const SettingsSnapshot&) const = default;
};

} // namespace kf
