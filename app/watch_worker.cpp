#include "app/watch_worker.h"

#include "app/remembered_places.h"
#include "app/undo_last_run.h"
#include "apply/stored_run.h"
#include "core/error.h"
#include "core/text.h"
#include "platform/handles.h"
#include "platform/system/enumerate.h"
#include "platform/system/locale.h"
#include "platform/system/minimized_placement.h"
#include "platform/system/monitors.h"
#include "platform/system/registry.h"
#include "platform/system/undo_store.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_program.h"
#include "platform/system/window_undo.h"
#include "platform/ui/dpi.h"
#include "platform/wide.h"
#include "rules/row_target.h"
#include "settings/stored_rules.h"
#include "watch/ignore_rules.h"
#include "watch/layout_settler.h"
#include "watch/placement_tracker.h"
#include "watch/settling.h"
#include "watch/survey_pacer.h"
#include "watch/window_kind.h"
#include "watch/window_look.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kf {
namespace {

// Requests to the thread, posted to its queue.
constexpr UINT kApplyNow = WM_APP + 1;
constexpr UINT kLayoutHint = WM_APP + 2;
constexpr UINT kQuit = WM_APP + 3;
constexpr UINT kUndoLast = WM_APP + 4;
constexpr UINT kForgetHolds = WM_APP + 5;

// How often the monitor layout is read while a change of it settles.
constexpr ULONGLONG kSettlingSampleMs = 250;
// How long the probe at start waits for its own rename to be reported.
constexpr ULONGLONG kProbeWaitMs = 2000;
// A window reported created but not yet visible is looked at again this often for a while: most
// programs show their window right after creating it.
constexpr ULONGLONG kNewWindowRecheckMs = 30;
constexpr ULONGLONG kNewWindowWatchMs = 1500;

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle AsHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

// The title as the system keeps it: never a message to the window, so neither a busy window
// nor Wine's server is asked more than once.
std::u16string StoredTitle(HWND window) {
    wchar_t buffer[kMaxTitleLength + 1] = {};
    const int length = InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
    return FromWide(
        buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kMaxTitleLength))));
}

// A top-level window's parent is the desktop, which is always visible: its own style says it
// all (IsWindowVisible would ask Wine's server for its parents as well).
bool TopLevelVisible(HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsKestrafoldImage(DWORD processId) {
    const std::optional<std::u16string> path = Win32ProcessQueries().ImagePath(processId);
    return path && FoldAsciiCase(ProgramFileName(*path)) == u"kestrafold.exe";
}

MonitorLayout ReadMonitorLayout() {
    MonitorLayout layout;
    ForEachMonitor([&](HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info))
            layout.monitors.push_back({{info.rcMonitor.left, info.rcMonitor.top,
                                        info.rcMonitor.right, info.rcMonitor.bottom},
                                       static_cast<std::uint32_t>(DpiNearestTo(info.rcMonitor))});
    });
    return layout;
}

// The window-manager calls of a full run, for the watcher: only visible main windows that are
// not its own or the shell's are ever found, so a hidden window with a matching title is never
// shown, and a message box titled like its program is passed over for the program's window.
// Remembers which windows it handed out, and which it passed over until they are shown.
class VisibleWindowsOnly final : public WindowOps {
public:
    VisibleWindowsOnly(WindowOps& inner, const std::vector<SurveyedWindow>& survey)
        : inner_(inner), survey_(survey) {}

    WindowHandle FindByTitle(std::u16string_view title) override { return Find(title, nullptr); }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        return Find(title, &target);
    }
    std::u16string ProgramOf(WindowHandle window) override {
        for (const SurveyedWindow& surveyed : survey_)
            if (surveyed.handle == window)
                return surveyed.program;
        return {};
    }
    void Show(WindowHandle window, int showCommand) override { inner_.Show(window, showCommand); }
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override {
        inner_.Place(window, x, y, width, height);
    }
    void BringToForeground(WindowHandle window) override { inner_.BringToForeground(window); }
    SettledWindow Settle(WindowHandle window) override { return inner_.Settle(window); }

    bool ActedOn(WindowHandle window) const { return actedOn_.count(window) != 0; }
    const std::unordered_set<WindowHandle>& NotShownYet() const { return notShownYet_; }

