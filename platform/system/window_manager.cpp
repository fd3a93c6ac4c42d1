#include "platform/system/window_manager.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/system/enumerate.h"
#include "platform/system/foreground_lock.h"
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
#include "watcher_decisions/ignore_rules.h"
#include "watcher_decisions/quiet_maximize.h"
#include "watcher_decisions/window_kind.h"

#include <algorithm>
#include <exception>
#include <functional>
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

bool AwarenessDiffersFromOwn(HWND window) {
    static const AwarenessReader reader;
    return reader.Differs(window);
}

// The slack of a window whose DPI awareness differs from this program's, standing at `rect`.
std::int32_t SlackAt(const RECT& rect) {
    return DpiRoundingSlack(static_cast<std::uint32_t>(DpiNearestTo(rect)), true);
}

// Whether the window is snapped to an edge or a layout: IsWindowArranged, in user32 from
// Windows 10 1903 on, looked up once; never where it is missing.
bool IsArranged(HWND window) {
    using Arranged = BOOL(WINAPI*)(HWND);
    static const Arranged arranged = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<Arranged>(
                            reinterpret_cast<void*>(GetProcAddress(user32, "IsWindowArranged")))
                      : nullptr;
    }();
    return arranged && arranged(window) != FALSE;
}

// How lately a thread must have answered a round trip of the run for the first call on another
// of its windows to be made without asking it again (a program with a hundred windows is asked
// once, not a hundred times). The system calls a thread hung only after seconds without a
// message, so one that answered this lately is not; one that has turned busy since gets its
// calls queued, as it would had it turned busy just after an answer, and the wait after them
// finds it not answering (and its next window is asked again).
constexpr ULONGLONG kAnsweredLatelyMs = 100;

// The wait for one window of another program, with the real clock.
class WindowProbe final : public SettleProbe {
public:
    WindowProbe(HWND window, const PlacementAsk& ask,
                std::optional<std::vector<WindowRect>>& monitors, std::function<WindowState()> look)
        : window_(window), ask_(ask), monitors_(monitors), look_(std::move(look)) {}

    bool RoundTrip() override {
        const Answer answer = AskForAnswer(window_);
        denied_ = denied_ || answer == Answer::Denied;
        if (answer == Answer::Given)
            answeredAt_ = GetTickCount64();
        return answer == Answer::Given;
    }
    bool Denied() const { return denied_; }
    // When its thread last answered a round trip of this wait: not when the wait ended, which
    // may be half a second of looks later.
    std::optional<ULONGLONG> AnsweredAt() const { return answeredAt_; }
    WindowState Look() override { return look_(); }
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
    std::function<WindowState()> look_;
    bool denied_ = false;
    std::optional<ULONGLONG> answeredAt_;
};

