#include "platform/system/window_manager.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/system/enumerate.h"
#include "platform/system/locale.h"
#include "platform/system/monitors.h"
#include "platform/system/process_rights.h"
#include "platform/system/window_answer.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_frame.h"
#include "platform/ui/dpi.h"
#include "platform/wide.h"
#include "rules/dpi_rounding.h"
#include "rules/settle.h"
#include "watcher_decisions/quiet_maximize.h"

#include <exception>
#include <string>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// DPI_AWARENESS of a window and of this thread (unaware 0, system 1, per monitor 2), from
// user32's functions of Windows 10 1607 and later, looked up once; none where they are missing.
struct AwarenessReader {
    using ContextOfWindow = HANDLE(WINAPI*)(HWND);
    using ContextOfThread = HANDLE(WINAPI*)();
    using AwarenessOf = int(WINAPI*)(HANDLE);
    ContextOfWindow ofWindow = nullptr;
    ContextOfThread ofThread = nullptr;
    AwarenessOf awareness = nullptr;

    AwarenessReader() {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (!user32)
            return;
        ofWindow = reinterpret_cast<ContextOfWindow>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
        ofThread = reinterpret_cast<ContextOfThread>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
        awareness = reinterpret_cast<AwarenessOf>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    }
    bool Differs(HWND window) const {
        if (!ofWindow || !ofThread || !awareness)
            return false;
        HANDLE context = ofWindow(window);
        return context && awareness(context) != awareness(ofThread());
    }
};

WindowState LookAt(HWND window) {
    WindowState state;
    state.exists = IsWindow(window) != FALSE;
    RECT rect{};
    if (state.exists && GetWindowRect(window, &rect))
        state.rect = {rect.left, rect.top, rect.right, rect.bottom};
    state.maximized = state.exists && IsZoomed(window);
    state.dpi = state.exists ? static_cast<std::uint32_t>(DpiOfWindow(window)) : 0;
    state.slack = state.exists ? RoundingSlackOf(window) : 0;
    return state;
}

// The wait for one window of another program, with the real clock.
class WindowProbe final : public SettleProbe {
public:
    WindowProbe(HWND window, const PlacementAsk& ask,
                std::optional<std::vector<WindowRect>>& monitors)
        : window_(window), ask_(ask), monitors_(monitors) {}

    bool RoundTrip() override {
        const Answer answer = AskForAnswer(window_);
        denied_ = denied_ || answer == Answer::Denied;
        return answer == Answer::Given;
    }
    bool Denied() const { return denied_; }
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
    bool denied_ = false;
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
        currentTook_ = false;
        currentPlaced_ = false;
        currentAsk_ = {};
        currentMargins_ = FrameMarginsOf(window);
    }
    if (!succeeded && GetLastError() == ERROR_ACCESS_DENIED)
        currentRefused_ = true;
}

