/*
 * Escapes texts for storage in records, reverses that, and splits records into their parts.
 * Escaped text holds no raw tab or line feed, so a writer escapes each field before joining, and a
 * reader must split first and unescape each part afterwards; the other order would mistake text
 * for separators. Both sides have to pass the same RecordEscapes value.
 */
#include "core/record_text.h"

namespace kf {

void AppendEscaped(std::u16string& out, std::u16string_view text, RecordEscapes escapes) {
    for (const char16_t unit : text) {
        switch (unit) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\n':
            out += u"\\n";
            break;
        // Left raw in the other mode, a carriage return still survives the round trip, because
        // Unescape copies whatever is not a backslash.
        case u'\r':
            if (escapes == RecordEscapes::AlsoCarriageReturns)
                out += u"\\r";
            else
                out += unit;
            break;
        default:
            out += unit;
            break;
        }
    }
}

std::u16string Escaped(std::u16string_view text, RecordEscapes escapes) {
    std::u16string escaped;
    escaped.reserve(text.size());
    AppendEscaped(escaped, text, escapes);
    return escaped;
}

UnescapedText Unescape(std::u16string_view text, RecordEscapes escapes) {
    UnescapedText plain;
    plain.text.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != u'\\') {
            plain.text += text[index];
            continue;
        }
        // Steps onto the character after the backslash, so each pair is consumed whole: two
        // backslashes followed by "t" read as one backslash and a "t", not as a tab.
        if (++index == text.size()) {
            plain.fault = UnescapeFault::EndsInBackslash;
            return plain;
        }
        switch (text[index]) {
        case u'\\':
            plain.text += u'\\';
            break;
        case u't':
            plain.text += u'\t';
            break;
        case u'n':
            plain.text += u'\n';
            break;
        case u'r':
            if (escapes == RecordEscapes::AlsoCarriageReturns) {
                plain.text += u'\r';
                break;
            }
            [[fallthrough]];
        default:
            plain.fault = UnescapeFault::UnknownEscape;
            return plain;
        }
    }
    return plain;
}

// The parts are views into the caller's text, which must outlive them. Empty parts are kept:
// splitting "a,,b" at the comma gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::u16string_view> SplitAt(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace kf