private:
    // With a target, only the windows of its program (the survey read their programs).
    WindowHandle Find(std::u16string_view title, const RowTarget* program) {
        const std::u16string folded = FoldAsciiCase(title);
        for (const SurveyedWindow& window : survey_) {
            if (!window.visible || window.ignored || FoldAsciiCase(window.title) != folded)
                continue;
            if (program && !IsRowProgram(*program, window.program))
                continue;
            const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(AsHwnd(window.handle)));
            if (treatment == WindowTreatment::WaitUntilShown)
                notShownYet_.insert(window.handle);
            if (treatment == WindowTreatment::Place ||
                treatment == WindowTreatment::SetRestoredPlace) {
                actedOn_.insert(window.handle);
                return window.handle;
            }
        }
        return 0;
    }

    WindowOps& inner_;
    const std::vector<SurveyedWindow>& survey_;
    std::unordered_set<WindowHandle> actedOn_;
    std::unordered_set<WindowHandle> notShownYet_;
};

} // namespace

// Everything that lives on the worker thread.
class WatchLoop {
public:
    explicit WatchLoop(WatchWorker& worker) : worker_(worker), settler_(ReadMonitorLayout()) {}
    ~WatchLoop();

    void Run();

private:
    static void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                    LONG child, DWORD, DWORD) noexcept;

    void InstallHooks();
    ULONGLONG NextLayoutRead(ULONGLONG now) const;
    void StartProbe();
    void EndProbe();
    void WatchStore();
    void ReadRules(bool markPresent = false);
    void ApplyAll();
    void SurveyAndPlace();
    void HandleEvents();
    void CheckNewWindows(ULONGLONG now);
    // `again`: a settling window placed once more, which does not start its period over.
    WindowTreatment Place(const PlacementDue& due, bool again = false);
    void PlaceDue(const PlacementDue& due);
    void LookAtSettling(ULONGLONG now);
    std::vector<SurveyedWindow> Survey(bool listAll = true, LookDepth depth = LookDepth::Full);
    SurveyedWindow Look(HWND window, LookDepth depth = LookDepth::Full);
    bool Ignored(HWND window);
    bool InKestrafold(DWORD processId);

    static WatchLoop* current_;

    WatchWorker& worker_;
    PlacementTracker tracker_;
    LayoutSettler settler_;
    SettlingWindows settling_; // windows just placed, held while their program settles
    SurveyPacer pacer_{static_cast<std::int64_t>(GetTickCount64())};
    std::uint64_t lastFingerprint_ = 0;
    ULONGLONG lastLayoutRead_ = 0;
    std::vector<HWND> listed_; // every top-level window as last listed, and those created since
    // A hidden window of our own, renamed once at start: its rename reported means the system
    // delivers window events.
    HWND probe_ = nullptr;
    HWINEVENTHOOK probeHook_ = nullptr;
    ULONGLONG probeUntil_ = 0;
    std::vector<StoredRow> stored_;
    std::vector<PreparedRow> rows_;
    std::vector<std::u16string> ruleTitles_; // per row: its title when it can run, else empty
    std::vector<RowTarget> ruleTargets_;     // the runnable ones, parsed
    // Class and process looked up once per window: an idle survey then asks only for the
    // visibility and the title.
    struct IgnoredEntry {
        bool ignored = false;
        std::uint32_t lastSurvey = 0; // the survey that last looked it up
    };
    std::unordered_map<HWND, IgnoredEntry> ignored_;
    std::unordered_map<DWORD, bool> kestrafoldProcesses_;
    WindowPrograms programs_; // asked only where some row names a program
    std::uint32_t surveyCount_ = 0;
    std::size_t lookedUp_ = 0; // windows looked up in ignored_ during the current survey
    std::vector<HWINEVENTHOOK> hooks_;
    std::vector<std::pair<DWORD, HWND>> events_;
    std::vector<std::pair<HWND, ULONGLONG>> newWindows_; // created, not yet visible; until when
    UniqueKey storeKey_;
    HANDLE storeChanged_ = nullptr;
    bool quit_ = false;
    // The windows changed in the current turn of the loop, taken down for undoing the turn.
    Win32WindowSnapshots snapshots_;
    UndoRecorder undo_{snapshots_};
};

