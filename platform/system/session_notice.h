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

    // False when the system refused (early in a session its service may not be ready): worth
    // trying again later. True once registered, or where the system has no such reports.
    bool Register(HWND window);
    // Before the window is destroyed.
    void Unregister() noexcept;

private:
    HWND window_ = nullptr;
};

} // namespace kf
