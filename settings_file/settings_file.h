#pragma once
// The settings file of `/export` and `/import` (described for people in docs/settings-file.md):
// UTF-8 text, one item a line, fields separated by tabs.
//
//   Kestrafold settings
//   version<TAB>1
//   key<TAB>KestrafoldtxtProgram1
//   text<TAB>Text<TAB>Untitled - Notepad
//   key<TAB>Kestrafold Settings
//   text<TAB>Numbers are the visible frame<TAB>-1
//   end<TAB>2<TAB>2
//
// A `key` line names a key below HKCU\Software\Quorvell, a key below that in a further field
// (`key<TAB>Kestrafold Layouts<TAB>Work` is "Kestrafold Layouts\Work"); the value lines after it
// are its values. `text` is a REG_SZ and `expand` a REG_EXPAND_SZ value (name, text), each stored
// with one terminating zero; `data` is any other value exactly as its bytes stand (type number,
// name, the data in hexadecimal), also a text value whose data is not a text with its zero.
// Names and texts are written with \\, \t, \n, \r, \0 and \uXXXX (any other control character
// and any unpaired surrogate) for the code units that cannot stand in the line. The `end` line
// counts the keys and values, so that a file cut short is told from a whole one.

#include "settings_file/snapshot.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kf {

inline constexpr int kSettingsFileVersion = 1;

// The file's bytes for `snapshot`, lines ended by CR LF. Key paths must pass IsSettingsKeyPath.
std::string WriteSettingsFile(const SettingsSnapshot& snapshot);

// Why a file cannot be imported, and the line (from 1) where reading stopped.
class SettingsFileError : public std::runtime_error {
public:
    SettingsFileError(std::size_t line, const std::string& reason)
        : std::runtime_error(reason), line_(line) {}
    std::size_t line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// Reads a whole file, checking all of it: every line in its form, every key one of the
// program's own (IsSettingsKeyPath), no key or value twice, the counts of the `end` line, and
// nothing after it. Lines may end in LF or CR LF; a UTF-8 byte-order mark is allowed before the
// first. Throws SettingsFileError for the first fault; what it returns, written again, gives
// the same snapshot.
SettingsSnapshot ReadSettingsFile(std::string_view bytes);

} // namespace kf
