#include "platform/ui/text_window.h"

#include "core/error.h"
#include "platform/system/com_apartment.h"
#include "platform/ui/accessible_name.h"
#include "platform/ui/dpi.h"
#include "platform/wide.h"

#include <windows.h>

#include <oleacc.h>

namespace kf {
namespace {

constexpr wchar_t kClassName[] = L"KestrafoldText";
constexpr int kBoxId = 1;
// The box's font, owned by the window.
constexpr wchar_t kFontProperty[] = L"KestrafoldTextFont";

void GiveBoxFont(HWND window, HWND box, int dpi, bool redraw);

int Scaled(int length, int dpi) {
    return MulDiv(length, dpi, 96);
}

LRESULT CALLBACK TextWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (HWND box = GetDlgItem(window, kBoxId))
            MoveWindow(box, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND box = GetDlgItem(window, kBoxId))
            SetFocus(box);
        return 0;
    case WM_CTLCOLORSTATIC:
        // A read-only box is drawn as a disabled one by default; this text is to be read.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_DPICHANGED: {
        // Moved to a display of another density: the size the system proposes, and the text
        // in a font for the new density (the old one is let go once the box has the new one).
        const RECT proposed = *reinterpret_cast<const RECT*>(lParam);
        if (HWND box = GetDlgItem(window, kBoxId))
            GiveBoxFont(window, box, LOWORD(wParam), true);
        SetWindowPos(window, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                     proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // After the box: it no longer draws with the font.
        if (auto* font = static_cast<HFONT>(RemovePropW(window, kFontProperty)))
            DeleteObject(font);
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The message font of the system (what message boxes show), at `dpi`; null when none.
HFONT MessageFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    LOGFONTW font = metrics.lfMessageFont;
    const int systemDpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
        return value;
    }();
    font.lfHeight = MulDiv(font.lfHeight, dpi, systemDpi);
    return CreateFontIndirectW(&font);
}

// The box's text in the message font at `dpi`; the window owns the font, and lets the one
// before it go once the box has the new one.
void GiveBoxFont(HWND window, HWND box, int dpi, bool redraw) {
    HFONT font = MessageFont(dpi);
    if (!font)
        return;
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    if (auto* old = static_cast<HFONT>(GetPropW(window, kFontProperty)))
        DeleteObject(old);
    SetPropW(window, kFontProperty, font);
}

} // namespace

void ShowTextWindow(const std::u16string& title, const std::u16string& boxName,
                    const std::u16string& text) {
    // The box hands screen readers an accessible object of its own, which COM marshals to them:
    // this thread (the main thread of a mode that has no other window) needs COM for that.
    const ComApartment com;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = TextWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw Error(u"Error creating window");

    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    // Not held by a UniqueWindow: closing it destroys it, and that ends the loop below.
    HWND window = CreateWindowExW(0, kClassName, AsWide(title), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, Scaled(760, dpi), Scaled(420, dpi), nullptr,
                                  nullptr, instance, nullptr);
    if (!window)
        throw Error(u"Error creating window");
    HWND box =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", AsWide(text),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                            ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                        0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBoxId)),
                        instance, nullptr);
    if (!box) {
        DestroyWindow(window);
        throw Error(u"Error creating window");
    }
    GiveBoxFont(window, box, DpiOfWindow(window), false);
    const AccessibleIdentity identity{boxName, ROLE_SYSTEM_TEXT};
    GiveAccessibleIdentity(box, identity);
    RECT client{};
    GetClientRect(window, &client);
    MoveWindow(box, 0, 0, client.right, client.bottom, FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(box);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYDOWN && message.hwnd == box) {
            if (message.wParam == VK_ESCAPE) {
                DestroyWindow(window);
                continue;
            }
            if (message.wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
                SendMessageW(box, EM_SETSEL, 0, -1);
                continue;
            }
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Left only by the window's end, unless the queue failed: the box's accessible name must
    // not outlive `identity`.
    if (IsWindow(window))
        DestroyWindow(window);
}

} // namespace kf
