#include "platform/system/single_instance.h"

#include "platform/system/enumerate.h"
#include "platform/wide.h"

namespace kf {

namespace {

std::u16string MutexName(const std::u16string& name) {
    return u"Local\\Kestrafold." + name;
}

} // namespace

SingleInstance::SingleInstance(const std::u16string& name) : property_(u"Kestrafold." + name) {
    const std::u16string mutexName = MutexName(name);
    mutex_ = CreateMutexW(nullptr, FALSE, AsWide(mutexName));
    // A copy running as administrator made the mutex with a DACL that keeps this one out: it
    // exists all the same.
    first_ =
        mutex_ ? GetLastError() != ERROR_ALREADY_EXISTS : GetLastError() != ERROR_ACCESS_DENIED;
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

bool SingleInstance::IsRunning(const std::u16string& name) {
    const std::u16string mutexName = MutexName(name);
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, AsWide(mutexName));
    if (!mutex)
        return GetLastError() == ERROR_ACCESS_DENIED; // one running as administrator

    CloseHandle(mutex);
    return true;
}

UINT SingleInstance::HandOverMessage() {
    static const UINT message = RegisterWindowMessageW(L"Kestrafold.HandOver");
    return message;
}

} // namespace kf
