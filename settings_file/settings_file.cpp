/*
 * Turns a settings snapshot into the lines of the settings file and back. Writing goes key by key:
 * names and texts are escaped, each value becomes a text, expand or data line according to its
 * type and bytes, and totals close the file. Reading is one pass that keeps the current key as the
 * last entry of the snapshot, so a value line belongs to the key line before it. Faults found on
 * the way are thrown through Fail, so a caller gets a whole checked snapshot or none. Writer and
 * reader share AsStoredText, which keeps them agreed on which values are text.
 */
#include "settings_file/settings_file.h"

#include "core/record_text.h"
#include "core/text.h"
#include "settings_file/key_scope.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace kf {
namespace {

constexpr std::string_view kFirstLine = "Kestrafold settings";
// The types whose data may be written as text; a value of any other type goes to a data line.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
// The registry's limit for a value's name.
constexpr std::size_t kMaxValueNameLength = 16383;

// ---- writing ----

void AppendUtf8(std::string& out, char32_t cp) {
    // The size of the code point sets the length: up to 7 bits take one byte, 11 bits two, 16 bits
    // three, more take four. The first byte's high bits tell the length and each later byte
    // carries six bits: U+20AC becomes E2 82 AC. Surrogates must be kept out by the caller, as the
    // three-byte branch would encode them.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexUnit(std::string& out, char16_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHexDigits[(unit >> shift) & 0xF];
}

// A name or text as a field: escapes for what would break the line or the fields, and for what
// UTF-8 cannot carry (a surrogate without its pair).
void AppendField(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Tabs and line feeds must not stand raw, since the reader splits on them before it undoes
        // escapes, and the backslash is doubled because it starts every escape. Each `continue`
        // goes on with the for loop, so a unit written here skips the tests below the switch.
        switch (unit) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\0':
            out += "\\0";
            continue;
        default:
            break;
        }
        if (unit < 0x20 || unit == 0x7F) {
            AppendHexUnit(out, unit);
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one is one code point: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = U+1F600. The extra step of i passes over the low half.
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendHexUnit(out, unit);
        } else {
            AppendUtf8(out, unit);
        }
    }
}

// The text a REG_SZ or REG_EXPAND_SZ value holds when its data is exactly that text and one
// terminating zero; anything else (no zero at the end, an odd byte) is written as data.
bool AsStoredText(const StoredValueData& value, std::u16string& text) {
    if (value.type != kRegSz && value.type != kRegExpandSz)
        return false;
    const std::vector<std::uint8_t>& data = value.data;
    // The terminating zero alone, 00 00, is the empty text; no bytes at all is not a text and goes
    // to a data line.
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 ||
        data[data.size() - 2] != 0)
        return false;
    text.clear();
    // Stops before the last pair, so one zero is dropped and earlier ones stay: 41 00 00 00 00 00
    // gives "A" and a zero unit, written A\0. TextData puts the one zero back.
    for (std::size_t i = 0; i + 2 < data.size(); i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    return true;
}

// ---- reading ----

[[noreturn]] void Fail(std::size_t line, const std::string& reason) {
    throw SettingsFileError(line, reason);
}

// Takes both cases, though the writer uses lower case. Callers must test for -1 before they shift
// the result into a number.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A field back into its text; `what` names it in the reason.
std::u16string ReadField(std::string_view field, std::size_t line, const char* what) {
    std::u16string text;
    std::size_t i = 0;
    while (i < field.size()) {
        if (field[i] == '\\') {
            if (i + 1 == field.size())
                Fail(line, std::string("the ") + what + " ends in a lone backslash");
            const char escape = field[i + 1];
            i += 2;
            switch (escape) {
            case '\\':
                text += u'\\';
                break;
            case 't':
                text += u'\t';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case '0':
                text += u'\0';
                break;
            case 'u': {
                if (field.size() - i < 4)
                    Fail(line, std::string("the ") + what + " has a \\u without four hex digits");
                char16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int digit = HexValue(field[i + k]);
                    if (digit < 0)
                        Fail(line,
                             std::string("the ") + what + " has a \\u without four hex digits");
                    // Each digit moves the earlier ones up four bits: 2, 0, a, c builds 0x20AC.
                    unit = static_cast<char16_t>((unit << 4) | digit);
                }
                i += 4;
                // Any unit is accepted, half a surrogate pair too; that is how unpaired ones come
                // back unchanged.
                text += unit;
                break;
            }
            default:
                // The reason reaches a console and a message box: a byte of the file is shown
                // only when it is a visible character, never a control or half a UTF-8 sequence.
                if (escape > 0x20 && escape < 0x7F)
                    Fail(line, std::string("the ") + what + " has an unknown escape \\" + escape);
                Fail(line, std::string("the ") + what + " has an unknown escape");
            }
            continue;
        }
        const Utf8Step step = DecodeUtf8(field, i);
        if (!step.valid)
            Fail(line, std::string("the ") + what + " is not UTF-8 text");
        // Control characters have to come as escapes. A carriage return inside a line is refused
        // here too, since the caller strips only one directly before the line feed.
        if (step.codePoint < 0x20 || step.codePoint == 0x7F)
            Fail(line, std::string("the ") + what + " holds a control character");
        AppendUtf16(text, step.codePoint);
        i += step.length;
    }
    return text;
}

