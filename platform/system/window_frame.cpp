#include "platform/system/window_frame.h"

#include "platform/system/window_facts.h"
#include "platform/ui/dpi.h"

namespace kf {

FrameReading ReadWindowFrame(HWND window) {
    FrameReading reading;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return reading; // no frame: nothing is trusted
    reading.window = {rect.left, rect.top, rect.right, rect.bottom};
    reading.maximized = IsZoomed(window) != FALSE;
    reading.minimized = IsIconic(window) != FALSE;
    if (reading.maximized || reading.minimized)
        return reading;
    reading.frame = ExtendedFrameBounds(window);
    if (reading.frame)
        reading.sizingFrame = ResizeBorderAtDpi(DpiNearestTo(rect));
    return reading;
}

WindowRect RectInSettingsNumbers(HWND window, const WindowRect& rect, bool visibleFrame) {
    return visibleFrame ? VisibleFrameOf(rect, TrustedMargins(ReadWindowFrame(window))) : rect;
}

} // namespace kf
