#include "core/text.h"

namespace kf {

std::u16string FoldAsciiCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& unit : folded) {
        if (unit >= u'A' && unit <= u'Z') {
            // Adds 32, so "A" (65) becomes "a" (97). Letters outside ASCII stay as they are, which
            // keeps the result independent of the locale.
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        }
    }
    return folded;
}

std::u16string IntToText(std::int64_t value) {
    // Work on the magnitude as unsigned so that the most negative value works too.
    const bool negative = value < 0;
    // Negating the lowest signed value would overflow, while unsigned subtraction wraps by
    // definition: -5 converts to 2^64 - 5, and zero minus that is 5.
    std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);
    // A 64-bit magnitude has at most 20 decimal digits, so the buffer cannot overflow.
    char16_t digits[24];
    std::size_t count = 0;
    // Digits come out lowest first, 120 as 0, 2, 1, and are read back in reverse below. Testing at
    // the end lets zero still produce one digit.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::u16string text;
    text.reserve(count + 1);
    if (negative) {
        text.push_back(u'-');
    }
    while (count > 0) {
        text.push_back(digits[--count]);
    }
    return text;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The caller must pass a valid code point, since surrogates and values past U+10FFFF are not
// caught here. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // The remaining 20 bits are split ten and ten: U+1F600 leaves 0xF600, giving D83D and
        // DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
            // is U+1F600. The extra increment then skips the low half, which would otherwise be
            // taken for an unpaired one.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

Utf8Step DecodeUtf8(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return {lead, 1, true};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return {kReplacement, 1, false};
    }
    std::size_t taken = 1;
    while (taken < length && i + taken < text.size() &&
           (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
        ++taken;
    }
    // A cut or overlong sequence, a surrogate or a value past U+10FFFF is not one.
    if (taken < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kReplacement, taken, false};
    return {cp, taken, true};
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // What is not a sequence becomes one replacement character.
        const Utf8Step step = DecodeUtf8(text, i);
        AppendUtf16(out, step.codePoint);
        i += step.length;
    }
    return out;
}

std::u16string Quoted(std::u16string_view text) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    for (const char16_t unit : text) {
        switch (unit) {
        case u'"':
            quoted += u"\\\"";
            break;
        case u'\\':
            quoted += u"\\\\";
            break;
        case u'\t':
            quoted += u"\\t";
            break;
        case u'\r':
            quoted += u"\\r";
            break;
        case u'\n':
            quoted += u"\\n";
            break;
        default:
            // The C0 and C1 controls; the line and paragraph separators, which a reader may take
            // for a line's end; the bidirectional embeddings, overrides and isolates, with which
            // a title would show the rest of the line reordered.
            if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029 ||
                (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069)) {
                quoted += u"\\u";
                for (const int shift : {12, 8, 4, 0})
                    quoted += kDigits[(unit >> shift) & 0xF];
            } else {
                quoted += unit;
            }
        }
    }
    quoted += u'"';
    return quoted;
}

} // namespace kf
