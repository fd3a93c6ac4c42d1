#include "platform/system/minimized_placement.h"

#include "platform/system/process_rights.h"
#include "platform/system/window_answer.h"
#include "platform/system/window_manager.h"
#include "platform/system/workspace.h"
#include "rules/settle.h"

#include <utility>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

} // namespace
SettledWindow ReadRestoredPlace(HWND window) {
    SettledWindow settled;
    settled.exists = IsWindow(window) != FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!settled.exists || !GetWindowPlacement(window, &placement))
        return settled;
    RECT rect = placement.rcNormalPosition;
    const POINT offset = WorkspaceOffset(window, rect);
    OffsetRect(&rect, offset.x, offset.y);
    settled.rect = {rect.left, rect.top, rect.right, rect.bottom};
    settled.maximized = (placement.flags & WPF_RESTORETOMAXIMIZED) != 0;
    return settled;
}

namespace {

// Whether the restored place read back is the one asked for; a window that restores maximized
// holds a maximize rule's place too.
bool HoldsRestoredPlace(HWND window, const SettledWindow& settled, const PlacementAsk& ask) {
    return settled.exists && (ask.maximize || !settled.maximized) &&
           NearlyAt(settled.rect, AskedRect(ask), RoundingSlackOf(window));
}

// How the window stands when it is not asked anything more: refused where the system keeps this
// program from changing it, else not responding.
SettledWindow Unreached(HWND window, bool denied) {
    SettledWindow settled = ReadRestoredPlace(window);
    if (RefusedForRightsOf(window, denied)) {
        settled.refused = true;
        settled.refusedFor = RefusalReasonOf(window);
    } else {
        settled.responded = false;
    }
    return settled;
}

} // namespace

SettledWindow SetRestoredPlace(HWND window, const PlacementAsk& ask, WindowOps& fallback) {
    if (RefusedForRightsOf(window, false))
        return Unreached(window, false);
    if (const Answer answer = AskForAnswer(window); answer != Answer::Given)
        return Unreached(window, answer == Answer::Denied);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(window, &placement)) {
        const WindowRect asked = AskedRect(ask);
        RECT rect{asked.left, asked.top, asked.right, asked.bottom};
        const POINT offset = WorkspaceOffset(window, rect);
        OffsetRect(&rect, -offset.x, -offset.y);
        placement.rcNormalPosition = rect;
        placement.showCmd = SW_SHOWMINNOACTIVE;
        // Posted to the window's own thread: a program that stops answering now cannot hold
        // this one up. Taken in when its thread gets round to it, so the result is polled.
        // Never WPF_RESTORETOMAXIMIZED: documented only with SW_SHOWMINIMIZED, which activates.
        placement.flags = WPF_ASYNCWINDOWPLACEMENT;
        SetLastError(ERROR_SUCCESS);
        if (SetWindowPlacement(window, &placement)) {
            const ULONGLONG deadline = GetTickCount64() + kSettleBoundMs;
            if (const Answer answer = AskForAnswer(window); answer != Answer::Given)
                return Unreached(window, answer == Answer::Denied);
            for (;;) {
                const SettledWindow settled = ReadRestoredPlace(window);
                if (HoldsRestoredPlace(window, settled, ask) || !settled.exists ||
                    GetTickCount64() >= deadline)
                    return settled;
                Sleep(static_cast<DWORD>(kSettlePollMs));
            }
        }
        if (GetLastError() == ERROR_ACCESS_DENIED) {
            SettledWindow settled = ReadRestoredPlace(window);
            settled.refused = true;
            settled.refusedFor = RefusalReasonOf(window);
            return settled;
        }
    }
    // Wine keeps another program's placement out of reach. Restored without activation,
    // placed, and minimized again, the window keeps the placed rectangle to restore to, as a
    // window minimized by its user does.
    const WindowHandle handle = reinterpret_cast<WindowHandle>(window);
    HWND foreground = GetForegroundWindow();
    fallback.Show(handle, kShowNormal);
    fallback.Place(handle, ask.x, ask.y, ask.width, ask.height);
    fallback.BringToForeground(handle);
    SettledWindow settled = fallback.Settle(handle);
    ShowWindowAsync(window, SW_SHOWMINNOACTIVE);
    if (!Answers(window))
        settled.responded = false;
    // Restored for a moment, it may have been made the foreground window: the person's window
    // gets it back.
    if (foreground && foreground != window && GetForegroundWindow() != foreground)
        SetForegroundWindow(foreground);
    return settled;
}

void KeepMinimizedOps::Show(WindowHandle window, int showCommand) {
    const WindowHandle looked = std::exchange(looked_, 0);
    if (showCommand == kShowNormal) {
        // The first call of each window's turn: a minimized window stays as it is.
        const bool minimized = looked == window ? lookedMinimized_ : IsIconic(AsHwnd(window));
        minimized_ = minimized ? window : 0;
        ask_.reset();
        if (minimized_ == 0)
            settled_.erase(window);
    }
    if (window != minimized_) {
        inner_.Show(window, showCommand);
        return;
    }
    if (showCommand == kShowMaximized && ask_)
        ask_->maximize = true;
}

void KeepMinimizedOps::Place(WindowHandle window, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height) {
    looked_ = 0;
    if (window != minimized_) {
        inner_.Place(window, x, y, width, height);
        return;
    }
    ask_ = PlacementAsk{x, y, width, height, false};
}

void KeepMinimizedOps::BringToForeground(WindowHandle window) {
    looked_ = 0;
    if (window != minimized_) {
        inner_.BringToForeground(window);
        return;
    }
    if (!ask_)
        return;
    SettledWindow settled = SetRestoredPlace(AsHwnd(window), *ask_, inner_);
    if (ask_->maximize && settled.exists && settled.responded && !settled.refused &&
        !settled.maximized) {
        if (marks_) {
            DWORD owner = 0;
            GetWindowThreadProcessId(AsHwnd(window), &owner);
            marks_->Mark(window, owner);
            settled.maximized = true; // the watcher maximizes it once it is restored
        } else {
            settled.maximized = true; // judged by its place: the report says the rest
            settled.opensUnmaximized = true;
        }
    }
    settled_[window] = settled;
}

SettledWindow KeepMinimizedOps::Settle(WindowHandle window) {
    looked_ = 0;
    const auto found = settled_.find(window);
    if (found != settled_.end())
        return found->second;
    return inner_.Settle(window);
}

// A window given its restored place keeps it, as far as the run is concerned, for as long as it
// stays minimized: the second look takes that place rather than its minimized rectangle (which
// is all Wine reports of another program's placement).
SettledWindow KeepMinimizedOps::Look(WindowHandle window) {
    const auto found = settled_.find(window);
    looked_ = 0;
    if (found != settled_.end() && IsIconic(AsHwnd(window)))
        return found->second;
    SettledWindow now = inner_.Look(window);
    if (now.exists) {
        looked_ = window;
        lookedMinimized_ = now.minimized;
    }
    return StandsAsItOpens(AsHwnd(window), now);
}

SettledWindow StandsAsItOpens(HWND window, SettledWindow now) {
    if (!now.exists || !now.minimized)
        return now;
    const SettledWindow opens = ReadRestoredPlace(window);
    if (opens.exists && opens.maximized) {
        now.maximized = true;
        now.rect = opens.rect;
    }
    return now;
}

} // namespace kf
