/*
 * Collects monitor corners by passing a vector through the LPARAM of EnumDisplayMonitors to a
 * callback that appends to it.
 */
#include "platform/monitors.h"

#include <windows.h>

namespace kf {
namespace {

BOOL CALLBACK AddMonitorCorner(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    auto* corners = reinterpret_cast<std::vector<MonitorCorner>*>(param);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // A monitor whose information cannot be read is left out, and the walk goes on.
    if (GetMonitorInfoW(monitor, &info)) {
        // An exception must not unwind through the system's enumeration, so it is caught inside
        // the callback.
        try {
            corners->push_back({info.rcMonitor.top, info.rcMonitor.left});
        } catch (...) {
            return FALSE; // out of memory: keep what was gathered
        }
    }
    return TRUE;
}

} // namespace

std::vector<MonitorCorner> EnumerateMonitorCorners() {
    std::vector<MonitorCorner> corners;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitorCorner, reinterpret_cast<LPARAM>(&corners));
    return corners;
}

} // namespace kf
