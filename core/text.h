#pragma once
// Text helpers shared by the core and the Windows side. All program text is UTF-16.

#include <cstdint>
#include <string>
#include <string_view>

namespace kf {

// A-Z become a-z; every other UTF-16 code unit is unchanged. The length never changes.
// The one case folding of the program: title matching and the settings' class test use it.
std::u16string FoldAsciiCase(std::u16string_view text);

// Plain decimal, "-" for negative values, no grouping.
std::u16string IntToText(std::int64_t value);

// `text` between double quotes, as every report and `/list` name a window or a layout: a title is
// outside text, and printed as it stands it could end the line early, forge a report line or
// drive the terminal. A quote and a backslash are written \" and \\, a tab, CR and LF \t, \r and
// \n, any other control character (C0 or C1), a line or paragraph separator and a bidirectional
// control \uXXXX, so that the text stays on its line, shown in its own order, and ends at the
// first unescaped quote.
std::u16string Quoted(std::u16string_view text);

// For diagnostics and test output only; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// One UTF-8 sequence at `text[i]` (i < text.size()), strictly: no overlong form, no surrogate,
// nothing past U+10FFFF. Not one: `valid` false, U+FFFD, and `length` the bytes that stand for
// the one replacement character.
struct Utf8Step {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Step DecodeUtf8(std::string_view text, std::size_t i);

// `cp` as one or two UTF-16 units.
void AppendUtf16(std::u16string& out, char32_t cp);

} // namespace kf
