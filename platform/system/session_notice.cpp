#include "platform/system/session_notice.h"

#include <wtsapi32.h>

namespace kf {
namespace {

using RegisterFn = BOOL(WINAPI*)(HWND, DWORD);
using UnregisterFn = BOOL(WINAPI*)(HWND);

HMODULE SessionApi() {
    static const HMODULE module =
        LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

template <typename Fn> Fn SessionFunction(const char* name) {
    HMODULE module = SessionApi();
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

} // namespace

bool SessionNotice::Register(HWND window) {
    if (window_)
        return true;
    const auto registerFor = SessionFunction<RegisterFn>("WTSRegisterSessionNotification");
    if (!registerFor)
        return true; // a system that has no such reports: nothing to try again
    if (!registerFor(window, NOTIFY_FOR_THIS_SESSION))
        return false;
    window_ = window;
    return true;
}

void SessionNotice::Unregister() noexcept {
    if (!window_)
        return;
    if (const auto unregister = SessionFunction<UnregisterFn>("WTSUnRegisterSessionNotification"))
        unregister(window_);
    window_ = nullptr;
}

} // namespace kf
