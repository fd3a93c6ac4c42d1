#pragma once
// Pixel density look-ups that work from Windows 7 up: newer calls are found at run time.

#include <windows.h>

namespace kf {

// The effective DPI of the monitor nearest the centre of `rect` (Windows 8.1 and later), else
// the screen's logical DPI.
int DpiNearestTo(const RECT& rect);

// The DPI a window works at (GetDpiForWindow, Windows 10 and later), else that of its monitor.
int DpiOfWindow(HWND window);

// AdjustWindowRectEx at a given DPI (the DPI-aware form where the system has it).
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// The widest resize border the system draws around a window at `dpi` (sizing frame and padded
// border, GetSystemMetricsForDpi on Windows 10 and later, else scaled from the system's DPI).
int ResizeBorderAtDpi(int dpi);

// The character cell height (tmHeight) of a font.
int TextHeightOf(HWND window, HFONT font);

} // namespace kf