WatchLoop* WatchLoop::current_ = nullptr;

WatchLoop::~WatchLoop() {
    EndProbe();
    for (HWINEVENTHOOK hook : hooks_)
        UnhookWinEvent(hook);
    if (storeChanged_)
        CloseHandle(storeChanged_);
    current_ = nullptr;
}

void CALLBACK WatchLoop::OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                    LONG child, DWORD, DWORD) noexcept {
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !window || !current_)
        return;
    try {
        current_->events_.emplace_back(event, window);
    } catch (...) {
        // Out of memory: the survey finds the window instead.
    }
}

// While a change of the monitors settles, the layout is read a few times a second, so that a
// short-lived layout in between is seen and restarts the quiet time.
// Otherwise it is read with each survey.
ULONGLONG WatchLoop::NextLayoutRead(ULONGLONG now) const {
    if (!settler_.ApplyPending())
        return ~ULONGLONG{0};
    const std::int64_t untilQuiet =
        settler_.MillisecondsUntilNextSample(static_cast<std::int64_t>(now));
    return std::min(lastLayoutRead_ + kSettlingSampleMs,
                    now + static_cast<ULONGLONG>(std::max<std::int64_t>(0, untilQuiet)));
}

void WatchLoop::InstallHooks() {
    current_ = this;
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    // Created, destroyed, shown, hidden (0x8000 to 0x8003), renamed and uncloaked, but not the
    // location changes between them, which come by the hundred while anything moves.
    for (const auto& [first, last] :
         {std::pair<DWORD, DWORD>{EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE},
          {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE},
          {EVENT_OBJECT_UNCLOAKED, EVENT_OBJECT_UNCLOAKED},
          // The person moving or sizing a window: ends a placement's settling period.
          {EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND}}) {
        if (HWINEVENTHOOK hook =
                SetWinEventHook(first, last, nullptr, &WatchLoop::OnWinEvent, 0, 0, flags))
            hooks_.push_back(hook);
    }
    StartProbe();
}

void WatchLoop::StartProbe() {
    probeHook_ = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                 &WatchLoop::OnWinEvent, GetCurrentProcessId(),
                                 GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    if (!probeHook_)
        return;
    probe_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!probe_) {
        EndProbe();
        return;
    }
    probeUntil_ = GetTickCount64() + kProbeWaitMs;
    SetWindowTextW(probe_, L"Kestrafold probe");
}

void WatchLoop::EndProbe() {
    if (probeHook_)
        UnhookWinEvent(probeHook_);
    if (probe_)
        DestroyWindow(probe_);
    probeHook_ = nullptr;
    probe_ = nullptr;
}

// The store is read again when it changes: its key (or, while it does not exist yet, the key
// above it) is watched with an event, so an idle watcher does not read it at all.
void WatchLoop::WatchStore() {
    if (!storeChanged_)
        storeChanged_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    storeKey_.Reset();
    HKEY key = nullptr;
    const std::u16string root(kSettingsKeyPrefix.substr(0, kSettingsKeyPrefix.rfind(u'\\')));
    if (RegOpenKeyExW(HKEY_CURRENT_USER, AsWide(root), 0, KEY_NOTIFY, &key) == ERROR_SUCCESS) {
        storeKey_.Reset(key);
        RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                storeChanged_, TRUE);
    } else if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_NOTIFY, &key) ==
               ERROR_SUCCESS) {
        storeKey_.Reset(key);
        RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_NAME, storeChanged_, TRUE);
    }
}

