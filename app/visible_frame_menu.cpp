#include "app/visible_frame_menu.h"

#include "app/Unit1.h"
#include "platform/system/frame_setting_store.h"
#include "platform/ui/application.h"

#include <commctrl.h>

#include <exception>

namespace {

// A system menu command of our own: below 0xF000, the low four bits left to the system.
constexpr UINT kVisibleFrameCommand = 0x0A20;
constexpr UINT_PTR kSubclassId = 0x0A20;

void TickItem(HWND window, bool ticked) {
    CheckMenuItem(GetSystemMenu(window, FALSE), kVisibleFrameCommand,
                  MF_BYCOMMAND | (ticked ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT CALLBACK VisibleFrameMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR data) {
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == kVisibleFrameCommand) {
        TForm1& form = *reinterpret_cast<TForm1*>(data);
        form.Application().Guard([&] {
            kf::WriteNumbersAreVisibleFrame(!form.numbersAreVisibleFrame);
            form.numbersAreVisibleFrame = !form.numbersAreVisibleFrame;
            TickItem(window, form.numbersAreVisibleFrame);
        });
        return 0;
    }
    if (message == WM_INITMENUPOPUP && HIWORD(lParam) != 0) {
        // Turned over meanwhile from the watcher's menu, perhaps.
        TForm1& form = *reinterpret_cast<TForm1*>(data);
        form.Application().Guard([&] {
            form.numbersAreVisibleFrame = kf::ReadNumbersAreVisibleFrame();
            TickItem(window, form.numbersAreVisibleFrame);
        });
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &VisibleFrameMenuProc, kSubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void AddVisibleFrameMenuItem(TForm1& form) {
    HWND window = form.Handle();
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kVisibleFrameCommand, L"Numbers are the &visible frame");
    TickItem(window, form.numbersAreVisibleFrame);
    SetWindowSubclass(window, &VisibleFrameMenuProc, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(&form));
}
