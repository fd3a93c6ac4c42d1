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
            if (unit < 0x20 || unit == 0x7F) {
                quoted += u"\\u00";
                quoted += kDigits[unit >> 4];
                quoted += kDigits[unit & 0xF];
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
