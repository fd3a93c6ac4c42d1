#include "platform/system/single_instance.h"

#include "platform/system/enumerate.h"
#include "platform/wide.h"

namespace kf {

SingleInstance::SingleInstance(const std::u16string& name)
    : property_(u"Kestrafold." + name) {
    const std::u16string mutexName = u"Local\\Kestrafold." + name;
    mutex_ = CreateMutexW(nullptr, FALSE, AsWide(mutexName));
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

SingleInstance::~SingleInstance() {
    if (mutex_)
        CloseHandle(mutex_);
}

void SingleInstance::Mark(HWND window) {
    SetPropW(window, AsWide(property_), reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
}

HWND SingleInstance::FindFirst(DWORD timeoutMs) const {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    const DWORD self = GetCurrentProcessId();
    for (;;) {
        HWND found = nullptr;
        ForEachTopLevelWindow([&](HWND window) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process != self && GetPropW(window, AsWide(property_))) {
                found = window;
                return false;
            }
            return true;
        });
        if (found || GetTickCount64() >= until)
            return found;
        Sleep(50);
    }
}

UINT SingleInstance::HandOverMessage() {
    static const UINT message = RegisterWindowMessageW(L"Kestrafold.HandOver");
    return message;
}

} // namespace kf
