#pragma once
// Reading a number box: leading blanks (U+0020), one optional sign, then either decimal digits
// within 32 bits or a hexadecimal numeral with "$", "x", "X", "0x" or "0X" up to FFFFFFFF, taken
// as two's complement. Nothing may follow the digits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kf {

std::optional<std::int32_t> TryParseInt32(std::u16string_view text);

// Throws kf::Error "'<text>' is not a valid integer value" when the text is no integer.
std::int32_t TextToInt32(std::u16string_view text);

} // namespace kf