// With `markPresent` (a full run), the display arrangement's remembered places, if it has
// any, are marked as used now.
void WatchLoop::ReadRules(bool markPresent) {
    try {
        RegistryValueReader store;
        stored_ = RowsForPresentArrangement(
                      ReadStoredRows(store, UserDecimalSeparator(), EqualsIgnoringCaseInLocale),
                      markPresent)
                      .rows;
    } catch (const std::exception&) {
        // Unreadable as a whole: no rules until the store changes again.
        stored_.clear();
    }
    rows_.clear();
    for (const StoredRow& stored : stored_)
        rows_.push_back(PrepareRow(stored));
    ruleTitles_.clear();
    ruleTargets_.clear();
    WPARAM runnable = 0;
    for (const PreparedRow& row : rows_) {
        const bool runs = !row.skipReason && !row.texts.AnyEmpty();
        ruleTitles_.push_back(runs ? row.texts.title : std::u16string());
        if (runs) {
            ruleTargets_.push_back(ParseRowText(row.texts.title));
            ++runnable;
        }
    }
    if (worker_.options_.owner)
        PostMessageW(worker_.options_.owner, worker_.options_.ruleCountMessage, runnable, 0);
}

bool WatchLoop::InKestrafold(DWORD processId) {
    if (processId == GetCurrentProcessId())
        return true;
    auto found = kestrafoldProcesses_.find(processId);
    if (found == kestrafoldProcesses_.end())
        found = kestrafoldProcesses_.emplace(processId, IsKestrafoldImage(processId)).first;
    return found->second;
}

bool WatchLoop::Ignored(HWND window) {
    auto found = ignored_.find(window);
    if (found != ignored_.end()) {
        if (found->second.lastSurvey != surveyCount_) {
            found->second.lastSurvey = surveyCount_;
            ++lookedUp_;
        }
        return found->second.ignored;
    }
    wchar_t className[256] = {};
    const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const bool ignored = IsIgnoredWindow(FromWide(className, static_cast<std::size_t>(length)),
                                         InKestrafold(processId));
    ignored_.emplace(window, IgnoredEntry{ignored, surveyCount_});
    ++lookedUp_;
    return ignored;
}

// A full look for windows reported by an event and for a full run; the idle survey asks for the
// title first.
SurveyedWindow WatchLoop::Look(HWND window, LookDepth depth) {
    struct Facts {
        WatchLoop& loop;
        HWND window;
        bool Visible() const { return TopLevelVisible(window); }
        bool Ignored() const { return loop.Ignored(window); }
        std::u16string Title() const { return StoredTitle(window); }
        std::u16string Program() const { return loop.programs_.ProgramOf(window); }
    } facts{*this, window};
    return LookAtWindow(AsHandle(window), depth, facts, ruleTargets_);
}

std::vector<SurveyedWindow> WatchLoop::Survey(bool listAll, LookDepth depth) {
    std::vector<SurveyedWindow> windows;
    windows.reserve(listed_.size() + 64);
    ++surveyCount_;
    lookedUp_ = 0;
    const auto now = static_cast<std::int64_t>(GetTickCount64());
    if (listAll || pacer_.MustListWindows(now)) {
        listed_.clear();
        ForEachTopLevelWindow([&](HWND window) { listed_.push_back(window); });
        pacer_.Listed(now);
    }
    for (HWND window : listed_)
        windows.push_back(Look(window, depth));
    // Forgets what it knew of windows that are gone, hidden or no longer looked up, so that a
    // reused handle is looked up afresh; usually every known window was looked up again and
    // there is nothing to sweep.
    if (lookedUp_ != ignored_.size()) {
        std::erase_if(ignored_,
                      [&](const auto& item) { return item.second.lastSurvey != surveyCount_; });
        kestrafoldProcesses_.clear();
    }
    programs_.EndPass();
    return windows;
}

