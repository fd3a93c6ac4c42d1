#include "platform/ui/dpi.h"

#include <algorithm>

namespace kf {
namespace {

template <typename Function> Function LoadFunction(const wchar_t* module, const char* name) {
    HMODULE library = GetModuleHandleW(module);
    // The search covers the system directory only, so a file of the same name beside the program
    // is not picked up. The library is not freed here, since callers keep the pointer.
    if (!library)
        library = LoadLibraryExW(module, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

int ScreenLogicalDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

} // namespace

int DpiNearestTo(const RECT& rect) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor =
        LoadFunction<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    if (getDpiForMonitor) {
        // Works for monitors left of the primary one too: edges -1920 and 0 give -1920 + 960 =
        // -960.
        const POINT centre{rect.left + (rect.right - rect.left) / 2,
                           rect.top + (rect.bottom - rect.top) / 2};
        HMONITOR monitor = MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
        UINT dpiX = 0;
        UINT dpiY = 0;
        constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI
        if (monitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiY)
            return static_cast<int>(dpiY);
    }
    return ScreenLogicalDpi();
}

int DpiOfWindow(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        LoadFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    RECT rect{};
    // If this fails, rect stays all zero and the monitor nearest the origin decides.
    GetWindowRect(window, &rect);
    return DpiNearestTo(rect);
}

int ResizeBorderAtDpi(int dpi) {
    using GetMetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto getMetricsForDpi =
        LoadFunction<GetMetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
    const auto metric = [&](int index) {
        if (getMetricsForDpi)
            return getMetricsForDpi(index, static_cast<UINT>(dpi));
        return MulDiv(GetSystemMetrics(index), dpi, ScreenLogicalDpi());
    };
    return std::max(metric(SM_CXSIZEFRAME), metric(SM_CYSIZEFRAME)) + metric(SM_CXPADDEDBORDER);
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi =
        LoadFunction<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

int TextHeightOf(HWND window, HFONT font) {
    HDC dc = GetDC(window);
    if (!dc)
        return 0;
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics.tmHeight;
}

} // namespace kf
