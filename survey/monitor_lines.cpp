#include "survey/monitor_lines.h"

#include "core/text.h"

namespace kf {

std::vector<std::u16string> MonitorLines(const std::vector<MonitorCorner>& monitors) {
    std::vector<std::u16string> lines;
    lines.reserve(monitors.size() * 3);
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const std::u16string label = u"Monitor " + IntToText(static_cast<std::int64_t>(index));
        // Two blanks after "Top" so that the "=" signs line up with the "Left" line.
        lines.push_back(label + u": Top  = " + IntToText(monitors[index].top));
        lines.push_back(label + u": Left = " + IntToText(monitors[index].left));
        lines.push_back(u"------------");
    }
    return lines;
}

} // namespace kf
