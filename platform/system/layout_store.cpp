/*
 * Keeps named layouts as registry values, one per name, and takes the snapshot of open windows as
 * a list of WindowNow. The store methods hold no key between calls. The snapshot collects the
 * top-level windows first, then filters them by treatment, process and class before reading place,
 * program and title.
 */
#include "platform/system/layout_store.h"

#include "core/error.h"
#include "platform/handles.h"
#include "platform/system/enumerate.h"
#include "platform/system/registry.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_places.h"
#include "platform/system/window_program.h"
#include "platform/system/window_undo.h"
#include "platform/wide.h"
#include "watcher_decisions/ignore_rules.h"
#include "watcher_decisions/window_kind.h"

#include <windows.h>

namespace kf {

// Ignores case without locale rules, so "Desk" and "DESK" are one layout, just as registry value
// names differing only in case name one value.
bool SameStoredLayoutName(std::u16string_view left, std::u16string_view right) {
    const std::u16string first(left);
    const std::u16string second(right);
    return CompareStringOrdinal(AsWide(first), static_cast<int>(first.size()), AsWide(second),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

std::vector<std::u16string> RegistryLayoutStore::Names() {
    std::vector<std::u16string> names;
    HKEY raw = nullptr;
    const std::u16string path(kLayoutsKey);
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, AsWide(path), 0, KEY_QUERY_VALUE, &raw);
    // A missing key means that no layout has been saved. Other failures are raised, so that they
    // do not pass for an empty list.
    if (opened == ERROR_FILE_NOT_FOUND)
        return names;
    if (opened != ERROR_SUCCESS)
        throw Error(u"the layouts' key cannot be opened");
    // Owned from here on, so the key is closed on the normal return and on a throw alike.
    UniqueKey key(raw);
    // Value names are at most 16,383 characters.
    std::u16string name(16384, u'\0');
    for (DWORD index = 0;; ++index) {
        // Reset on each pass, because the call takes the buffer's capacity here and puts the
        // name's length in its place. After a four-letter name the next call would otherwise see
        // room for only 4 characters.
        DWORD size = static_cast<DWORD>(name.size());
        const LSTATUS status =
            RegEnumValueW(key.Get(), index, reinterpret_cast<wchar_t*>(name.data()), &size, nullptr,
                          nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return names;
        if (status != ERROR_SUCCESS)
            throw Error(u"the layouts' names cannot be read");
        // The returned size leaves out the terminating null, so exactly the name is copied from
        // the shared buffer.
        names.emplace_back(name.data(), size);
    }
}

std::u16string RegistryLayoutStore::Read(std::u16string_view name) {
    TRegistry registry(KEY_QUERY_VALUE);
    if (!registry.OpenExistingKey(kLayoutsKey))
        return {};
    return registry.ReadText(name);
}

void RegistryLayoutStore::Write(std::u16string_view name, std::u16string_view text) {
    TRegistry registry(KEY_QUERY_VALUE | KEY_SET_VALUE);
    registry.OpenKey(kLayoutsKey);
    registry.WriteText(name, text);
}

void RegistryLayoutStore::Remove(std::u16string_view name) {
    TRegistry registry(KEY_QUERY_VALUE | KEY_SET_VALUE);
    // Without the key there is nothing to delete, and removing does not create it.
    if (registry.OpenExistingKey(kLayoutsKey))
        registry.DeleteValue(name);
}

std::vector<WindowNow> VisibleMainWindowsNow(bool visibleFrame) {
    std::vector<HWND> windows;
    // Only handles are gathered during the walk; the slower reading follows once it has ended. A
    // window may close in between.
    ForEachTopLevelWindow([&](HWND window) { windows.push_back(window); });
    const DWORD self = GetCurrentProcessId();
    WindowPrograms programs;
    Win32PlaceFinder places(visibleFrame);
    std::vector<WindowNow> found;
    for (HWND window : windows) {
        const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(window));
        // Windows with any other treatment are left out of the snapshot.
        if (treatment != WindowTreatment::Place && treatment != WindowTreatment::SetRestoredPlace)
            continue;
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // This process's own windows do not become part of a layout.
        if (process == self)
            continue;
        WindowNow now;
        now.who.identity = IdentityOf(window);
        // The shell's own windows (the desktop, the taskbars), which no run moves: a layout
        // restored on other monitors would otherwise move the desktop to where it stood.
        if (IsIgnoredWindow(now.who.identity.className, false))
            continue;
        const WindowHandle handle = reinterpret_cast<WindowHandle>(window);
        std::optional<WindowPlace> place = places.PlaceOf(handle);
        // A window whose place cannot be found is left out rather than listed with a made-up one.
        if (!place)
            continue;
        // Set from the window's state at this moment, whatever the place finder put there.
        place->minimized = IsIconic(window) != FALSE;
        now.who.program = programs.ProgramOf(window);
        now.who.title = WindowTitle(window);
        now.place = *place;
        found.push_back(std::move(now));
    }
    return found;
}

} // namespace kf
