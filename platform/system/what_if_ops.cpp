#include "platform/system/what_if_ops.h"

#include "platform/system/process_rights.h"
#include "platform/system/window_answer.h"

namespace kf {

SettledWindow WhatIfWindowOps::Settle(WindowHandle handle) {
    HWND window = reinterpret_cast<HWND>(handle);
    SettledWindow now;
    now.exists = IsWindow(window) != FALSE;
    if (!now.exists)
        return now;
    const Answer answer = OwnedByThisThread(window) ? Answer::Given : AskForAnswer(window);
    now.responded = answer == Answer::Given;
    now.refused = RefusedForRightsOf(window, answer == Answer::Denied);
    if (now.refused)
        now.refusedFor = RefusalReasonOf(window);
    RECT rect{};
    if (GetWindowRect(window, &rect))
        now.rect = {rect.left, rect.top, rect.right, rect.bottom};
    now.maximized = IsZoomed(window) != FALSE;
    now.minimized = IsIconic(window) != FALSE;
    now.opensUnmaximized = keepsMinimized_ && now.minimized;
    now.visible = IsWindowVisible(window) != FALSE;
    now.margins = FrameMarginsOf(window);
    now.slack = RoundingSlackOf(window);
    return now;
}

} // namespace kf
