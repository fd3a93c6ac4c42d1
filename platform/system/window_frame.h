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

// The margins `window` would have restored at `at` (see RestoreMargins): its own when it stands
// restored, else those of the restored windows of its process with the same frame styles at
// the DPI of the monitor nearest `at`; none where the system gives no frame bounds.
std::optional<FrameMargins> RestoreMarginsOf(HWND window, const WindowRect& at);

class Win32FrameReader final : public FrameReader {
public:
    FrameReading ReadFrame(WindowHandle window) override {
        return ReadWindowFrame(reinterpret_cast<HWND>(window));
    }
    std::optional<FrameMargins> RestoreMarginsAt(WindowHandle window,
                                                 const WindowRect& at) override {
        return RestoreMarginsOf(reinterpret_cast<HWND>(window), at);
    }
};

// Where the window shows its rectangle in the numbers of the setting: `rect` itself, or its
// visible frame when numbers are the visible frame and its borders can be known; for a window
// that is maximized or minimized now, `rect` is its place to restore to, and the borders are
// those it would have there (RestoreMarginsOf).
WindowRect RectInSettingsNumbers(HWND window, const WindowRect& rect, bool visibleFrame);

} // namespace kf
