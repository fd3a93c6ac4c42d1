#pragma once
// The session's changes (lock and unlock, a console or remote-desktop connection made or
// ended) reported to a window as WM_WTSSESSION_CHANGE, through wtsapi32.dll loaded on first use.

#include <windows.h>

namespace kf {

class SessionNotice {
public:
    SessionNotice() = default;
    SessionNotice(const SessionNotice&) = delete;
    SessionNotice& operator=(const SessionNotice&) = delete;
    ~SessionNotice() { Unregister(); }

    // False where the system cannot report them (no wtsapi32, or the call fails).
    bool Register(HWND window);
    // Before the window is destroyed.
    void Unregister() noexcept;

private:
    HWND window_ = nullptr;
};

} // namespace kf