// Only a program's main windows are placed; a minimized one stays minimized, and a window
// hidden again since is never shown by the watcher.
WindowTreatment WatchLoop::Place(const PlacementDue& due, bool again) {
    const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(AsHwnd(due.handle)));
    if (treatment != WindowTreatment::Place && treatment != WindowTreatment::SetRestoredPlace)
        return treatment;
    Win32WindowOps quiet(Activation::Quiet);
    KeepMinimizedOps keepMinimized(quiet);
    RecordingWindowOps ops(keepMinimized, undo_);
    const std::vector<WindowRect> monitors = EnumerateMonitorRects();
    std::optional<PlacementAsk> lastAsk;
    for (int row : due.rows) {
        const std::size_t index = static_cast<std::size_t>(row - 1);
        if (index >= rows_.size() || rows_[index].skipReason || rows_[index].texts.AnyEmpty())
            continue;
        try {
            ApplyRuleToWindow(rows_[index].texts, rows_[index].maximize, due.handle, due.title, ops,
                              nullptr, &monitors);
            const PlacementAsk ask = ReadPlacementAsk(rows_[index].texts, rows_[index].maximize);
            // A place on no monitor left the window where it was: nothing to hold it at.
            lastAsk = LeavesOffMonitorPlace(ask, &monitors) ? std::nullopt
                                                            : std::optional<PlacementAsk>(ask);
        } catch (const std::exception&) {
            // A bad number: the row is skipped, as a full run skips it.
        }
    }
    // A minimized window only got its place to restore to: nothing on screen to hold.
    if (lastAsk && !again && treatment == WindowTreatment::Place)
        settling_.Start(due, *lastAsk, static_cast<std::int64_t>(GetTickCount64()));
    return treatment;
}

// A cloaked window is not placed for this appearance: it is placed once it is really shown.
void WatchLoop::PlaceDue(const PlacementDue& due) {
    if (Place(due) == WindowTreatment::WaitUntilShown)
        tracker_.NotShownYet(due.handle);
}

void WatchLoop::LookAtSettling(ULONGLONG now) {
    const auto look = [](WindowHandle window) {
        SettledWindow state;
        HWND handle = AsHwnd(window);
        RECT rect{};
        // Hidden or minimized (a person's click on its minimize button sends no move event):
        // no longer held.
        state.exists = IsWindow(handle) && IsWindowVisible(handle) && !IsIconic(handle) &&
                       GetWindowRect(handle, &rect);
        state.rect = {rect.left, rect.top, rect.right, rect.bottom};
        state.maximized = state.exists && IsZoomed(handle);
        return state;
    };
    for (const PlacementDue& due :
         settling_.Look(static_cast<std::int64_t>(now), look, &EnumerateMonitorRects)) {
        Place(due, true);
        settling_.PlacedAgain(due.handle, static_cast<std::int64_t>(GetTickCount64()));
    }
}

// As /apply does it, with the quiet calls and visible windows only; then every further visible
// window that bears a title already handled (the run finds one window per title).
void WatchLoop::ApplyAll() {
    ReadRules(true);
    std::vector<SurveyedWindow> survey = Survey();
    Win32WindowOps quiet(Activation::Quiet);
    KeepMinimizedOps keepMinimized(quiet);
    VisibleWindowsOnly ops(keepMinimized, survey);
    RecordingWindowOps recording(ops, undo_);
    try {
        // The window list from the survey: only the windows it may act on, and no title read
        // anew, least of all from this program's own windows, whose thread may be waiting for
        // this one to stop.
        SortedTitleList titles(CompareTitles);
        for (const SurveyedWindow& window : survey)
            if (window.visible && !window.ignored)
                titles.Add(window.title);
        RunStoredRows(stored_, titles.Lines(), recording, EnumerateMonitorRects());
    } catch (const std::exception&) {
        // A window list that could not be made: the next run tries again.
    }
    std::unordered_set<WindowHandle> notShownYet = ops.NotShownYet();
    for (const SurveyedWindow& window : survey) {
        if (!window.visible || window.ignored || ops.ActedOn(window.handle))
            continue;
        PlacementDue due{window.handle, window.title, {}};
        for (std::size_t index = 0; index < ruleTitles_.size(); ++index)
            if (RowApplies(ParseRowText(ruleTitles_[index]), window.title, window.program))
                due.rows.push_back(static_cast<int>(index) + 1);
        if (!due.rows.empty() && Place(due) == WindowTreatment::WaitUntilShown)
            notShownYet.insert(window.handle);
    }
    tracker_.MarkPlaced(survey, ruleTitles_);
    for (WindowHandle window : notShownYet)
        tracker_.NotShownYet(window);
}

