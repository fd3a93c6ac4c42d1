#include "platform/system/window_places.h"

#include "platform/system/window_frame.h"
#include "platform/wide.h"

#include <windows.h>

namespace kf {

WindowHandle Win32PlaceFinder::FindByTitle(std::u16string_view title) {
    const std::u16string whole(title);
    return reinterpret_cast<WindowHandle>(FindWindowW(nullptr, AsWide(whole)));
}

std::optional<WindowPlace> Win32PlaceFinder::PlaceOf(WindowHandle handle) {
    HWND window = reinterpret_cast<HWND>(handle);
    if (!IsWindowVisible(window))
        return std::nullopt;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement))
        return std::nullopt;
    const bool maximized =
        placement.showCmd == SW_SHOWMAXIMIZED ||
        (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
    RECT rect{};
    if (!IsIconic(window) && !IsZoomed(window)) {
        // Where it is now, in screen coordinates as they stand.
        if (!GetWindowRect(window, &rect))
            return std::nullopt;
        const WindowRect shown = RectInSettingsNumbers(
            window, {rect.left, rect.top, rect.right, rect.bottom}, visibleFrame_);
        rect = {shown.left, shown.top, shown.right, shown.bottom};
    } else {
        // The restored place is kept in workspace coordinates (measured from the work area)
        // unless the window is a tool window.
        rect = placement.rcNormalPosition;
        if ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
            MONITORINFO monitor{};
            monitor.cbSize = sizeof(monitor);
            if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTOPRIMARY), &monitor))
                OffsetRect(&rect, monitor.rcWork.left - monitor.rcMonitor.left,
                           monitor.rcWork.top - monitor.rcMonitor.top);
        }
        // In the setting's numbers too: the borders it would have restored there.
        const WindowRect shown = RectInSettingsNumbers(
            window, {rect.left, rect.top, rect.right, rect.bottom}, visibleFrame_);
        rect = {shown.left, shown.top, shown.right, shown.bottom};
    }
    return WindowPlace{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       maximized};
}

} // namespace kf
