#include "watcher_win32/reading/monitor_layout.h"

#include "platform/system/enumerate.h"
#include "platform/ui/dpi.h"

#include <windows.h>

namespace kf {

MonitorLayout ReadMonitorLayout() {
    MonitorLayout layout;
    ForEachMonitor([&](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info))
            layout.monitors.push_back({{info.rcMonitor.left, info.rcMonitor.top,
                                        info.rcMonitor.right, info.rcMonitor.bottom},
                                       static_cast<std::uint32_t>(DpiNearestTo(info.rcMonitor))});
    });
    return layout;
}

} // namespace kf
