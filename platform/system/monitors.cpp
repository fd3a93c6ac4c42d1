#include "platform/system/monitors.h"

#include "platform/system/enumerate.h"

#include <windows.h>

namespace kf {

std::vector<MonitorCorner> EnumerateMonitorCorners() {
    std::vector<MonitorCorner> corners;
    ForEachMonitor([&](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info))
            corners.push_back({info.rcMonitor.top, info.rcMonitor.left});
    });
    return corners;
}

std::vector<WindowRect> EnumerateMonitorRects() {
    std::vector<WindowRect> rects;
    ForEachMonitor([&](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info))
            rects.push_back({info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                             info.rcMonitor.bottom});
    });
    return rects;
}

} // namespace kf