bool Win32WindowOps::AwaitAsk(HWND window, const PlacementAsk& ask) {
    WindowProbe probe(window, ask, monitors_);
    const SettleResult result = AwaitPlacement(probe, ask, currentDpiBefore_);
    if (probe.Denied())
        currentRefused_ = true;
    currentTook_ =
        result.responded && result.state.exists && MeetsAsk(ask, result.state, probe.Monitors());
    return result.responded;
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
// Where the maximize took the foreground, the window that had it is given it back; the maximized
// window then goes back to its place in the z-order (see watcher_decisions/quiet_maximize.h).
void Win32WindowOps::MaximizeQuietly(HWND target) {
    if (target == current_ && currentRefused_)
        return; // the system denied the calls before: this one would wait for nothing
    // The restore and the place before must have been taken in, not merely answered for: a
    // queued restore may still be on its way, and IsZoomed would read the state before it.
    PlacementAsk restored = currentAsk_;
    restored.maximize = false;
    const bool answered = currentPlaced_ ? AwaitAsk(target, restored) : [&] {
        const Answer answer = AskForAnswer(target);
        if (answer == Answer::Denied)
            currentRefused_ = true;
        return answer == Answer::Given;
    }();
    if (!answered) {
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
    AfterQuietMaximize after;
    after.anotherHadForeground = foreground != nullptr;
    after.tookForeground = GetForegroundWindow() == target;
    after.lifted = above && GetWindow(target, GW_HWNDPREV) != above;
    bool foregroundBack = !after.tookForeground;
    if (GiveForegroundBack(after)) {
        SetForegroundWindow(foreground);
        foregroundBack = GetForegroundWindow() == foreground;
    }
    if (PutZOrderBack(after, foregroundBack)) {
        // Below the window that was above it; a window that was the highest of the ordinary
        // windows under a topmost one goes back to the top of the ordinary ones (inserting it
        // after a topmost window would make it topmost).
        const bool aboveTopmost = (GetWindowLongPtrW(above, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        const bool targetTopmost = (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        SetWindowPos(target, aboveTopmost && !targetTopmost ? HWND_TOP : above, 0, 0, 0, 0,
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
    currentTook_ = false;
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
    // A call the system denied is not waited for: the window will not move.
    const bool responded = OwnedByThisThread(target) || (target == current_ && currentRefused_) ||
                           (currentPlaced_ ? AwaitAsk(target, currentAsk_) : Answers(target));
    NoteCall(target, TRUE);
    currentResponded_ = responded;
    unsettled_ = nullptr;
}

bool Win32WindowOps::Refuses(WindowHandle window) {
    return RefusedForRightsOf(AsHwnd(window), false);
}

std::optional<FrameMargins> Win32WindowOps::Margins(WindowHandle window) {
    HWND target = AsHwnd(window);
    return target == current_ ? currentMargins_ : FrameMarginsOf(target);
}

SettledWindow Win32WindowOps::Look(WindowHandle window) {
    HWND target = AsHwnd(window);
    const WindowState state = LookAt(target);
    SettledWindow now;
    now.exists = state.exists;
    now.rect = state.rect;
    now.maximized = state.maximized;
    now.minimized = state.exists && IsIconic(target);
    now.visible = state.exists && IsWindowVisible(target);
    now.slack = state.slack;
    return now;
}

SettledWindow Win32WindowOps::Settle(WindowHandle window) {
    HWND target = AsHwnd(window);
    SettledWindow settled;
    settled.exists = IsWindow(target) != FALSE;
    if (target == current_) {
        settled.refused = currentRefused_ || (settled.exists && RefusedForRightsOf(target, false));
        settled.responded = currentResponded_;
        settled.margins = currentMargins_;
    }
    RECT rect{};
    if (settled.exists && GetWindowRect(target, &rect))
        settled.rect = {rect.left, rect.top, rect.right, rect.bottom};
    settled.maximized = settled.exists && IsZoomed(target);
    settled.slack = settled.exists ? RoundingSlackOf(target) : 0;
    return settled;
}

std::int32_t RoundingSlackOf(HWND window) {
    static const AwarenessReader reader;
    if (!reader.Differs(window))
        return 0;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return 0;
    return DpiRoundingSlack(static_cast<std::uint32_t>(DpiNearestTo(rect)), true);
}

std::optional<FrameMargins> FrameMarginsOf(HWND window) {
    // Only borders that can be relied on: none for a maximized or minimized window, or for one
    // that draws its own frame wider than the system would.
    return TrustedMargins(ReadWindowFrame(window));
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

std::optional<WindowRect> FindWindowRectByTitle(std::u16string_view title, bool visibleFrame) {
    const std::u16string whole(title);
    HWND window = FindWindowW(nullptr, AsWide(whole));
    if (!window)
        return std::nullopt;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return std::nullopt;
    return RectInSettingsNumbers(window, {rect.left, rect.top, rect.right, rect.bottom},
                                 visibleFrame);
}

} // namespace kf
