/*
 * Ties a named mutex to a window property built from the same mode name: the constructor settles
 * who is first, Mark tags a window, and a later copy searches the top-level windows of other
 * processes for that tag.
 */
#include "platform/system/single_instance.h"

#include "platform/system/enumerate.h"
#include "platform/wide.h"

namespace kf {

SingleInstance::SingleInstance(const std::u16string& name) : property_(u"Kestrafold." + name) {
    const std::u16string mutexName = u"Local\\Kestrafold." + name;
    mutex_ = CreateMutexW(nullptr, FALSE, AsWide(mutexName));
    // Read straight after CreateMutexW, before another call can replace the last error. With no
    // mutex at all, this copy counts as first.
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
    if (mutex_)
        CloseHandle(mutex_);
}

void SingleInstance::Mark(HWND window) {
    SetPropW(window, AsWide(property_), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
}

namespace {

HWND FindMarkedWindow(const std::u16string& property) {
    const DWORD self = GetCurrentProcessId();
    HWND found = nullptr;
    ForEachTopLevelWindow([&](HWND window) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != self && GetPropW(window, AsWide(property))) {
            found = window;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

HWND SingleInstance::FindFirst(DWORD timeoutMs) const {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    for (;;) {
        HWND found = FindMarkedWindow(property_);
        // Tested after the search, so a timeout of 0 still looks once; 120 looks at about 0, 50,
        // 100 and 150 ms.
        if (found || GetTickCount64() >= until)
            return found;
        Sleep(50);
    }
}

HWND SingleInstance::FindRunning(const std::u16string& name) {
    return FindMarkedWindow(u"Kestrafold." + name);
}

UINT SingleInstance::HandOverMessage() {
    static const UINT message = RegisterWindowMessageW(L"Kestrafold.HandOver");
    return message;
}

} // namespace kf
