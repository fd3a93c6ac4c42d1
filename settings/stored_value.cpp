/*
 * Converts between stored registry values and control states. Raw bytes become text first; the
 * text of a check box is then tried as a decimal number and, failing that, as one of two words,
 * and what is neither throws. The number reader works on digits alone and computes no value, so
 * neither the size of a number nor rounding can change the answer.
 */
#include "settings/stored_value.h"

#include "core/error.h"
#include "core/text.h"

namespace kf {

std::u16string DecodeStoredText(std::u16string_view valueName, std::uint32_t type,
                                const std::uint8_t* data, std::size_t size) {
    // Returns before data is used, so a null pointer with size 0 is fine.
    if (size == 0) {
        return {};
    }
    if (type != kRegSz && type != kRegExpandSz) {
        throw Error(FormatMessageArg(u"Invalid data type for '%s'", valueName));
    }
    // The registry holds UTF-16LE; an expandable string is kept as written, references and all.
    std::u16string text;
    text.reserve(size / 2);
    // With size 5 this reads the pairs at 0 and 2 and leaves byte 4 alone.
    for (std::size_t offset = 0; offset + 1 < size; offset += 2) {
        // Put together low byte first, so the data needs no alignment: 0x41 0x00 gives 0x0041,
        // "A".
        const auto unit = static_cast<char16_t>(data[offset] | (data[offset + 1] << 8));
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

namespace {

bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

enum class NumberReading { NotANumber, Zero, NotZero };

// A decimal number with optional blanks around it, a sign, a fraction and an exponent. At least
// one digit must stand before or after the separator ("1." and ".5" are numbers, "." is not).
// Whether it is zero depends on the digits before the exponent alone.
NumberReading ReadDecimalNumber(std::u16string_view text, char16_t decimalSeparator) {
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == u' ') {
            ++pos;
        }
    };
    const auto skipSign = [&] {
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            ++pos;
        }
    };
    std::size_t digitCount = 0;
    bool anyNonZeroDigit = false;
    const auto readMantissaDigits = [&] {
        while (pos < text.size() && IsDigit(text[pos])) {
            anyNonZeroDigit = anyNonZeroDigit || text[pos] != u'0';
            ++digitCount;
            ++pos;
        }
    };

    skipBlanks();
    skipSign();
    readMantissaDigits();
    if (pos < text.size() && text[pos] == decimalSeparator) {
        ++pos;
        readMantissaDigits();
    }
    // Checked before the exponent, so that "e5" is not a number.
    if (digitCount == 0) {
        return NumberReading::NotANumber;
    }
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        ++pos;
        skipSign();
        const std::size_t exponentStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (pos == exponentStart) {
            return NumberReading::NotANumber;
        }
    }
    skipBlanks();
    // Leftover text spoils the whole number, as the second separator does in "1.2.3".
    if (pos != text.size()) {
        return NumberReading::NotANumber;
    }
    // "0e5" is Zero, while "1e-999" is NotZero although a double would round it to 0.
    return anyNonZeroDigit ? NumberReading::NotZero : NumberReading::Zero;
}

bool EqualsFoldingAsciiCase(std::u16string_view left, std::u16string_view right) {
    return FoldAsciiCase(left) == FoldAsciiCase(right);
}

} // namespace

bool TextToBool(std::u16string_view text, char16_t decimalSeparator,
                const CaseInsensitiveEquals& equalsIgnoringCase) {
    switch (ReadDecimalNumber(text, decimalSeparator)) {
    case NumberReading::Zero:
        return false;
    case NumberReading::NotZero:
        return true;
    case NumberReading::NotANumber:
        break;
    }
    // The text is compared untrimmed: with the default folding " 1 " is true, but " True" throws.
    const auto equals = [&](std::u16string_view word) {
        return equalsIgnoringCase ? equalsIgnoringCase(text, word)
                                  : EqualsFoldingAsciiCase(text, word);
    };
    if (equals(u"True")) {
        return true;
    }
    if (equals(u"False")) {
        return false;
    }
    throw Error(FormatMessageArg(u"'%s' is not a valid boolean value", text));
}

std::u16string BoolToStoredText(bool checked) {
    // TextToBool reads both back: "-1" has a nonzero digit, "0" has none.
    return checked ? u"-1" : u"0";
}

std::u16string SettingsKeyFor(std::u16string_view controlName) {
    std::u16string key(kSettingsKeyPrefix);
    key += controlName;
    return key;
}

StoredKind StoredKindOfClass(std::u16string_view className) {
    const std::u16string folded = FoldAsciiCase(className);
    if (folded == u"tedit") {
        return StoredKind::Text;
    }
    if (folded == u"tcheckbox") {
        return StoredKind::Checked;
    }
    return StoredKind::None;
}

} // namespace kf
