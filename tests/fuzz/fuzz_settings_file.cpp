// A settings file for /import, as anyone could have written or damaged it. Reading either gives
// a snapshot or throws SettingsFileError; a snapshot it gives names only the program's own keys,
// and written again reads back equal and writes the same bytes (the form is canonical).

#include "fuzz_input.h"
#include "settings_file/key_scope.h"
#include "settings_file/settings_file.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kf::SettingsSnapshot snapshot;
    try {
        snapshot = kf::ReadSettingsFile(bytes);
    } catch (const kf::SettingsFileError& error) {
        if (error.line() == 0)
            kf::fuzz::Fail("a fault without its line");
        return 0;
    }
    for (const kf::StoredKeyData& key : snapshot.keys)
        if (!kf::IsSettingsKeyPath(key.path))
            kf::fuzz::Fail("a key outside the program's settings");
    const std::string written = kf::WriteSettingsFile(snapshot);
    if (kf::ReadSettingsFile(written) != snapshot)
        kf::fuzz::Fail("a file does not read back as it was written");
    if (kf::WriteSettingsFile(kf::ReadSettingsFile(written)) != written)
        kf::fuzz::Fail("one snapshot written two ways");
    return 0;
}
