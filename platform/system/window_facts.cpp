#include "platform/system/window_facts.h"

namespace kf {
namespace {

constexpr DWORD kDwmExtendedFrameBounds = 9; // DWMWA_EXTENDED_FRAME_BOUNDS
constexpr DWORD kDwmCloaked = 14;            // DWMWA_CLOAKED

bool HasNoArea(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

using GetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);

// DwmGetWindowAttribute from dwmapi.dll, loaded on first use (a plain start never needs it).
GetAttributeFn DwmAttributeReader() {
    static const GetAttributeFn getAttribute = [] {
        HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<GetAttributeFn>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    return getAttribute;
}

} // namespace

bool IsCloaked(HWND window) {
    const GetAttributeFn getAttribute = DwmAttributeReader();
    DWORD cloaked = 0;
    return getAttribute &&
           SUCCEEDED(getAttribute(window, kDwmCloaked, &cloaked, sizeof(cloaked))) && cloaked != 0;
}

std::optional<WindowRect> ExtendedFrameBounds(HWND window) {
    const GetAttributeFn getAttribute = DwmAttributeReader();
    RECT frame{};
    if (!getAttribute ||
        FAILED(getAttribute(window, kDwmExtendedFrameBounds, &frame, sizeof(frame))) ||
        HasNoArea(frame))
        return std::nullopt;
    return WindowRect{frame.left, frame.top, frame.right, frame.bottom};
}

WindowFacts ReadWindowFacts(HWND window) {
    // Shown and minimized from one read of its style: the window and its owner are top-level,
    // and a top-level window's own WS_VISIBLE is IsWindowVisible (which would ask Wine's server
    // for its parents as well).
    return ReadWindowFacts(window, GetWindowLongW(window, GWL_STYLE));
}

WindowFacts ReadWindowFacts(HWND window, LONG style) {
    WindowFacts facts;
    facts.visible = (style & WS_VISIBLE) != 0;
    facts.minimized = (style & WS_MINIMIZE) != 0;
    if (HWND owner = GetWindow(window, GW_OWNER)) {
        RECT ownerRect{};
        facts.ownerShown = (GetWindowLongW(owner, GWL_STYLE) & WS_VISIBLE) != 0 &&
                           GetWindowRect(owner, &ownerRect) && !HasNoArea(ownerRect);
    }
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    facts.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    facts.appWindow = (exStyle & WS_EX_APPWINDOW) != 0;
    RECT rect{};
    facts.emptyRect = !GetWindowRect(window, &rect) || HasNoArea(rect);
    facts.cloaked = IsCloaked(window);
    return facts;
}

} // namespace kf
