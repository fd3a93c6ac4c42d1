#include "platform/system/workspace.h"

#include "platform/system/enumerate.h"

namespace kf {

POINT WorkspaceOffset(HWND window, const RECT& rect) {
    if (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
        return {0, 0};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return {0, 0};
    return {monitor.rcWork.left - monitor.rcMonitor.left,
            monitor.rcWork.top - monitor.rcMonitor.top};
}

POINT WorkspaceOffsets::Of(HWND window, const RECT& rect) {
    if (!anyMoved_) {
        bool moved = false;
        ForEachMonitor([&](HMONITOR monitor) {
            MONITORINFO info{};
            info.cbSize = sizeof(info);
            // A monitor that cannot be read is taken as moved: each window is looked up then.
            moved = moved || !GetMonitorInfoW(monitor, &info) ||
                    info.rcWork.left != info.rcMonitor.left ||
                    info.rcWork.top != info.rcMonitor.top;
        });
        anyMoved_ = moved;
    }
    return *anyMoved_ ? WorkspaceOffset(window, rect) : POINT{0, 0};
}

} // namespace kf