void WatchLoop::SurveyAndPlace() {
    const auto start = static_cast<std::int64_t>(GetTickCount64());
    bool changed = true; // a survey that failed is tried again soon
    try {
        const std::vector<SurveyedWindow> survey = Survey(false, LookDepth::TitleFirst);
        const std::uint64_t fingerprint = SurveyFingerprint(survey);
        changed = fingerprint != lastFingerprint_;
        lastFingerprint_ = fingerprint;
        for (const PlacementDue& due : tracker_.Survey(survey, ruleTitles_))
            PlaceDue(due);
    } catch (...) {
        pacer_.Surveyed(start, static_cast<std::int64_t>(GetTickCount64()), true);
        throw;
    }
    pacer_.Surveyed(start, static_cast<std::int64_t>(GetTickCount64()), changed);
}

void WatchLoop::CheckNewWindows(ULONGLONG now) {
    std::vector<std::pair<HWND, ULONGLONG>> waiting;
    for (const auto& [window, until] : newWindows_) {
        if (!IsWindow(window))
            continue;
        const SurveyedWindow looked = Look(window);
        if (looked.visible) {
            if (auto due = tracker_.Observe(looked, ruleTitles_))
                PlaceDue(*due);
        } else if (now < until) {
            waiting.emplace_back(window, until);
        }
    }
    newWindows_ = std::move(waiting);
}

void WatchLoop::HandleEvents() {
    std::vector<std::pair<DWORD, HWND>> events;
    events.swap(events_);
    const ULONGLONG now = GetTickCount64();
    for (const auto& [event, window] : events) {
        if (event == EVENT_SYSTEM_MOVESIZESTART || event == EVENT_SYSTEM_MOVESIZEEND) {
            settling_.MovedByPerson(AsHandle(window)); // where the person puts it, it stays
            continue;
        }
        if (probe_ && window == probe_) {
            // Its rename reported (not its creation, which may come by another way).
            if (event == EVENT_OBJECT_NAMECHANGE) {
                pacer_.EventsArrive();
                EndProbe();
            }
            continue;
        }
        if (event == EVENT_OBJECT_DESTROY) {
            // Gone already, so it cannot be asked whether it was a top-level window.
            tracker_.Forget(AsHandle(window));
            settling_.Forget(AsHandle(window));
            ignored_.erase(window);
            programs_.Forget(window);
            continue;
        }
        if (GetAncestor(window, GA_PARENT) != GetDesktopWindow())
            continue; // not a top-level window
        if (event == EVENT_OBJECT_SHOW || event == EVENT_OBJECT_NAMECHANGE)
            pacer_.EventsArrive();
        else if (event == EVENT_OBJECT_CREATE) {
            pacer_.CreationReported();
            pacer_.Changed(static_cast<std::int64_t>(now));
            if (std::find(listed_.begin(), listed_.end(), window) == listed_.end())
                listed_.push_back(window);
        }
        const SurveyedWindow looked = Look(window);
        if (event == EVENT_OBJECT_CREATE && !looked.visible) {
            // Where no event reports it shown, it is looked at again for a while.
            if (!pacer_.EventsTrusted())
                newWindows_.emplace_back(window, now + kNewWindowWatchMs);
            continue;
        }
        if (auto due = tracker_.Observe(looked, ruleTitles_))
            PlaceDue(*due);
    }
}

