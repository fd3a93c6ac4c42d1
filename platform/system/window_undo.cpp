#include "platform/system/window_undo.h"

#include "platform/system/process_rights.h"
#include "platform/system/window_answer.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_program.h"
#include "platform/system/workspace.h"
#include "platform/wide.h"
#include "rules/settle.h"

namespace kf {
namespace {

// What keeps the window from being put back now, judged by its answer: nothing when it answers.
std::optional<PutBackOutcome> AnswerHinders(HWND window) {
    if (OwnedByThisThread(window))
        return std::nullopt;
    switch (AskForAnswer(window)) {
    case Answer::Given:
        return std::nullopt;
    case Answer::Denied:
        return PutBackOutcome::Refused;
    case Answer::None:
        break;
    }
    return IsWindow(window) ? PutBackOutcome::NotResponding : PutBackOutcome::Gone;
}

std::uint64_t ProcessStart(DWORD processId, ProcessStarts* starts) {
    return (starts ? starts->StartOf(processId) : Win32ProcessQueries().StartTime(processId))
        .value_or(0);
}

// The show command that brings the recorded state back without activating the window where
// the system allows that.
UINT PutBackShowCommand(const SavedPlacement& placement) {
    if (!placement.visible)
        return SW_HIDE;
    switch (placement.showCommand) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return SW_SHOWMINNOACTIVE;
    case SW_SHOWMAXIMIZED:
        return SW_SHOWMAXIMIZED;
    default:
        return SW_SHOWNOACTIVATE;
    }
}

// The restored rectangle in screen coordinates.
RECT NormalRectOnScreen(HWND window, const WindowRect& normal) {
    RECT rect{normal.left, normal.top, normal.right, normal.bottom};
    const POINT offset = WorkspaceOffset(window, rect);
    OffsetRect(&rect, offset.x, offset.y);
    return rect;
}

// `rect` on screen in the placement's workspace coordinates.
RECT ScreenRectToWorkspace(HWND window, const RECT& rect, WorkspaceOffsets& offsets) {
    RECT workspace = rect;
    const POINT offset = offsets.Of(window, rect);
    OffsetRect(&workspace, -offset.x, -offset.y);
    return workspace;
}

// The same with the calls a run makes, for a system that changes the placement of its own
// windows only (Wine): restored, sized, then minimized, maximized or hidden again. Asynchronous
// calls, taken in by the window in this order.
bool PutBackStepByStep(HWND window, const SavedPlacement& saved) {
    const RECT rect = NormalRectOnScreen(window, saved.normal);
    if ((IsIconic(window) || IsZoomed(window)) && !ShowWindowAsync(window, SW_SHOWNOACTIVATE))
        return false;
    if (!SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                      rect.bottom - rect.top, SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE | SWP_NOZORDER))
        return false;
    const UINT show = PutBackShowCommand(saved);
    return show == SW_SHOWNOACTIVATE || ShowWindowAsync(window, static_cast<int>(show));
}

// Whether the window stands as it was recorded: shown or hidden; minimized, maximized, or
// restored at its rectangle (within a pixel or two of DPI rounding).
bool StandsAsSaved(HWND window, const SavedPlacement& saved) {
    const bool visible = IsWindowVisible(window) != FALSE;
    if (visible != saved.visible)
        return false;
    if (!saved.visible)
        return true;
    switch (PutBackShowCommand(saved)) {
    case SW_SHOWMINNOACTIVE:
        return IsIconic(window) != FALSE;
    case SW_SHOWMAXIMIZED:
        return IsZoomed(window) != FALSE;
    default:
        break;
    }
    RECT rect{};
    if (IsIconic(window) || IsZoomed(window) || !GetWindowRect(window, &rect))
        return false;
    const RECT wanted = NormalRectOnScreen(window, saved.normal);
    return NearlyAt({rect.left, rect.top, rect.right, rect.bottom},
                    {wanted.left, wanted.top, wanted.right, wanted.bottom},
                    RoundingSlackOf(window));
}

// Put back is what the window does, not that it answers: it is looked at until it stands as
// recorded, and then once more after it has answered again, since a program that moves its
// window away at once has done so by then. Bounded as a placement is.
PutBackOutcome AwaitPutBack(HWND window, const SavedPlacement& saved) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(kSettleBoundMs);
    for (;;) {
        if (const std::optional<PutBackOutcome> hindered = AnswerHinders(window))
            return *hindered;
        if (StandsAsSaved(window, saved)) {
            const std::optional<PutBackOutcome> hindered = AnswerHinders(window);
            if (hindered)
                return *hindered;
            if (StandsAsSaved(window, saved))
                return PutBackOutcome::PutBack;
        }
        if (GetTickCount64() >= deadline)
            return IsWindow(window) ? PutBackOutcome::NotTaken : PutBackOutcome::Gone;
        Sleep(static_cast<DWORD>(kSettlePollMs));
    }
}

} // namespace

