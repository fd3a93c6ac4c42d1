#include "platform/system/window_manager.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/system/enumerate.h"
#include "platform/system/locale.h"
#include "platform/system/monitors.h"
#include "platform/system/window_answer.h"
#include "platform/system/window_facts.h"
#include "platform/ui/dpi.h"
#include "platform/wide.h"
#include "rules/settle.h"

#include <exception>
#include <string>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowState LookAt(HWND window) {
    WindowState state;
    state.exists = IsWindow(window) != FALSE;
    RECT rect{};
    if (state.exists && GetWindowRect(window, &rect))
        state.rect = {rect.left, rect.top, rect.right, rect.bottom};
    state.maximized = state.exists && IsZoomed(window);
    state.dpi = state.exists ? static_cast<std::uint32_t>(DpiOfWindow(window)) : 0;
    return state;
}

// The wait for one window of another program, with the real clock.
class WindowProbe final : public SettleProbe {
public:
    WindowProbe(HWND window, const PlacementAsk& ask,
                std::optional<std::vector<WindowRect>>& monitors)
        : window_(window), ask_(ask), monitors_(monitors) {}

    bool RoundTrip() override { return Answers(window_); }
    WindowState Look() override { return LookAt(window_); }
    void PlaceAgain() override {
        SetWindowPos(window_, nullptr, ask_.x, ask_.y, ask_.width, ask_.height,
                     SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    std::int64_t NowMs() override { return static_cast<std::int64_t>(GetTickCount64()); }
    void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
    const std::vector<WindowRect>& Monitors() override {
        if (!monitors_)
            monitors_ = EnumerateMonitorRects();
        return *monitors_;
    }

private:
    HWND window_;
    const PlacementAsk& ask_;
    std::optional<std::vector<WindowRect>>& monitors_;
};

} // namespace

Win32WindowOps::~Win32WindowOps() {
    if (unsettled_)
        Answers(unsettled_);
}

WindowHandle Win32WindowOps::FindByTitle(std::u16string_view title) {
    const std::u16string whole(title); // never a null pointer: the empty title is ""
    return reinterpret_cast<WindowHandle>(FindWindowW(nullptr, AsWide(whole)));
}

WindowPrograms& Win32WindowOps::Programs() {
    if (!programs_) {
        ownPrograms_ = std::make_unique<WindowPrograms>();
        programs_ = ownPrograms_.get();
    }
    return *programs_;
}

std::u16string Win32WindowOps::ProgramOf(WindowHandle window) {
    return Programs().ProgramOf(AsHwnd(window));
}

WindowHandle Win32WindowOps::FindByTitleOfProgram(std::u16string_view title,
                                                  const RowTarget& target) {
    for (HWND window : Programs().WindowsTitled(FoldAsciiCase(title))) {
        if (!IsRowProgram(target, Programs().ProgramOf(window)))
            continue;
        const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(window));
        if (treatment == WindowTreatment::Place || treatment == WindowTreatment::SetRestoredPlace)
            return reinterpret_cast<WindowHandle>(window);
    }
    return 0;
}

// Remembers whether the system denied a call on the window the run is at: a window of a
// program with higher rights refuses with ERROR_ACCESS_DENIED.
void Win32WindowOps::NoteCall(HWND window, BOOL succeeded) {
    if (window != current_) {
        current_ = window;
        currentRefused_ = false;
        currentResponded_ = true;
        currentPlaced_ = false;
        currentAsk_ = {};
    }
    if (!succeeded && GetLastError() == ERROR_ACCESS_DENIED)
        currentRefused_ = true;
}

bool Win32WindowOps::AwaitAsk(HWND window, const PlacementAsk& ask) {
    WindowProbe probe(window, ask, monitors_);
    return AwaitPlacement(probe, ask, currentDpiBefore_).responded;
}

void Win32WindowOps::Show(WindowHandle window, int showCommand) {
    HWND target = AsHwnd(window);
    if (target != current_)
        NoteCall(target, TRUE);
    // A show normal starts a placement; a maximize ends it.
    if (showCommand == kShowMaximized)
        currentAsk_.maximize = true;
    else
        currentPlaced_ = false;
    if (activation_ == Activation::Quiet && showCommand == kShowNormal)
        showCommand = SW_SHOWNOACTIVATE; // restored from minimized or maximized, not activated
    if (activation_ == Activation::Quiet && showCommand == kShowMaximized &&
        !OwnedByThisThread(target)) {
        MaximizeQuietly(target);
        return;
    }
    if (OwnedByThisThread(target)) {
        ShowWindow(target, showCommand);
        NoteCall(target, TRUE);
        return;
    }
    SetLastError(ERROR_SUCCESS);
    NoteCall(target, ShowWindowAsync(target, showCommand));
    unsettled_ = target;
}

