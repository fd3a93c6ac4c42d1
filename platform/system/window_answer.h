#pragma once
// Whether another program's window answers: a message sent to it and waited for, at most half a
// second, and not at all when the system already reports it as hung. Every call that changes
// another program's window is made asynchronously; this round trip is the only wait on it.

#include <windows.h>

namespace kf {

constexpr UINT kAnswerTimeoutMs = 500;

enum class Answer {
    Given,
    None,   // no answer in time, or the window is gone
    Denied, // the system let the message through to no window of higher rights
};

inline Answer AskForAnswer(HWND window) {
    DWORD_PTR ignored = 0;
    SetLastError(ERROR_SUCCESS);
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                            kAnswerTimeoutMs, &ignored) != 0)
        return Answer::Given;
    return GetLastError() == ERROR_ACCESS_DENIED ? Answer::Denied : Answer::None;
}

inline bool Answers(HWND window) {
    return AskForAnswer(window) == Answer::Given;
}

inline bool OwnedByThisThread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

} // namespace kf
