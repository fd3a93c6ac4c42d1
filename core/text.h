#pragma once
// Text helpers shared by the core and the Windows side. All program text is UTF-16.

#include <cstdint>
#include <string>
#include <string_view>

namespace kf {

// Plain decimal, "-" for negative values, no grouping.
std::u16string IntToText(std::int64_t value);

// For diagnostics and test output only; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

} // namespace kf
