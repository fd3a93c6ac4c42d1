#pragma once
// Every setting of the program read from and written to the registry as one whole: the keys
// below HKCU\Software\Quorvell that settings_file/key_scope.h names the program's own, with all
// their values and the keys below them. For /export and /import.

#include "settings_file/snapshot.h"

namespace kf {

// What the settings keys hold now, in the registry's order; none at all at a first start.
// Raises kf::Error when a key cannot be read.
SettingsSnapshot ReadSettingsKeys();

// Makes the settings keys hold exactly `wanted`: the keys it does not name are removed (never
// the undo record), the keys it names hold its values and no others. A path outside the
// settings keys raises kf::Error before anything is changed. When the registry refuses a change
// half-way, what was there before is written back, and kf::Error raised.
void ReplaceSettingsKeys(const SettingsSnapshot& wanted);

} // namespace kf