// No show command maximizes without activating, and changing the style directly leaves the
// system's minimized and maximized bookkeeping wrong and is a send without a time limit. So the
// window, already restored and placed where the rule puts it (which it keeps as its place to
// restore to), is maximized by one request posted to its own thread: SetWindowPlacement with
// WPF_ASYNCWINDOWPLACEMENT, or ShowWindowAsync where the system refuses that for another
// process's window. It then maximizes on the monitor it was placed on, at that monitor's DPI.
// Where the system lets a program in the background take the foreground, the window that had it
// is given it back and the maximized window goes back to its place in the z-order.
void Win32WindowOps::MaximizeQuietly(HWND target) {
    // The restore and the place before must have been taken in, not merely answered for: a
    // queued restore may still be on its way, and IsZoomed would read the state before it.
    PlacementAsk restored = currentAsk_;
    restored.maximize = false;
    if (currentPlaced_ ? !AwaitAsk(target, restored) : !Answers(target)) {
        NoteCall(target, TRUE);
        currentResponded_ = false;
        return;
    }
    if (IsZoomed(target)) {
        NoteCall(target, TRUE);
        return;
    }
    HWND foreground = GetForegroundWindow();
    SetLastError(ERROR_SUCCESS);
    if (foreground == target) {
        NoteCall(target, ShowWindowAsync(target, SW_SHOWMAXIMIZED));
        unsettled_ = target;
        return;
    }
    HWND above = GetWindow(target, GW_HWNDPREV);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    BOOL asked = FALSE;
    if (GetWindowPlacement(target, &placement)) {
        placement.flags = WPF_ASYNCWINDOWPLACEMENT;
        placement.showCmd = SW_SHOWMAXIMIZED;
        asked = SetWindowPlacement(target, &placement);
    }
    if (!asked) {
        SetLastError(ERROR_SUCCESS);
        asked = ShowWindowAsync(target, SW_SHOWMAXIMIZED);
    }
    NoteCall(target, asked);
    if (!asked)
        return;
    PlacementAsk maximized = currentAsk_;
    maximized.maximize = true;
    if (!AwaitAsk(target, maximized)) {
        currentResponded_ = false;
        return;
    }
    if (foreground && GetForegroundWindow() == target) {
        SetForegroundWindow(foreground);
        SetWindowPos(target, above ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_ASYNCWINDOWPOS | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    unsettled_ = target;
}

void Win32WindowOps::Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
    HWND target = AsHwnd(window);
    if (target != current_)
        NoteCall(target, TRUE);
    currentPlaced_ = true;
    currentAsk_ = {x, y, width, height, false};
    if (OwnedByThisThread(target)) {
        SetWindowPos(target, HWND_TOP, x, y, width, height, 0);
        NoteCall(target, TRUE);
        return;
    }
    currentDpiBefore_ = static_cast<std::uint32_t>(DpiOfWindow(target));
    // Not activated here: BringToForeground activates it once, where activating it here as well
    // made the target handle a second activation (and the deactivation between) per window.
    UINT flags = SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE;
    if (activation_ == Activation::Quiet)
        flags |= SWP_NOZORDER;
    SetLastError(ERROR_SUCCESS);
    NoteCall(target, SetWindowPos(target, HWND_TOP, x, y, width, height, flags));
    unsettled_ = target;
}

// The last call for each window: its changes are taken in before the run goes on.
void Win32WindowOps::BringToForeground(WindowHandle window) {
    HWND target = AsHwnd(window);
    if (activation_ == Activation::Foreground)
        SetForegroundWindow(target);
    if (target != current_)
        NoteCall(target, TRUE);
    // Judged by what the window does, not by its first answer: see AwaitPlacement.
    const bool responded = OwnedByThisThread(target) ||
                           (currentPlaced_ ? AwaitAsk(target, currentAsk_) : Answers(target));
    NoteCall(target, TRUE);
    currentResponded_ = responded;
    unsettled_ = nullptr;
}

SettledWindow Win32WindowOps::Look(WindowHandle window) {
    const WindowState state = LookAt(AsHwnd(window));
    SettledWindow now;
    now.exists = state.exists;
    now.rect = state.rect;
    now.maximized = state.maximized;
    return now;
}

SettledWindow Win32WindowOps::Settle(WindowHandle window) {
    HWND target = AsHwnd(window);
    SettledWindow settled;
    settled.exists = IsWindow(target) != FALSE;
    if (target == current_) {
        settled.refused = currentRefused_;
        settled.responded = currentResponded_;
    }
    RECT rect{};
    if (settled.exists && GetWindowRect(target, &rect))
        settled.rect = {rect.left, rect.top, rect.right, rect.bottom};
    settled.maximized = settled.exists && IsZoomed(target);
    return settled;
}

std::u16string WindowTitle(HWND window) {
    wchar_t buffer[kMaxTitleLength + 1] = {};
    GetWindowTextW(window, buffer, static_cast<int>(kMaxTitleLength + 1));
    buffer[kMaxTitleLength] = L'\0';
    return FromWide(buffer, std::char_traits<wchar_t>::length(buffer));
}

SortedTitleList SurveyWindowTitles() {
    SortedTitleList list(CompareTitles);
    ForEachTopLevelWindow([&](HWND window) { list.Add(WindowTitle(window)); });
    return list;
}

std::optional<WindowRect> FindWindowRectByTitle(std::u16string_view title) {
    const std::u16string whole(title);
    HWND window = FindWindowW(nullptr, AsWide(whole));
    if (!window)
        return std::nullopt;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return std::nullopt;
    return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace kf