WindowIdentity IdentityOf(HWND window, ProcessStarts* starts) {
    WindowIdentity identity;
    identity.window = reinterpret_cast<WindowHandle>(window);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    identity.processId = processId;
    identity.processStart = ProcessStart(processId, starts);
    wchar_t className[256] = {};
    const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
    identity.className = FromWide(className, static_cast<std::size_t>(length > 0 ? length : 0));
    return identity;
}

std::optional<UndoEntry> Win32WindowSnapshots::Take(WindowHandle handle) {
    return Snapshot(reinterpret_cast<HWND>(handle), nullptr);
}

std::optional<UndoEntry> Win32WindowSnapshots::TakeAsLooked(WindowHandle handle,
                                                            const SettledWindow& looked) {
    return Snapshot(reinterpret_cast<HWND>(handle), looked.exists ? &looked : nullptr);
}

std::optional<UndoEntry> Win32WindowSnapshots::TakeAsKnown(WindowHandle handle,
                                                           const SettledWindow* looked,
                                                           const KnownWindow& known) {
    return Snapshot(reinterpret_cast<HWND>(handle), looked && looked->exists ? looked : nullptr,
                    &known);
}

std::optional<UndoEntry> Win32WindowSnapshots::Snapshot(HWND window, const SettledWindow* looked,
                                                        const KnownWindow* known) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement)) // also when it is gone
        return std::nullopt;
    UndoEntry entry;
    if (known) {
        entry.identity = known->identity;
        entry.title = known->title;
    } else {
        entry.identity = IdentityOf(window, &starts_);
        entry.title = WindowTitle(window);
    }
    SavedPlacement& saved = entry.placement;
    saved.flags = placement.flags;
    saved.showCommand = placement.showCmd;
    saved.minX = placement.ptMinPosition.x;
    saved.minY = placement.ptMinPosition.y;
    saved.maxX = placement.ptMaxPosition.x;
    saved.maxY = placement.ptMaxPosition.y;
    RECT normal = placement.rcNormalPosition;
    // Shown, minimized and maximized from the run's look, or from one read of its style: a
    // window a run changes is a top-level one, so its own WS_VISIBLE is IsWindowVisible.
    bool restored = false;
    RECT standing{};
    if (looked) {
        saved.visible = looked->visible;
        restored = !looked->minimized && !looked->maximized;
        standing = {looked->rect.left, looked->rect.top, looked->rect.right, looked->rect.bottom};
    } else {
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        saved.visible = (style & WS_VISIBLE) != 0;
        restored = !(style & (WS_MINIMIZE | WS_MAXIMIZE)) && saved.visible &&
                   GetWindowRect(window, &standing);
    }
    // A window snapped to an edge or a layout (Aero Snap, Win+arrow keys) is shown normal, but
    // its placement keeps where it stood before the snap: where it stands now is what is put
    // back, and judged by.
    if (saved.visible && restored)
        normal = ScreenRectToWorkspace(window, standing, offsets_);
    saved.normal = {normal.left, normal.top, normal.right, normal.bottom};
    return entry;
}

PutBackOutcome PutBack(const UndoEntry& entry) {
    HWND window = reinterpret_cast<HWND>(entry.identity.window);
    if (!IsWindow(window) || !IsSameWindow(entry.identity, IdentityOf(window)))
        return PutBackOutcome::Gone;
    if (RefusedForRightsOf(window, false))
        return PutBackOutcome::Refused;
    if (const std::optional<PutBackOutcome> hindered = AnswerHinders(window))
        return *hindered;
    const SavedPlacement& saved = entry.placement;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // Only the flags that say where it goes; the asynchronous form keeps a window that stops
    // answering from holding this thread up. Not WPF_RESTORETOMAXIMIZED, which Windows documents
    // only with SW_SHOWMINIMIZED, a show command that activates: a window recorded minimized is
    // put back minimized, with the place it restores to, without taking the focus, and opens
    // there unmaximized.
    placement.flags = (saved.flags & WPF_SETMINPOSITION) | WPF_ASYNCWINDOWPLACEMENT;
    placement.showCmd = PutBackShowCommand(saved);
    placement.ptMinPosition = {saved.minX, saved.minY};
    placement.ptMaxPosition = {saved.maxX, saved.maxY};
    placement.rcNormalPosition = {saved.normal.left, saved.normal.top, saved.normal.right,
                                  saved.normal.bottom};
    SetLastError(ERROR_SUCCESS);
    if (!SetWindowPlacement(window, &placement)) {
        const DWORD error = GetLastError();
        if (!PutBackStepByStep(window, saved)) {
            if (!IsWindow(window))
                return PutBackOutcome::Gone;
            return RefusedForRightsOf(window, error == ERROR_ACCESS_DENIED ||
                                                  GetLastError() == ERROR_ACCESS_DENIED)
                       ? PutBackOutcome::Refused
                       : PutBackOutcome::NotTaken;
        }
    }
    return AwaitPutBack(window, saved);
}

} // namespace kf
