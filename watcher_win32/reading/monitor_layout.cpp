/*
 * Reads the current monitors with their rectangles, DPI and identities. Each read is remembered in
 * last_, so the next one can reuse the identities while the arrangement is unchanged, unless the
 * caller asks to identify afresh.
 */
#include "watcher_win32/reading/monitor_layout.h"

#include "core/text.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/enumerate.h"
#include "platform/ui/dpi.h"
#include "platform/wide.h"

#include <windows.h>

#include <optional>

namespace kf {

MonitorLayout MonitorLayoutReader::Read(bool identifyAfresh) {
    MonitorLayout layout;
    std::vector<Seen> seen;
    ForEachMonitor([&](HMONITOR monitor) {
        MONITORINFOEXW info{};
        info.cbSize = sizeof(info);
        if (!GetMonitorInfoW(monitor, &info))
            return;
        const WindowRect rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                              info.rcMonitor.bottom};
        // Added in step with layout.monitors, so one index serves both lists; a monitor whose info
        // cannot be read is in neither.
        seen.push_back(
            {FromWide(info.szDevice, std::char_traits<wchar_t>::length(info.szDevice)), rect, {}});
        layout.monitors.push_back(
            {rect, static_cast<std::uint32_t>(DpiNearestTo(info.rcMonitor)), {}});
    });
    // Compared position by position: if one of two monitors moves from left 1920 to 2560, both are
    // identified again. DPI is not compared, as it is read on every call.
    bool sameDevices = !identifyAfresh && seen.size() == last_.size();
    for (std::size_t index = 0; sameDevices && index < seen.size(); ++index)
        sameDevices =
            seen[index].device == last_[index].device && seen[index].rect == last_[index].rect;
    std::optional<MonitorIdentities> identities;
    for (std::size_t index = 0; index < seen.size(); ++index) {
        if (sameDevices) {
            seen[index].identity = last_[index].identity;
        } else {
            // Built at most once per read, and not at all when every identity is reused.
            if (!identities)
                identities.emplace();
            seen[index].identity = FoldAsciiCase(identities->Of(seen[index].device));
        }
        layout.monitors[index].identity = seen[index].identity;
    }
    last_ = std::move(seen);
    return layout;
}

} // namespace kf
