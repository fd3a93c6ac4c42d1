#pragma once
// What a layout may be called. The name is typed on a command line and in a small window, kept
// as a value name in the registry, and may one day be a file name when layouts are exported, so
// only names that are safe in all three are taken.

#include <optional>
#include <string>
#include <string_view>

namespace kf {

constexpr std::size_t kMostLayoutNameUnits = 64;

// Why `name` cannot name a layout ("a layout name cannot be empty", ...), none when it can:
// 1 to kMostLayoutNameUnits code units; no control character and none of \ / : * ? " < > |;
// no blank or full stop at its end and no blank or - at its start (a switch's sign); not a device
// name of Windows (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension, in any
// letter case).
std::optional<std::u16string> LayoutNameProblem(std::u16string_view name);

// Two names are one layout's when they differ only in the letter case of A to Z. A store may
// fold the case of more letters (LayoutStore::SameName: the registry does).
bool SameLayoutName(std::u16string_view left, std::u16string_view right);

} // namespace kf
