#pragma once
// Title matching: only the letters A to Z are folded, everything else is compared as it stands.

#include <string>
#include <string_view>

namespace kf {

// A-Z become a-z; every other UTF-16 code unit is unchanged. The length never changes.
std::u16string FoldAsciiCase(std::u16string_view text);

// True when `needle` equals some stretch of consecutive code units of `haystack`.
// False when either text is empty or the needle is longer than the haystack.
bool ContainsText(std::u16string_view haystack, std::u16string_view needle);

} // namespace kf
