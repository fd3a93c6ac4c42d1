#pragma once
// A window's rectangle against its visible frame, as the system reports them, for the runs and
// the capture when numbers are the visible frame (rules/visible_frame.h).

#include "rules/visible_frame.h"

#include <windows.h>

#include <optional>

namespace kf {

// Its rectangle, its frame bounds, whether it is maximized or minimized, and the system's
// resize border at the DPI of the monitor it is shown on (in physical pixels, as the rectangle
// and the frame bounds are, also for a program that is not DPI aware and is scaled).
FrameReading ReadWindowFrame(HWND window);

class Win32FrameReader final : public FrameReader {
public:
    FrameReading ReadFrame(WindowHandle window) override {
        return ReadWindowFrame(reinterpret_cast<HWND>(window));
    }
};

// Where the window shows its rectangle in the numbers of the setting: `rect` itself, or its
// visible frame when numbers are the visible frame and its borders can be known.
WindowRect RectInSettingsNumbers(HWND window, const WindowRect& rect, bool visibleFrame);

} // namespace kf