// Once `target` has answered its maximize: `foreground` had the foreground before it, `above`
// was the window just above it (watcher_decisions/quiet_maximize.h).
void PutRightAfterQuietMaximize(HWND target, HWND foreground, HWND above) {
    HWND now = GetForegroundWindow();
    // The person's window: the one in front now, unless the maximized window took it.
    HWND persons = now && now != target ? now : foreground;
    AfterQuietMaximize after;
    after.anotherHadForeground = foreground != nullptr && foreground != target;
    after.tookForeground = now == target;
    after.mayGiveBack = ForegroundLockLetsThrough(ReadForegroundLock());
    // Behind the person's window and every window it owns: below its root owner.
    HWND root = persons ? GetAncestor(persons, GA_ROOTOWNER) : nullptr;
    PersonsWindow person;
    person.exists = root != nullptr;
    person.ownedByWindow = root == target;
    person.shell = root && IsShellWindow(root);
    HWND anchor = nullptr;
    switch (ChooseZOrderAnchor(person, above != nullptr)) {
    case ZOrderAnchor::PersonsWindow:
        anchor = root;
        after.lifted = !StandsBelow(target, anchor);
        break;
    case ZOrderAnchor::WindowAbove:
        anchor = above;
        after.lifted = GetWindow(target, GW_HWNDPREV) != above;
        break;
    case ZOrderAnchor::None:
        break;
    }
    bool foregroundBack = !after.tookForeground;
    if (GiveForegroundBack(after)) {
        SetForegroundWindow(foreground);
        foregroundBack = GetForegroundWindow() == foreground;
    }
    if (!PutZOrderBack(after, foregroundBack))
        return;
    const auto topmost = [](HWND window) {
        return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    const ZOrderPlace place = WhereToPutBack(topmost(anchor), topmost(target));
    if (place == ZOrderPlace::Leave)
        return;
    SetWindowPos(target, place == ZOrderPlace::TopOfOrdinary ? HWND_TOP : anchor, 0, 0, 0, 0,
                 SWP_ASYNCWINDOWPOS | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool IsGhost(HWND window) {
    wchar_t className[64] = {};
    const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
    return IsGhostWindow(FromWide(className, static_cast<std::size_t>(std::max(length, 0))));
}

} // namespace

Win32WindowOps::~Win32WindowOps() {
    if (unsettled_)
        Answers(unsettled_);
}

WindowHandle Win32WindowOps::FindByTitle(std::u16string_view title) {
    const std::u16string whole(title); // never a null pointer: the empty title is ""
    // The ghost Windows shows for a hung program is passed over: it is no program's window.
    HWND found = nullptr;
    do {
        found = FindWindowExW(nullptr, found, nullptr, AsWide(whole));
    } while (found && IsGhost(found));
    return reinterpret_cast<WindowHandle>(found);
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
        if (!IsRowProgram(target, Programs().ProgramOf(window), SameFileName))
            continue;
        const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(window));
        if (treatment == WindowTreatment::Place || treatment == WindowTreatment::SetRestoredPlace)
            return reinterpret_cast<WindowHandle>(window);
    }
    return 0;
}

Win32WindowOps::WindowAtHand& Win32WindowOps::AtHand(HWND window) {
    if (atHand_.window != window) {
        atHand_ = WindowAtHand{};
        atHand_.window = window;
        atHand_.thread = GetWindowThreadProcessId(window, &atHand_.process);
    }
    return atHand_;
}

std::optional<FrameMargins> Win32WindowOps::MarginsAtHand(HWND window) {
    WindowAtHand& hand = AtHand(window);
    if (!hand.margins)
        hand.margins = FrameMarginsOf(window);
    return *hand.margins;
}

std::int32_t Win32WindowOps::SlackAtHand(HWND window, const RECT& rect) {
    // The slack is that of the monitor nearest the window, one of those read.
    if (Dpis().noneScaled)
        return 0;
    WindowAtHand& hand = AtHand(window);
    if (!hand.awarenessDiffers)
        hand.awarenessDiffers = AwarenessDiffersFromOwn(window);
    return *hand.awarenessDiffers ? SlackAt(rect) : 0;
}

WindowState Win32WindowOps::StateOf(HWND window, bool withDpi) {
    WindowState state;
    RECT rect{};
    // Only a window that is there has a rectangle: the one call tells both.
    state.exists = GetWindowRect(window, &rect) != FALSE;
    if (!state.exists) {
        state.dpi = 0;
        return state;
    }
    state.rect = {rect.left, rect.top, rect.right, rect.bottom};
    state.maximized = (GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE) != 0; // IsZoomed
    if (withDpi)
        state.dpi = static_cast<std::uint32_t>(DpiOfWindow(window));
    state.slack = SlackAtHand(window, rect);
    return state;
}

bool Win32WindowOps::AnsweredLately(DWORD thread) const {
    const auto found = answeredAt_.find(thread);
    return thread != 0 && found != answeredAt_.end() &&
           GetTickCount64() - found->second <= kAnsweredLatelyMs;
}

void Win32WindowOps::NoteAnswer(DWORD thread, std::optional<ULONGLONG> answeredAt) {
    if (thread == 0)
        return;
    if (answeredAt)
        answeredAt_[thread] = *answeredAt;
    else
        answeredAt_.erase(thread); // asked again before its next window's first call
}

