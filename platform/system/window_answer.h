#pragma once
// Whether another program's window answers: a message sent to it and waited for, at most half a
// second, and not at all when the system already reports it as hung. Every call that changes
// another program's window is made asynchronously; this round trip is the only wait on it.

#include <windows.h>

namespace kf {

constexpr UINT kAnswerTimeoutMs = 500;

inline bool Answers(HWND window) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                               kAnswerTimeoutMs, &ignored) != 0;
}

inline bool OwnedByThisThread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

} // namespace kf
