#pragma once
// Which keys below HKCU\Software\Quorvell are the program's settings, to be exported and
// imported: every key whose name starts with "Kestrafold" (the rule rows' keys, "Kestrafold
// Settings", "Kestrafold Places" and whatever key a later version adds the same way), and the keys
// below them, but never the undo record's "KestrafoldUndo": it describes this desktop's windows
// at one moment, which mean nothing on another PC or a day later.
//
// This is also what keeps an imported file inside the program's own keys: a path that is not
// one of these is refused before anything is written.

#include <string_view>

namespace kf {

// The parent of every settings key, below HKEY_CURRENT_USER.
inline constexpr std::u16string_view kSettingsParentKey = u"Software\\Quorvell";

// A key name directly below the parent, as the registry lists it.
bool IsSettingsKeyName(std::u16string_view name);

// A path below the parent, its parts separated by backslashes: the first part a settings key
// name, and every part a name the registry would keep as it stands (1 to 255 code units, no
// zero code unit or other control character, not "." or "..").
bool IsSettingsKeyPath(std::u16string_view path);

} // namespace kf