// Remembers whether the system denied a call on the window the run is at: a window of a
// program with higher rights refuses with ERROR_ACCESS_DENIED.
void Win32WindowOps::NoteCall(HWND window, BOOL succeeded) {
    if (window != current_) {
        current_ = window;
        currentRefused_ = false;
        currentResponded_ = true;
        currentTook_ = false;
        currentSilent_ = false;
        currentPlaced_ = false;
        currentAsk_ = {};
        currentMargins_ = MarginsAtHand(window);
    }
    if (!succeeded && GetLastError() == ERROR_ACCESS_DENIED)
        currentRefused_ = true;
}

bool Win32WindowOps::Reaches(HWND window) {
    if (window == current_)
        return !currentSilent_;
    NoteCall(window, TRUE);
    if (OwnThread(window))
        return true;
    const DWORD thread = AtHand(window).thread;
    const auto known =
        std::find_if(silent_.begin(), silent_.end(), [window, thread](const SilentWindow& entry) {
            return entry.window == window || (thread != 0 && entry.thread == thread);
        });
    if (known != silent_.end()) {
        currentRefused_ = known->denied;
        if (known->window != window)
            silent_.push_back({window, thread, currentRefused_});
    } else if (AnsweredLately(thread)) {
        return true; // its thread's one message queue has just answered for it
    } else {
        const Answer answer = AskForAnswer(window);
        if (answer == Answer::Given) {
            NoteAnswer(thread, GetTickCount64());
            return true;
        }
        currentRefused_ = answer == Answer::Denied;
        silent_.push_back({window, thread, currentRefused_});
    }
    currentSilent_ = true;
    currentResponded_ = currentRefused_; // a refusal is reported as such, not as a silence
    return false;
}

void Win32WindowOps::UseMonitors(const std::vector<MonitorArea>& areas) {
    MonitorDpis dpis;
    for (const MonitorArea& area : areas) {
        dpis.one = dpis.one && area.dpi == areas.front().dpi;
        dpis.noneScaled = dpis.noneScaled && DpiRoundingSlack(area.dpi, true) == 0;
    }
    dpis_ = dpis;
    monitors_ = FullRects(areas);
}

const Win32WindowOps::MonitorDpis& Win32WindowOps::Dpis() {
    if (!dpis_)
        UseMonitors(EnumerateMonitorAreas());
    return *dpis_;
}

bool Win32WindowOps::AwaitAsk(HWND window, const PlacementAsk& ask) {
    const bool withDpi = !OneDpi();
    WindowProbe probe(window, ask, monitors_,
                      [this, window, withDpi] { return StateOf(window, withDpi); });
    const SettleResult result = AwaitPlacement(probe, ask, currentDpiBefore_);
    waitLooked_ = window;
    waitLook_ = result.state;
    NoteAnswer(AtHand(window).thread,
               result.responded ? probe.AnsweredAt() : std::optional<ULONGLONG>());
    if (probe.Denied())
        currentRefused_ = true;
    currentTook_ =
        result.responded && result.state.exists && MeetsAsk(ask, result.state, probe.Monitors());
    return result.responded;
}

