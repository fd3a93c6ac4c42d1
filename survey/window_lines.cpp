#include "survey/window_lines.h"

#include "core/text.h"

namespace kf {

std::u16string WindowListLine(const ListedWindow& window) {
    std::u16string line = window.program.empty() ? u"(program unknown)" : window.program;
    line += u' ';
    line += Quoted(window.title);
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
