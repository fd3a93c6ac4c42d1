#include "app/keep_in_place_item.h"

#include "core/error.h"
#include "platform/system/single_instance.h"
#include "platform/system/start_program.h"
#include "platform/wide.h"

namespace kf {
namespace {

// A system command of our own: below 0xF000, with the low four bits clear (Windows uses them).
constexpr UINT kKeepInPlaceCommand = 0x0A10;

bool WatcherRuns() {
    return SingleInstance::IsRunning(u"Watcher");
}

} // namespace

bool AddKeepInPlaceItem(HWND form) {
    HMENU menu = GetSystemMenu(form, FALSE);
    return menu && AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) &&
           AppendMenuW(menu, MF_STRING, kKeepInPlaceCommand, L"&Keep windows in place now");
}

bool HandleKeepInPlaceCommand(HWND form, UINT command, const std::function<void()>& saveRules) {
    if (command != kKeepInPlaceCommand)
        return false;
    // One that started after the menu opened already does what was asked.
    if (WatcherRuns())
        return true;
    try {
        if (saveRules)
            saveRules();
    } catch (const Error& error) {
        MessageBoxW(form, AsWide(error.message()), L"Kestrafold", MB_OK | MB_ICONSTOP);
        return true;
    }
    if (!StartThisProgram(u"/watch"))
        MessageBoxW(form, L"The watcher could not be started.", L"Kestrafold", MB_OK | MB_ICONSTOP);
    return true;
}

void RefreshKeepInPlaceItem(HWND form) {
    EnableMenuItem(GetSystemMenu(form, FALSE), kKeepInPlaceCommand,
                   MF_BYCOMMAND | (WatcherRuns() ? MF_GRAYED : MF_ENABLED));
}

} // namespace kf
