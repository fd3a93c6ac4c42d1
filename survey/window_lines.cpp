#include "survey/window_lines.h"

#include "core/text.h"

namespace kf {

std::u16string QuotedTitle(std::u16string_view title) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string quoted(u"\"");
    for (const char16_t unit : title) {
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

std::u16string WindowListLine(const ListedWindow& window) {
    std::u16string line = window.program.empty() ? u"(program unknown)" : window.program;
    line += u' ';
    line += QuotedTitle(window.title);
    line += u": ";
    line += IntToText(window.x) + u", " + IntToText(window.y) + u", " + IntToText(window.width) +
            u" x " + IntToText(window.height);
    if (window.maximized)
        line += u", maximized";
    if (window.minimized)
        line += u", minimized";
    line += window.monitor ? u", monitor " + IntToText(static_cast<std::int64_t>(*window.monitor))
                           : std::u16string(u", no monitor");
    return line;
}

} // namespace kf
