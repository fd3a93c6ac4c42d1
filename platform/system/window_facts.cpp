/*
 * Gathers a window's visibility, owner, extended styles, area and cloaking into one WindowFacts by
 * reading system state, and leaves the judgement to the caller.
 */
#include "platform/system/window_facts.h"

namespace kf {
namespace {

constexpr DWORD kDwmCloaked = 14; // DWMWA_CLOAKED

bool HasNoArea(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

bool IsCloaked(HWND window) {
    using GetAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    // Looked up once, on the first call; the result is kept for later calls, null included.
    static const GetAttributeFn getAttribute = [] {
        HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<GetAttributeFn>(
                         reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
                   : nullptr;
    }();
    DWORD cloaked = 0;
    return getAttribute &&
           SUCCEEDED(getAttribute(window, kDwmCloaked, &cloaked, sizeof(cloaked))) && cloaked != 0;
}

WindowFacts ReadWindowFacts(HWND window) {
    WindowFacts facts;
    facts.visible = IsWindowVisible(window) != FALSE;
    facts.minimized = IsIconic(window) != FALSE;
    // An owner counts as shown only when it is visible and has some area: a visible one of 0 x 0
    // does not.
    if (HWND owner = GetWindow(window, GW_OWNER)) {
        RECT ownerRect{};
        facts.ownerShown =
            IsWindowVisible(owner) && GetWindowRect(owner, &ownerRect) && !HasNoArea(ownerRect);
    }
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    facts.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    facts.appWindow = (exStyle & WS_EX_APPWINDOW) != 0;
    RECT rect{};
    // A rectangle that cannot be read counts as empty.
    facts.emptyRect = !GetWindowRect(window, &rect) || HasNoArea(rect);
    facts.cloaked = IsCloaked(window);
    return facts;
}

} // namespace kf
