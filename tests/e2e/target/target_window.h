// What the test target programs have in common: physical pixels, and a plain window class.

#pragma once

#include <windows.h>

namespace kftarget {

// Physical pixels, as the program under test sees them.
inline void MakeDpiAware() {
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        SetProcessDPIAware();
    }
}

inline void RegisterPlainWindowClass(HINSTANCE instance, const wchar_t* className,
                                     WNDPROC procedure = DefWindowProcW) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

} // namespace kftarget
