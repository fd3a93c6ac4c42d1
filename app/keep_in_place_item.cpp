#include "app/keep_in_place_item.h"

#include "core/error.h"
#include "platform/system/single_instance.h"
#include "platform/system/start_program.h"
#include "platform/wide.h"

#include <commctrl.h>

#include <memory>
#include <utility>

namespace kf {
namespace {

// A system command of our own: below 0xF000, with the low four bits clear (Windows uses them).
constexpr UINT kKeepInPlaceCommand = 0x0A10;
constexpr UINT_PTR kSubclassId = 0x4B50; // this piece's own subclass of the form

using SaveRules = std::function<void()>;

bool WatcherRuns() {
    return SingleInstance::IsRunning(u"Watcher");
}

void StartWatcher(HWND form, const SaveRules& saveRules) {
    // One that started after the menu opened already does what was asked.
    if (WatcherRuns())
        return;
    try {
        if (saveRules)
            saveRules();
    } catch (const Error& error) {
        MessageBoxW(form, AsWide(error.message()), L"Kestrafold", MB_OK | MB_ICONSTOP);
        return;
    }
    if (!StartThisProgram(u"/watch"))
        MessageBoxW(form, L"The watcher could not be started.", L"Kestrafold", MB_OK | MB_ICONSTOP);
}

LRESULT CALLBACK FormSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR data) noexcept {
    auto* saveRules = reinterpret_cast<SaveRules*>(data);
    try {
        switch (message) {
        case WM_INITMENUPOPUP:
            // The system menu is about to open (Alt+Space, a right click on the caption):
            // whether a watcher runs is asked now, not when the menu was made.
            if (HIWORD(lParam))
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), kKeepInPlaceCommand,
                               MF_BYCOMMAND | (WatcherRuns() ? MF_GRAYED : MF_ENABLED));
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == kKeepInPlaceCommand) {
                StartWatcher(window, *saveRules);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, &FormSubclass, kSubclassId);
            delete saveRules;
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

bool AddKeepInPlaceItem(HWND form, std::function<void()> saveRules) {
    HMENU menu = GetSystemMenu(form, FALSE);
    if (!menu)
        return false;
    if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) ||
        !AppendMenuW(menu, MF_STRING, kKeepInPlaceCommand, L"&Keep windows in place now"))
        return false;
    // Owned by the subclass from here on, freed when the window goes.
    auto data = std::make_unique<SaveRules>(std::move(saveRules));
    if (!SetWindowSubclass(form, &FormSubclass, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(data.get())))
        return false;
    static_cast<void>(data.release());
    return true;
}

} // namespace kf
