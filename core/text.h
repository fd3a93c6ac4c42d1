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

// For diagnostics and test output only; unpaired surrogates become U+FFFD.
// `text` between double quotes, as the reports name a window.
std::u16string Quoted(std::u16string_view text);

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
