#include "platform/system/monitors.h"

#include "platform/system/enumerate.h"
#include "platform/ui/dpi.h"

#include <windows.h>

namespace kf {

std::vector<MonitorArea> EnumerateMonitorAreas() {
    std::vector<MonitorArea> areas;
    ForEachMonitor([&](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info))
            areas.push_back(
                {{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                  info.rcMonitor.bottom},
                 {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom},
                 static_cast<std::uint32_t>(DpiNearestTo(info.rcMonitor))});
    });
    return areas;
}

std::vector<WindowRect> EnumerateMonitorRects() {
    return FullRects(EnumerateMonitorAreas());
}

std::vector<MonitorCorner> EnumerateMonitorCorners() {
    std::vector<MonitorCorner> corners;
    // The corner takes top before left, the reverse of the rectangle's order.
    for (const WindowRect& rect : EnumerateMonitorRects())
        corners.push_back({rect.top, rect.left});
    return corners;
}

} // namespace kf