void Win32WindowOps::Show(WindowHandle window, int showCommand) {
    HWND target = AsHwnd(window);
    waitLooked_ = nullptr;
    if (!Reaches(target))
        return;
    // A show normal starts a placement; a maximize ends it.
    if (showCommand == kShowMaximized)
        currentAsk_.maximize = true;
    else
        currentPlaced_ = false;
    if (activation_ == Activation::Quiet && showCommand == kShowNormal) {
        showCommand = SW_SHOWNOACTIVATE; // restored from minimized or maximized, not activated
        // A window that stands shown and restored already has nothing to take in.
        WindowAtHand& hand = AtHand(target);
        const LONG style = hand.lookedStyle ? *hand.lookedStyle : GetWindowLongW(target, GWL_STYLE);
        hand.lookedStyle.reset();
        ShowState state;
        state.visible = (style & WS_VISIBLE) != 0;
        state.minimized = (style & WS_MINIMIZE) != 0;
        state.maximized = (style & WS_MAXIMIZE) != 0;
        // Its style says restored for a snapped window as well: asked only then.
        state.arranged = !ShowNormalChanges(state) && IsArranged(target);
        if (!ShowNormalChanges(state)) {
            NoteCall(target, TRUE);
            return;
        }
    }
    if (activation_ == Activation::Quiet && showCommand == kShowMaximized && !OwnThread(target)) {
        MaximizeQuietly(target);
        return;
    }
    if (OwnThread(target)) {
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
    PutRightAfterQuietMaximize(target, foreground, above);
    unsettled_ = target;
}

void Win32WindowOps::Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
    HWND target = AsHwnd(window);
    waitLooked_ = nullptr;
    if (!Reaches(target))
        return;
    currentPlaced_ = true;
    currentTook_ = false;
    currentAsk_ = {x, y, width, height, false};
    AtHand(target).lookedStyle.reset();
    if (OwnThread(target)) {
        SetWindowPos(target, HWND_TOP, x, y, width, height, 0);
        NoteCall(target, TRUE);
        return;
    }
    // As the wait's looks read it: not at all where every monitor has one DPI.
    currentDpiBefore_ =
        OneDpi() ? WindowState{}.dpi : static_cast<std::uint32_t>(DpiOfWindow(target));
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
    waitLooked_ = nullptr;
    if (!Reaches(target)) {
        unsettled_ = nullptr;
        return; // no call was made on it: nothing to wait for
    }
    if (activation_ == Activation::Foreground)
        SetForegroundWindow(target);
    // Judged by what the window does, not by its first answer: see AwaitPlacement.
    // A call the system denied is not waited for: the window will not move.
    const bool responded = OwnThread(target) || (target == current_ && currentRefused_) ||
                           (currentPlaced_ ? AwaitAsk(target, currentAsk_) : Answers(target));
    NoteCall(target, TRUE);
    currentResponded_ = responded;
    unsettled_ = nullptr;
}

bool Win32WindowOps::Refuses(WindowHandle window) {
    return rights_.RefusedForRightsOf(AtHand(AsHwnd(window)).process, false);
}

RefusalReason Win32WindowOps::RefusalReasonFor(WindowHandle window) {
    return RefusalReasonOf(AsHwnd(window));
}

std::optional<FrameMargins> Win32WindowOps::Margins(WindowHandle window) {
    HWND target = AsHwnd(window);
    return target == current_ ? currentMargins_ : MarginsAtHand(target);
}

// The run's look before its first call on a window, and its second look after: every fact of
// the window's state from one read of its style (the windows a run places are top-level, so
// their own WS_VISIBLE is IsWindowVisible).
SettledWindow Win32WindowOps::Look(WindowHandle window) {
    HWND target = AsHwnd(window);
    SettledWindow now;
    RECT rect{};
    now.exists = GetWindowRect(target, &rect) != FALSE;
    if (!now.exists)
        return now;
    const LONG style = GetWindowLongW(target, GWL_STYLE);
    now.rect = {rect.left, rect.top, rect.right, rect.bottom};
    now.maximized = (style & WS_MAXIMIZE) != 0;
    now.minimized = (style & WS_MINIMIZE) != 0;
    now.visible = (style & WS_VISIBLE) != 0;
    now.slack = SlackAtHand(target, rect);
    AtHand(target).lookedStyle = style; // what a show normal right after needs to know
    return now;
}

SettledWindow Win32WindowOps::Settle(WindowHandle window) {
    HWND target = AsHwnd(window);
    // Right after the wait nothing has been asked of the window since its last look, and nothing
    // else in the run moves it in between (a minimized window's restored place, too, is set
    // through these calls): that look is how it stands.
    const WindowState state = waitLooked_ == target ? waitLook_ : StateOf(target, false);
    waitLooked_ = nullptr;
    SettledWindow settled;
    settled.exists = state.exists;
    if (target == current_) {
        settled.refused =
            currentRefused_ ||
            (settled.exists && rights_.RefusedForRightsOf(AtHand(target).process, false));
        if (settled.refused)
            settled.refusedFor = RefusalReasonOf(target);
        settled.responded = currentResponded_;
        settled.margins = currentMargins_;
    }
    settled.rect = state.rect;
    settled.maximized = state.maximized;
    settled.slack = state.slack;
    return settled;
}

std::int32_t RoundingSlackOf(HWND window) {
    if (!AwarenessDiffersFromOwn(window))
        return 0;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return 0;
    return SlackAt(rect);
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