void WatchLoop::Run() {
    WatchStore();
    if (worker_.options_.useEvents)
        InstallHooks();
    ApplyAll();
    KeepForUndo(undo_);

    bool applyRequested = false;
    while (!quit_) {
        ULONGLONG now = GetTickCount64();
        // Idle, the thread wakes for the survey alone; the monitor layout is read with each
        // survey too (where no message tells of a change, that is the only way to notice it),
        // and as often as the settler asks while a change settles.
        ULONGLONG wakeAt = static_cast<ULONGLONG>(pacer_.NextSurveyMs());
        wakeAt = std::min(wakeAt, NextLayoutRead(now));
        if (!newWindows_.empty())
            wakeAt = std::min(wakeAt, now + kNewWindowRecheckMs);
        // Only while a window settles: an idle watcher wakes no more often for it.
        if (!settling_.Empty())
            wakeAt = std::min(wakeAt, static_cast<ULONGLONG>(settling_.NextLookAt()));
        if (probe_)
            wakeAt = std::min(wakeAt, probeUntil_);
        const DWORD timeout = wakeAt > now ? static_cast<DWORD>(wakeAt - now) : 0;
        HANDLE waits[] = {storeChanged_};
        const DWORD count = storeChanged_ ? 1 : 0;
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(count, waits, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        worker_.wakeups_.fetch_add(1, std::memory_order_relaxed);
        try {
            if (count != 0 && woke == WAIT_OBJECT_0) {
                WatchStore();
                ReadRules();
            }
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.hwnd == nullptr && message.message == kQuit) {
                    quit_ = true;
                } else if (message.hwnd == nullptr && message.message == kApplyNow) {
                    applyRequested = true;
                } else if (message.hwnd == nullptr && message.message == kUndoLast) {
                    KeepForUndo(undo_);
                    // Windows put back are not held at the places just undone.
                    settling_.Clear();
                    UndoLastRun();
                } else if (message.hwnd == nullptr && message.message == kForgetHolds) {
                    settling_.Clear();
                    SetEvent(worker_.holdsForgotten_);
                } else if (message.hwnd == nullptr && message.message == kLayoutHint) {
                    settler_.Hint(static_cast<std::int64_t>(GetTickCount64()));
                } else {
                    DispatchMessageW(&message); // the window events arrive this way
                }
            }
            if (quit_)
                break;
            if (applyRequested) {
                applyRequested = false;
                ApplyAll();
            }
            if (!events_.empty())
                HandleEvents();
            now = GetTickCount64();
            if (!newWindows_.empty())
                CheckNewWindows(now);
            if (!settling_.Empty() && now >= static_cast<ULONGLONG>(settling_.NextLookAt()))
                LookAtSettling(now);
            if (probe_ && now >= probeUntil_)
                EndProbe(); // no report of its rename: events are not relied on
            const auto nowMs = static_cast<std::int64_t>(now);
            const bool surveyDue = nowMs >= pacer_.NextSurveyMs();
            if (surveyDue || now >= NextLayoutRead(now)) {
                lastLayoutRead_ = now;
                if (settler_.Sample(nowMs, ReadMonitorLayout()))
                    ApplyAll();
            }
            if (surveyDue)
                SurveyAndPlace();
            // Each turn's placements are one run for undoing.
            KeepForUndo(undo_);
        } catch (const std::exception&) {
            // One failed survey or run is no reason to stop watching: the next tick tries again.
        }
    }
}

WatchWorker::WatchWorker(const Options& options) : options_(options) {}

WatchWorker::~WatchWorker() {
    Stop(2000);
    if (thread_)
        CloseHandle(thread_);
    if (ready_)
        CloseHandle(ready_);
    if (holdsForgotten_)
        CloseHandle(holdsForgotten_);
}

DWORD WINAPI WatchWorker::ThreadMain(void* self) noexcept {
    auto& worker = *static_cast<WatchWorker*>(self);
    // The thread's message queue exists before anyone is told it is ready to take requests.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(worker.ready_);
    try {
        WatchLoop loop(worker);
        loop.Run();
    } catch (...) {
        return 1;
    }
    return 0;
}

bool WatchWorker::Start() {
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    holdsForgotten_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!ready_ || !holdsForgotten_)
        return false;
    thread_ = CreateThread(nullptr, 0, &WatchWorker::ThreadMain, this, 0, &threadId_);
    if (!thread_)
        return false;
    WaitForSingleObject(ready_, INFINITE);
    return true;
}

void WatchWorker::Post(UINT message) {
    if (threadId_)
        PostThreadMessageW(threadId_, message, 0, 0);
}

void WatchWorker::ApplyNow() {
    Post(kApplyNow);
}

void WatchWorker::ForgetHolds(DWORD timeoutMs) {
    if (!threadId_ || !holdsForgotten_)
        return;
    ResetEvent(holdsForgotten_);
    Post(kForgetHolds);
    WaitForSingleObject(holdsForgotten_, timeoutMs);
}

void WatchWorker::LayoutHint() {
    Post(kLayoutHint);
}

void WatchWorker::UndoLast() {
    Post(kUndoLast);
}

bool WatchWorker::Stop(DWORD timeoutMs) {
    if (!thread_)
        return true;
    Post(kQuit);
    return WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0;
}

} // namespace kf
