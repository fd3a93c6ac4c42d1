#pragma once
// Title matching: both texts folded with FoldAsciiCase (A to Z only), then a plain substring test.

#include "core/text.h"

#include <string_view>

namespace kf {

// True when `needle` equals some stretch of consecutive code units of `haystack`.
// False when either text is empty or the needle is longer than the haystack.
bool ContainsText(std::u16string_view haystack, std::u16string_view needle);

} // namespace kf
