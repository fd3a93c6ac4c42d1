#include "platform/system/window_frame.h"

#include "platform/system/enumerate.h"
#include "platform/system/window_facts.h"
#include "platform/ui/dpi.h"

#include <utility>
#include <vector>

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

namespace {

// The styles that make a window's frame: windows that share them get the same borders from the
// system at the same DPI.
constexpr LONG kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_POPUP;
constexpr LONG kFrameExStyles =
    WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;

// Windows of one process need not share a DPI awareness (each thread can set its own, and a
// window keeps the one it was made with): the system draws a per-monitor aware window's borders
// at the monitor's DPI and scales another's as a picture, so at one DPI their borders can differ
// by a pixel or more. Where the system cannot tell (before Windows 10 1607), a process has one.
bool SameDpiAwareness(HWND a, HWND b) {
    using ContextOfWindow = HANDLE(WINAPI*)(HWND);
    using ContextsEqual = BOOL(WINAPI*)(HANDLE, HANDLE);
    static const auto [contextOf, equal] = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return std::pair{user32 ? reinterpret_cast<ContextOfWindow>(reinterpret_cast<void*>(
                                      GetProcAddress(user32, "GetWindowDpiAwarenessContext")))
                                : nullptr,
                         user32 ? reinterpret_cast<ContextsEqual>(reinterpret_cast<void*>(
                                      GetProcAddress(user32, "AreDpiAwarenessContextsEqual")))
                                : nullptr};
    }();
    if (!contextOf || !equal)
        return true;
    HANDLE ofA = contextOf(a);
    HANDLE ofB = contextOf(b);
    return ofA && ofB && equal(ofA, ofB) != FALSE;
}

bool SameFrameStyles(HWND a, HWND b) {
    return (GetWindowLongW(a, GWL_STYLE) & kFrameStyles) ==
               (GetWindowLongW(b, GWL_STYLE) & kFrameStyles) &&
           (GetWindowLongW(a, GWL_EXSTYLE) & kFrameExStyles) ==
               (GetWindowLongW(b, GWL_EXSTYLE) & kFrameExStyles) &&
           SameDpiAwareness(a, b);
}

} // namespace

std::optional<FrameMargins> RestoreMarginsOf(HWND window, const WindowRect& at) {
    FrameReading own = ReadWindowFrame(window);
    own.maximized = IsZoomed(window) != FALSE;
    own.minimized = IsIconic(window) != FALSE;
    if (!own.maximized && !own.minimized)
        return TrustedMargins(own); // none where the system gives no frame bounds
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const RECT there{at.left, at.top, at.right, at.bottom};
    const auto dpiThere = static_cast<std::uint32_t>(DpiNearestTo(there));
    // Only the windows of its own process are read further (no message is sent to any).
    std::vector<MarginPeer> peers;
    ForEachTopLevelWindow([&](HWND other) {
        DWORD otherProcess = 0;
        if (other == window || !GetWindowThreadProcessId(other, &otherProcess) ||
            otherProcess != process || !IsWindowVisible(other))
            return;
        MarginPeer peer;
        peer.reading = ReadWindowFrame(other);
        if (!peer.reading.frame)
            return;
        const RECT rect{peer.reading.window.left, peer.reading.window.top,
                        peer.reading.window.right, peer.reading.window.bottom};
        peer.dpi = static_cast<std::uint32_t>(DpiNearestTo(rect));
        peer.sameProgram = true;
        peer.sameFrame = SameFrameStyles(window, other);
        peers.push_back(std::move(peer));
    });
    return RestoreMargins(own, dpiThere, peers);
}

WindowRect RectInSettingsNumbers(HWND window, const WindowRect& rect, bool visibleFrame) {
    return visibleFrame ? VisibleFrameOf(rect, RestoreMarginsOf(window, rect)) : rect;
}

} // namespace kf
