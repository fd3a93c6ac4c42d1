#include "platform/system/what_if_ops.h"

namespace kf {

// As long as a run waits for a window to take in its changes.
constexpr UINT kAnswerTimeoutMs = 500;

SettledWindow WhatIfWindowOps::Settle(WindowHandle handle) {
    HWND window = reinterpret_cast<HWND>(handle);
    SettledWindow now;
    now.exists = IsWindow(window) != FALSE;
    if (!now.exists)
        return now;
    DWORD_PTR ignored = 0;
    now.responded = GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() ||
                    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                                        kAnswerTimeoutMs, &ignored) != 0;
    RECT rect{};
    if (GetWindowRect(window, &rect))
        now.rect = {rect.left, rect.top, rect.right, rect.bottom};
    now.maximized = IsZoomed(window) != FALSE;
    now.minimized = IsIconic(window) != FALSE;
    now.visible = IsWindowVisible(window) != FALSE;
    return now;
}

} // namespace kf
