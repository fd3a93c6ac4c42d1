#pragma once
// The texts of the program's own records in the registry (the undo record, the remembered
// places): lines of tab-separated fields, where a backslash, tab or line feed inside a text is
// written as \\, \t or \n, and, in a record that asks for it, a carriage return as \r.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

enum class RecordEscapes { TabsAndLineFeeds, AlsoCarriageReturns };

void AppendEscaped(std::u16string& out, std::u16string_view text, RecordEscapes escapes);
std::u16string Escaped(std::u16string_view text, RecordEscapes escapes);

enum class UnescapeFault { EndsInBackslash, UnknownEscape };

struct UnescapedText {
    std::u16string text;
    std::optional<UnescapeFault> fault; // the first one met; `text` is then incomplete
};

// The plain text of an escaped one; an escape `escapes` does not write is unknown.
UnescapedText Unescape(std::u16string_view text, RecordEscapes escapes);

// The parts between the separators: one more than there are separators.
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator);

} // namespace kf
