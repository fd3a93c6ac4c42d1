#include "platform/system/window_frame.h"

#include "platform/system/window_facts.h"
#include "platform/ui/dpi.h"

namespace kf {

FrameReading ReadWindowFrame(HWND window) {
    FrameReading reading;
    // Asked first: where the system gives no frame bounds (no desktop window manager) nothing
    // else matters, and the run pays for no further call.
    reading.frame = ExtendedFrameBounds(window);
    RECT rect{};
    if (!reading.frame || !GetWindowRect(window, &rect)) {
        reading.frame.reset(); // nothing is trusted
        return reading;
    }
    reading.window = {rect.left, rect.top, rect.right, rect.bottom};
    reading.maximized = IsZoomed(window) != FALSE;
    reading.minimized = IsIconic(window) != FALSE;
    if (!reading.maximized && !reading.minimized)
        reading.sizingFrame = ResizeBorderAtDpi(DpiNearestTo(rect));
    return reading;
}

WindowRect RectInSettingsNumbers(HWND window, const WindowRect& rect, bool visibleFrame) {
    return visibleFrame ? VisibleFrameOf(rect, TrustedMargins(ReadWindowFrame(window))) : rect;
}

} // namespace kf
