/*
 * Turns text into a 32-bit signed integer, reading left to right: leading spaces, one optional
 * sign, then either a hexadecimal prefix with its digits or plain decimal digits. Anything left
 * over, a trailing space included, makes the text invalid. TryParseInt32 reports that as an empty
 * optional, and TextToInt32 turns it into an Error quoting the text.
 */
#include "rules/int_convert.h"

#include "core/error.h"

namespace kf {

namespace {

int HexDigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

bool IsDecimalDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Length of a hexadecimal prefix at the start of `rest`, or 0 when there is none.
std::size_t HexPrefixLength(std::u16string_view rest) {
    if (rest.empty()) {
        return 0;
    }
    if (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X') {
        return 1;
    }
    // A leading 0 without an x stays decimal, so "010" is ten.
    if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        return 2;
    }
    return 0;
}

} // namespace

std::optional<std::int32_t> TryParseInt32(std::u16string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == u' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    const std::u16string_view rest = text.substr(pos);

    if (const std::size_t prefix = HexPrefixLength(rest); prefix != 0) {
        const std::u16string_view digits = rest.substr(prefix);
        if (digits.empty()) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (const char16_t unit : digits) {
            const int digit = HexDigitValue(unit);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Checked after each digit, so value cannot outgrow its 64 bits however long the text
            // is; leading zeros do no harm.
            if (value > 0xFFFFFFFFu) {
                return std::nullopt;
            }
        }
        // Hexadecimal is a 32-bit pattern: "$FFFFFFFF" is -1, and "-" negates the pattern.
        auto bits = static_cast<std::uint32_t>(value);
        if (negative) {
            // Unsigned subtraction wraps: "-$1" gives the pattern FFFFFFFF, which is -1, and
            // "-$FFFFFFFF" gives 1.
            bits = 0u - bits;
        }
        return static_cast<std::int32_t>(bits);
    }

    // Catches empty text, spaces alone and a sign alone.
    if (rest.empty()) {
        return std::nullopt;
    }
    // The limit on the magnitude depends on the sign: 2147483648 is allowed only after "-".
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (const char16_t unit : rest) {
        if (!IsDecimalDigit(unit)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(unit - u'0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negating while unsigned lets the lowest value through without signed overflow: 2147483648
    // after "-" becomes the pattern 80000000, read back as -2147483648.
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
    return static_cast<std::int32_t>(bits);
}

std::int32_t TextToInt32(std::u16string_view text) {
    if (const auto value = TryParseInt32(text)) {
        return *value;
    }
    throw Error(FormatMessageArg(u"'%s' is not a valid integer value", text));
}

} // namespace kf