// Two digits make one byte, high half first: 4f gives 0x4F. An empty field gives no bytes, which
// is how a value without data comes back.
std::vector<std::uint8_t> ReadHex(std::string_view field, std::size_t line) {
    if (field.size() % 2 != 0)
        Fail(line, "the data has an odd number of hex digits");
    std::vector<std::uint8_t> data;
    data.reserve(field.size() / 2);
    for (std::size_t i = 0; i < field.size(); i += 2) {
        const int high = HexValue(field[i]);
        const int low = HexValue(field[i + 1]);
        if (high < 0 || low < 0)
            Fail(line, "the data is not hexadecimal");
        data.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return data;
}

// A plain decimal number without sign or leading zero, within `maximum`.
bool ReadCount(std::string_view field, std::uint64_t maximum, std::uint64_t& number) {
    // Without leading zeros each number has one spelling; 0 itself is allowed. The largest 64-bit
    // number has 20 digits, and a 20-digit number beyond it makes from_chars report an error.
    if (field.empty() || field.size() > 20 || (field.size() > 1 && field[0] == '0'))
        return false;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // from_chars stops at the first character that is not a digit, so the whole field must be used
    // up: 12x is refused.
    return error == std::errc() && end == field.data() + field.size() && number <= maximum;
}

// Builds the bytes AsStoredText recognises, low byte first and one zero unit at the end: "A"
// becomes 41 00 00 00.
std::vector<std::uint8_t> TextData(std::u16string_view text) {
    std::vector<std::uint8_t> data;
    data.reserve(2 * (text.size() + 1));
    for (const char16_t unit : text) {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

// Keeps empty fields, so n tabs give n + 1 fields and an empty line gives one empty field;
// fields[0] therefore exists for every line. The results are views into the caller's bytes and
// must not outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

// Keeps the snapshot's order of keys and values. Paths and duplicates are not checked here, so
// they are the caller's to get right. A snapshot without keys still gives a complete file, its end
// line counting 0 and 0.
std::string WriteSettingsFile(const SettingsSnapshot& snapshot) {
    std::string out;
    out += kFirstLine;
    out += "\r\nversion\t" + std::to_string(kSettingsFileVersion) + "\r\n";
    std::size_t values = 0;
    for (const StoredKeyData& key : snapshot.keys) {
        out += "key";
        // Each part of the path gets a field of its own, so the separating backslashes never reach
        // AppendField, which would double them.
        for (const std::u16string_view part : SplitAt(key.path, u'\\')) {
            out += '\t';
            AppendField(out, part);
        }
        out += "\r\n";
        for (const StoredValueData& value : key.values) {
            ++values;
            std::u16string text;
            if (AsStoredText(value, text)) {
                out += value.type == kRegSz ? "text\t" : "expand\t";
                AppendField(out, value.name);
                out += '\t';
                AppendField(out, text);
            } else {
                out += "data\t" + std::to_string(value.type) + '\t';
                AppendField(out, value.name);
                out += '\t';
                // Empty data leaves the line ending in its tab, which the reader still counts as
                // the fourth field.
                for (const std::uint8_t byte : value.data) {
                    out += kHexDigits[byte >> 4];
                    out += kHexDigits[byte & 0xF];
                }
            }
            out += "\r\n";
        }
    }
    out += "end\t" + std::to_string(snapshot.keys.size()) + '\t' + std::to_string(values) + "\r\n";
    return out;
}

// Expects the first line, the version line, then keys and values until the end line. `number`
// counts lines from 1 for the error; the snapshot, the name sets and `values` build up from line
// to line.
SettingsSnapshot ReadSettingsFile(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    SettingsSnapshot snapshot;
    std::set<std::u16string> keyPaths;
    std::set<std::u16string> valueNames; // of the current key
    std::size_t values = 0;
    std::size_t number = 0;
    std::size_t start = 0;
    bool ended = false;
    while (start < bytes.size()) {
        ++number;
        // A line counts only with its line feed, so a file cut off inside its last line is refused
        // even if the rest of that line reads well.
        std::size_t stop = bytes.find('\n', start);
        if (stop == std::string_view::npos)
            Fail(number, "the file is cut short: its last line has no line end");
        std::string_view line = bytes.substr(start, stop - start);
        // Moved on before the `continue`s below, which would otherwise read the same line again.
        start = stop + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Even an empty line after the end line is refused.
        if (ended)
            Fail(number, "there is more after the end line");
        const std::vector<std::string_view> fields = Fields(line);
        if (number == 1) {
            if (line != kFirstLine)
                Fail(number, "this is not a Kestrafold settings file");
            continue;
        }
        if (number == 2) {
            std::uint64_t version = 0;
            if (fields.size() != 2 || fields[0] != "version" ||
                !ReadCount(fields[1], std::numeric_limits<int>::max(), version))
                Fail(number, "the version line is missing or damaged");
            // Compared before any key line is read, so a file of another version gets this reason
            // and not a complaint about a line unknown here.
            if (version != kSettingsFileVersion)
                Fail(number, "the file is of version " + std::to_string(version) +
                                 ", this Kestrafold reads version " +
                                 std::to_string(kSettingsFileVersion));
            continue;
        }
        const std::string_view kind = fields[0];
        if (kind == "key") {
            if (fields.size() < 2)
                Fail(number, "a key line names a key");
            std::u16string path;
            for (std::size_t part = 1; part < fields.size(); ++part) {
                const std::u16string name = ReadField(fields[part], number, "key");
                // A backslash inside one field would give the same path as two fields; separators
                // come from the field borders alone.
                if (name.find(u'\\') != std::u16string::npos)
                    Fail(number, "a key's name holds a backslash");
                if (part > 1)
                    path += u'\\';
                path += name;
            }
            if (!IsSettingsKeyPath(path))
                Fail(number, "the key is not one of Kestrafold's settings keys");
            // The registry ignores case in key names, so the folded path is compared while the
            // snapshot keeps the file's spelling.
            if (!keyPaths.insert(FoldAsciiCase(path)).second)
                Fail(number, "the key is named twice");
            // Value names must differ only within one key, so the set starts afresh.
            valueNames.clear();
            snapshot.keys.push_back({std::move(path), {}});
        } else if (kind == "text" || kind == "expand" || kind == "data") {
            if (snapshot.keys.empty())
                Fail(number, "a value comes before any key");
            StoredValueData value;
            // The name is field 1 of a text line, but field 2 of a data line, where the type
            // stands before it.
            std::size_t nameField = 1;
            if (kind == "data") {
                if (fields.size() != 4)
                    Fail(number, "a data line has four fields");
                std::uint64_t type = 0;
                nameField = 2;
                // The 32-bit limit makes the cast below lossless.
                if (!ReadCount(fields[1], std::numeric_limits<std::uint32_t>::max(), type))
                    Fail(number, "the value's type is not a number");
                value.type = static_cast<std::uint32_t>(type);
                value.data = ReadHex(fields[3], number);
                // The writer puts a well-formed text in a text line; taking the other form
                // too would give two files for one store.
                std::u16string text;
                if (AsStoredText(value, text))
                    Fail(number, "a text value is written as data");
            } else {
                if (fields.size() != 3)
                    Fail(number, "a text line has three fields");
                value.type = kind == "text" ? kRegSz : kRegExpandSz;
                value.data = TextData(ReadField(fields[2], number, "text"));
            }
            value.name = ReadField(fields[nameField], number, "value's name");
            if (value.name.size() > kMaxValueNameLength)
                Fail(number, "the value's name is longer than the registry allows");
            // The empty name, a key's default value, goes through the same test and may come once
            // in each key.
            if (!valueNames.insert(FoldAsciiCase(value.name)).second)
                Fail(number, "the value is named twice in its key");
            snapshot.keys.back().values.push_back(std::move(value));
            ++values;
        } else if (kind == "end") {
            std::uint64_t keyCount = 0;
            std::uint64_t valueCount = 0;
            if (fields.size() != 3 || !ReadCount(fields[1], SIZE_MAX, keyCount) ||
                !ReadCount(fields[2], SIZE_MAX, valueCount))
                Fail(number, "the end line is damaged");
            // When whole lines are gone, every line left can still be well formed; these totals
            // reveal the loss. `values` runs over all keys, as in the writer.
            if (keyCount != snapshot.keys.size() || valueCount != values)
                Fail(number,
                     "the file has lost lines: the end line counts " + std::to_string(keyCount) +
                         " keys and " + std::to_string(valueCount) + " values, the file holds " +
                         std::to_string(snapshot.keys.size()) + " and " + std::to_string(values));
            // Reading goes on, so that a further line is noticed.
            ended = true;
        } else {
            Fail(number, "the line is not a key, a value or the end");
        }
    }
    // The line reported is the one expected next: 1 for an empty file, also one holding just a
    // byte-order mark, and 2 when only the first line is there.
    if (number < 2)
        Fail(number + 1,
             number == 0 ? "the file is empty" : "the file is cut short after its first line");
    // Reached when the file stops neatly at a line end but before its totals.
    if (!ended)
        Fail(number + 1, "the file is cut short: the end line is missing");
    return snapshot;
}

} // namespace kf
