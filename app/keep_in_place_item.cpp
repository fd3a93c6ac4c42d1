#include "app/keep_in_place_item.h"

#include "platform/system/single_instance.h"
#include "platform/system/start_program.h"

#include <commctrl.h>

namespace kf {
namespace {

// A system command of our own: below 0xF000, with the low four bits clear (Windows uses them).
constexpr UINT kKeepInPlaceCommand = 0x0A10;
constexpr UINT_PTR kSubclassId = 0x4B50; // this piece's own subclass of the form

bool WatcherRuns() {
    return SingleInstance::IsRunning(u"Watcher");
}

LRESULT CALLBACK FormSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) noexcept {
    try {
        switch (message) {
        case WM_INITMENUPOPUP:
            // The system menu is about to open (Alt+Space, the caption's icon, a right click on
            // the caption): whether a watcher runs is asked now, not when the menu was made.
            if (HIWORD(lParam))
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), kKeepInPlaceCommand,
                               MF_BYCOMMAND | (WatcherRuns() ? MF_GRAYED : MF_ENABLED));
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == kKeepInPlaceCommand) {
                // One that started after the menu opened already does what was asked.
                if (!WatcherRuns() && !StartThisProgram(u"/watch"))
                    MessageBoxW(window, L"The watcher could not be started.", L"Kestrafold",
                                MB_OK | MB_ICONSTOP);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, &FormSubclass, kSubclassId);
            break;
        default:
            break;
        }
    } catch (...) {
        // Nothing here is worth losing the rule window for; the message goes on as usual.
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

bool AddKeepInPlaceItem(HWND form) {
    HMENU menu = GetSystemMenu(form, FALSE);
    if (!menu)
        return false;
    if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) ||
        !AppendMenuW(menu, MF_STRING, kKeepInPlaceCommand, L"&Keep windows in place now"))
        return false;
    return SetWindowSubclass(form, &FormSubclass, kSubclassId, 0) != FALSE;
}

} // namespace kf
