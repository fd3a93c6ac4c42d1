// A bare Win32 program with a window like Kestrafold's: 83 plain controls of the same kinds,
// sizes and font (eight rows of a button, five edit boxes, a check box and a button; labels,
// two list boxes, a memo and four buttons), created, shown and painted, then a message loop.
// No settings, no lists filled, no handlers. A reference for start-up: what any program with
// such a window pays under the same system.

#include "bare_window.h"

#include <windows.h>

#include <commctrl.h>

namespace {

class ControlMaker {
public:
    ControlMaker(HWND parent, HINSTANCE instance, HFONT font)
        : parent_(parent), instance_(instance), font_(font) {}

    void Make(const wchar_t* windowClass, DWORD style, DWORD exStyle, const wchar_t* text, int left,
              int top, int width, int height) {
        HWND control = CreateWindowExW(
            exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | style, left,
            top, width, height, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_++)),
            instance_, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }

private:
    HWND parent_;
    HINSTANCE instance_;
    HFONT font_;
    int id_ = 100;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    if (!kfbench::RegisterBareWindowClass(instance, L"KfBenchControls"))
        return 1;
    HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, L"KfBenchControls", L"Controls",
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                        CW_USEDEFAULT, 1202, 405, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    ControlMaker maker(window, instance, font);
    for (int row = 0; row < 8; ++row) {
        const int top = 36 + row * 28;
        maker.Make(L"Button", BS_PUSHBUTTON, 0, L"Clear", 8, top, 40, 22);
        for (int column = 0; column < 5; ++column)
            maker.Make(L"Edit", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, L"notepad",
                       56 + column * 90, top, 85, 21);
        maker.Make(L"Button", BS_AUTOCHECKBOX, 0, L"", 512, top, 20, 20);
        maker.Make(L"Button", BS_PUSHBUTTON, 0, L"<===", 540, top, 40, 22);
    }
    for (int label = 0; label < 12; ++label)
        maker.Make(L"Static", SS_LEFT | SS_NOPREFIX, 0, L"Label text", 8 + label * 95, 8, 90, 14);
    maker.Make(L"Button", BS_AUTOCHECKBOX, 0, L"Minimize", 600, 300, 100, 20);
    maker.Make(L"Button", BS_DEFPUSHBUTTON, 0, L"Kestrafold", 710, 300, 100, 25);
    maker.Make(L"Button", BS_PUSHBUTTON, 0, L"Refresh", 820, 300, 100, 25);
    maker.Make(L"Button", BS_PUSHBUTTON, 0, L"Refresh", 930, 300, 100, 25);
    maker.Make(L"ListBox", WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, L"",
               600, 36, 300, 250);
    maker.Make(L"ListBox", WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, L"",
               910, 36, 270, 250);
    maker.Make(L"Edit", ES_MULTILINE, WS_EX_CLIENTEDGE, L"Tips", 8, 300, 500, 60);

    ShowWindow(window, showCommand);
    UpdateWindow(window);
    const int result = kfbench::RunMessageLoop();
    DeleteObject(font);
    return result;
}
