#pragma once
// Program file names compared as the system compares file names: each UTF-16 unit upper-cased
// by the system's table (CompareStringOrdinal ignoring case, which matches the upcase table
// NTFS compares names by), with no locale's rules (no Turkish i, no ß as SS).

#include <string_view>

namespace kf {

// A ProgramNamesEqual (rules/program_name.h).
bool SameFileName(std::u16string_view a, std::u16string_view b) noexcept;

} // namespace kf
