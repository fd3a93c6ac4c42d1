#pragma once
// Whether a row's program (`notepad.exe`) is a window's program: their file names compared as
// the file system compares file names. NTFS upper-cases each UTF-16 unit by its table and
// compares the units, so `ÉDITEUR.EXE` is `éditeur.exe`, while `straße.exe` is not
// `STRASSE.EXE` (ß has no upper case of one unit) and no language's rules apply (the Turkish
// dotted İ is not i). The comparison is given by the caller: on Windows the system's
// (SameFileName in platform/system/file_names.h, CompareStringOrdinal ignoring case), in plain
// code the table below, which keeps the Turkish ı and İ apart from I and i: where a stand-in
// table may differ from the system's, it takes no two names for one.

#include <string_view>

namespace kf {

// Whether `a` and `b` name the same file.
using ProgramNamesEqual = bool (*)(std::u16string_view a, std::u16string_view b);

// One UTF-16 unit upper-cased by a table of the common letters, a stand-in for the system's:
// A-Z; Latin-1 à-þ (not ÷) and ÿ; Latin Extended-A's pairs (not ı, İ, ĸ, ŉ, ſ); Greek α-ω with
// ς as Σ and the accented vowels; Cyrillic а-я and ѐ-џ. Any other unit is its own upper case.
char16_t UpcaseFileNameUnit(char16_t unit) noexcept;

// The plain comparison: the same length, and each unit the same once upper-cased as above.
bool SameProgramNameByTable(std::u16string_view a, std::u16string_view b) noexcept;

} // namespace kf
