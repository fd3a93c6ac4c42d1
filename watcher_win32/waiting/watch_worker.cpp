#include "watcher_win32/waiting/watch_worker.h"

#include "apply/stored_run.h"
#include "core/error.h"
#include "core/text.h"
#include "desktop_memory/memory_setting.h"
#include "platform/handles.h"
#include "platform/system/file_names.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/locale.h"
#include "platform/system/monitors.h"
#include "platform/system/registry.h"
#include "platform/system/undo_store.h"
#include "platform/system/window_answer.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_undo.h"
#include "platform/wide.h"
#include "rules/row_target.h"
#include "settings/stored_rules.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/between_windows.h"
#include "watcher_decisions/cloaked_windows.h"
#include "watcher_decisions/layout_settler.h"
#include "watcher_decisions/placement_tracker.h"
#include "watcher_decisions/restore_maximize.h"
#include "watcher_decisions/survey_pacer.h"
#include "watcher_decisions/window_events.h"
#include "watcher_decisions/window_kind.h"
#include "watcher_decisions/window_look.h"
#include "watcher_win32/acting/lost_windows_run.h"
#include "watcher_win32/acting/quiet_calls.h"
#include "watcher_win32/acting/visible_run.h"
#include "watcher_win32/acting/window_placer.h"
#include "watcher_win32/reading/monitor_layout.h"
#include "watcher_win32/reading/window_reader.h"
#include "watcher_win32/remembering/memory_keeper.h"

#include <algorithm>
#include <optional>
#include <string>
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
constexpr UINT kRescue = WM_APP + 6;
constexpr UINT kPutBackNow = WM_APP + 7;

// How often the monitor layout is read while a change of it settles.
constexpr ULONGLONG kSettlingSampleMs = 250;
// How long the probe at start waits for its own rename to be reported.
constexpr ULONGLONG kProbeWaitMs = 2000;
// A window reported created but not yet visible is looked at again this often for a while: most
// programs show their window right after creating it.
constexpr ULONGLONG kNewWindowRecheckMs = 30;
constexpr ULONGLONG kNewWindowWatchMs = 1500;
// A window marked to be maximized once restored, reported restoring, is looked at this often for
// this long, until it stands restored.
constexpr ULONGLONG kRestoreLookEveryMs = 30;
constexpr ULONGLONG kRestoreLookMs = 1000;

WindowHandle AsHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

} // namespace

// Everything that lives on the worker thread: the waiting (requests, window events, the
// survey's pace, the monitors' layout while it settles); the reading and the acting are the
// WindowReader's and the WindowPlacer's.
class WatchLoop {
public:
    explicit WatchLoop(WatchWorker::Shared& worker)
        : worker_(worker), settler_(monitorReader_.Read(true)) {
        // A placed window seen hidden: asked once, with the bounded round trip, whether its
        // program answers (a hung program's window is hidden by the system, not by it).
        tracker_.SetHungCheck([](WindowHandle window) {
            return AskForAnswer(reinterpret_cast<HWND>(window)) == Answer::None;
        });
    }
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
    void TakeMessages();
    bool QuitAsked();
    void Turn();
    void ApplyAll();
    void RescueLost();
    BetweenWindows BetweenWindowsOfRun(const std::unordered_set<HWND>& inRun);
    void SurveyAndPlace();
    void HandleEvents(const std::unordered_set<HWND>* later = nullptr);
    void CheckNewWindows(ULONGLONG now);
    void NotShownYet(WindowHandle window);
    void LookAtCloaked(ULONGLONG now);
    void PlaceDue(const PlacementDue& due);
    std::vector<SurveyedWindow> Survey(bool listAll = true, LookDepth depth = LookDepth::Full);
    void SampleLayout(std::int64_t nowMs);
    void MaximizeRestored();
    SurveyedWindow Look(HWND window) { return reader_.Look(window, LookDepth::Full, ruleTargets_); }

    static WatchLoop* current_;

    WatchWorker::Shared& worker_;
    PlacementTracker tracker_{SameFileName};
    CloakedWindows cloaked_; // found cloaked: placed once shown
    MonitorLayoutReader monitorReader_; // before settler_, which starts from its first read
    LayoutSettler settler_;
    bool visibleFrame_ = false; // numbers are the visible frame, read with the rules
    SurveyPacer pacer_{static_cast<std::int64_t>(GetTickCount64())};
    WindowReader reader_;
    std::uint64_t lastFingerprint_ = 0;
    ULONGLONG lastLayoutRead_ = 0;
    // A hidden window of our own, renamed once at start: its rename reported means the system
    // delivers window events.
    HWND probe_ = nullptr;
    HWINEVENTHOOK probeHook_ = nullptr;
    ULONGLONG probeUntil_ = 0;
    std::vector<Rule> rows_;                 // the stored rows parsed once, with their numbers
    std::vector<std::u16string> ruleTitles_; // per row: its title when it can run, else empty
    std::vector<RowTarget> ruleTargets_;     // the runnable ones, parsed
    std::vector<HWINEVENTHOOK> hooks_;
    std::vector<std::pair<DWORD, HWND>> events_;
    std::vector<std::pair<HWND, ULONGLONG>> newWindows_; // created, not yet visible; until when
    UniqueKey storeKey_;
    HANDLE storeChanged_ = nullptr;
    // Requests taken in, carried out by the turn (a run under way takes them in too).
    bool quit_ = false;
    bool applyRequested_ = false;
    bool undoRequested_ = false;
    bool rescueRequested_ = false;
    bool putBackRequested_ = false;
    // The windows changed in the current turn of the loop, taken down for undoing the turn.
    Win32WindowSnapshots snapshots_;
    UndoRecorder undo_{snapshots_};
    // Windows a run was to maximize but found minimized: maximized once restored.
    MaximizeOnRestore restoreMaximized_;
    // Per row, its title and whether it maximizes: a change forgets the marks.
    std::vector<std::pair<std::u16string, bool>> maximizingRows_;
    // A marked window reported restoring: looked at often until then, since the event comes as
    // it is about to be restored.
    ULONGLONG restoreLookUntil_ = 0;
    WindowPlacer placer_{undo_, restoreMaximized_};
    // Every window's place for each display arrangement (on or off by its setting).
    MemoryKeeper memory_{static_cast<std::int64_t>(GetTickCount64()),
                         [this](const std::u16string& problem) {
                             if (worker_.options.tellMemoryProblem)
                                 worker_.options.tellMemoryProblem(problem);
                         }};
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
    // Created, destroyed, shown and hidden, renamed, uncloaked and brought to the front, but not
    // the location changes, which come by the hundred while anything moves. A main window shown
    // long after its creation, without coming to the front, is told only by its show event (the
    // survey is a safety net every few seconds where events arrive). The caret and the mouse
    // pointer are shown and hidden with every keystroke too: those are no window objects and
    // are dropped at once (OnWinEvent). Where no show event comes (Wine), a window created
    // hidden is looked at again for a while instead, as most programs show theirs at once.
    for (const auto& [first, last] :
         {std::pair<DWORD, DWORD>{EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE},
          {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE},
          {EVENT_OBJECT_UNCLOAKED, EVENT_OBJECT_UNCLOAKED},
          {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
          // The person moving or sizing a window: ends a placement's settling period.
          {EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND},
          // A window restored from minimized: one the rules maximize is maximized now.
          {EVENT_SYSTEM_MINIMIZEEND, EVENT_SYSTEM_MINIMIZEEND}}) {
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
    visibleFrame_ = ReadNumbersAreVisibleFrame();
    memory_.Configure(ReadNewStoreSetting(kKeepEveryPlaceValue), visibleFrame_);
    try {
        RegistryValueReader store;
        RowsForArrangement rows = worker_.options.withRememberedPlaces(
            ReadStoredRows(store, UserDecimalSeparator(), EqualsIgnoringCaseInLocale), markPresent);
        rows_ = PrepareRows(rows.rows, rows.numbers);
    } catch (const std::exception&) {
        // Unreadable as a whole: no rules until the store changes again.
        rows_.clear();
    }
    // Rows changed since the windows were marked may no longer maximize them: the next run that
    // meets them minimized marks them again.
    std::vector<std::pair<std::u16string, bool>> maximizing;
    for (const Rule& row : rows_)
        maximizing.emplace_back(row.texts.title, row.Runs() && row.maximize);
    if (maximizing != maximizingRows_)
        restoreMaximized_.Clear();
    maximizingRows_ = std::move(maximizing);
    ruleTitles_.clear();
    ruleTargets_.clear();
    WPARAM runnable = 0;
    for (const Rule& row : rows_) {
        const bool runs = row.Runs();
        ruleTitles_.push_back(runs ? row.texts.title : std::u16string());
        if (runs) {
            ruleTargets_.push_back(row.target);
            ++runnable;
        }
    }
    if (worker_.options.owner)
        PostMessageW(worker_.options.owner, worker_.options.ruleCountMessage, runnable, 0);
}

std::vector<SurveyedWindow> WatchLoop::Survey(bool listAll, LookDepth depth) {
    const auto now = static_cast<std::int64_t>(GetTickCount64());
    const bool listing = listAll || pacer_.MustListWindows(now);
    std::vector<SurveyedWindow> windows = reader_.Survey(listing, depth, ruleTargets_);
    if (listing)
        pacer_.Listed(now);
    return windows;
}

// A cloaked window is not placed for this appearance: it is placed once it is really shown. So
// is one whose program does not answer yet: placed once it answers (see WindowPlacer::Place).
void WatchLoop::PlaceDue(const PlacementDue& due) {
    if (placer_.Place(due, rows_, visibleFrame_) == WindowTreatment::WaitUntilShown)
        NotShownYet(due.handle);
}

// Still known to the tracker, so that no survey judges it again: it is looked at again when
// reported uncloaked or at the pace of CloakedWindows.
void WatchLoop::NotShownYet(WindowHandle window) {
    cloaked_.Add(window, static_cast<std::int64_t>(GetTickCount64()), pacer_.EventsTrusted());
}

void WatchLoop::LookAtCloaked(ULONGLONG now) {
    for (const WindowHandle handle : cloaked_.TakeDue(static_cast<std::int64_t>(now))) {
        HWND window = reinterpret_cast<HWND>(handle);
        if (quit_ || !IsWindow(window))
            continue;
        tracker_.Forget(handle); // judged afresh, as a window newly shown
        if (auto due = tracker_.Observe(Look(window), ruleTitles_))
            PlaceDue(*due);
    }
}

// Between two windows of the run, the windows that have opened since its survey are placed and
// requests are taken in: none waits for the run's end. The reports of windows the run has listed
// wait for it.
BetweenWindows WatchLoop::BetweenWindowsOfRun(const std::unordered_set<HWND>& inRun) {
    if (QuitAsked())
        return BetweenWindows::Stop;
    try {
        if (!events_.empty())
            HandleEvents(&inRun);
        if (!newWindows_.empty())
            CheckNewWindows(GetTickCount64());
        // Where no event reports a new window, the survey finds it, at its own pace.
        if (!quit_ && static_cast<std::int64_t>(GetTickCount64()) >= pacer_.NextSurveyMs())
            SurveyAndPlace();
    } catch (const std::exception&) {
        // A survey that failed in between is tried again at its pace; it must not end the run,
        // whose remaining windows would be left unplaced until the next one.
    }
    return quit_ ? BetweenWindows::Stop : BetweenWindows::GoOn;
}

// The run of /apply /quiet, over the visible main windows. Windows already where their rules
// want them are left untouched, so a run that finds everything in place changes nothing.
void WatchLoop::ApplyAll() {
    ReadRules(true);
    settler_.Applied(monitorReader_.Read(true));
    const std::vector<SurveyedWindow> survey = Survey();
    // Counted as placed before the run, so that the windows placed while it runs (opened since
    // its survey) stay known after it.
    tracker_.MarkPlaced(survey, ruleTitles_, static_cast<std::int64_t>(GetTickCount64()));
    std::unordered_set<HWND> inRun;
    for (const SurveyedWindow& window : survey)
        inRun.insert(reinterpret_cast<HWND>(window.handle));
    VisibleRun run;
    try {
        QuietRecordedOps calls(undo_, &restoreMaximized_);
        BreakableRunOps breakable(calls.Calls(), [&] { return BetweenWindowsOfRun(inRun); });
        run = RunOverVisibleMainWindows(rows_, survey, breakable, EnumerateMonitorAreas(),
                                        visibleFrame_, RunKind::Place);
    } catch (const std::exception&) {
        // A window list that could not be made: the next run tries again.
    }

    for (WindowHandle window : run.notShownYet)
        NotShownYet(window);
}

// The lost windows brought back, as `/rescue` does it: a run of its own for undoing, kept apart
// from the placements of the turn before it.
void WatchLoop::RescueLost() {
    KeepForUndo(undo_);
    std::u16string summary;
    bool allBack = false;
    try {
        const RescueResult result = RescueLostWindows(Survey(), undo_, EnumerateMonitorAreas(),
                                                      visibleFrame_, {}, &restoreMaximized_);
        summary = result.lines.back();
        allBack = result.ExitCode() == 0;
    } catch (const std::exception&) {
        summary = u"The windows could not be listed: try again.";
    }
    KeepForUndo(undo_);
    if (worker_.options.rescued)
        worker_.options.rescued(summary, allBack);
}

void WatchLoop::SurveyAndPlace() {
    const auto start = static_cast<std::int64_t>(GetTickCount64());
    bool changed = true; // a survey that failed is tried again soon
    std::vector<SurveyedWindow> survey;
    try {
        survey = Survey(false, LookDepth::TitleFirst);
        const std::uint64_t fingerprint = SurveyFingerprint(survey);
        changed = fingerprint != lastFingerprint_;
        lastFingerprint_ = fingerprint;
        for (const PlacementDue& due : tracker_.Survey(survey, ruleTitles_, start)) {
            if (QuitAsked())
                break; // the windows not placed yet are due again at the next start
            PlaceDue(due);
        }
    } catch (...) {
        pacer_.Surveyed(start, static_cast<std::int64_t>(GetTickCount64()), true);
        throw;
    }
    pacer_.Surveyed(start, static_cast<std::int64_t>(GetTickCount64()), changed);
    // Where no event tells of a restore (Wine), the survey finds the window restored.
    MaximizeRestored();
    // Every few seconds, with the memory on, where the windows the survey found stand: after
    // the survey's own time is taken, which paces the titles (a renamed window found in time)
    // and is no longer for this.
    if (memory_.LookDue(start))
        memory_.Looked(start, reader_.Standings(survey), survey);
}

// The monitors as read now. The memory keeps no place from the first sign of a change until the
// monitors have settled.
void WatchLoop::SampleLayout(std::int64_t nowMs) {
    const bool wasPending = settler_.ApplyPending();
    // While a change settles (a hint included) the identities are read afresh.
    const bool apply = settler_.Sample(nowMs, monitorReader_.Read(wasPending));
    if (!wasPending && settler_.ApplyPending())
        memory_.MonitorsChanging(nowMs);
    else if (wasPending && !settler_.ApplyPending())
        memory_.MonitorsSettled(nowMs);
    if (apply) {
        // The rows first, then every other window where it stood the last time these monitors
        // were present: one turn, so one entry of the undo record.
        ApplyAll();
        memory_.PutBack(ruleTargets_, undo_, restoreMaximized_);
    }
}

// The marked windows restored since they were marked are maximized where they now stand (the
// rule's place, given them to restore to), as quietly as the runs maximize: no focus taken, the
// z-order put back. The maximize completes the run that marked the window, so it is not taken
// down for undoing on its own: undoing that run puts the window back as it was then.
void WatchLoop::MaximizeRestored() {
    if (restoreMaximized_.Empty()) {
        restoreLookUntil_ = 0;
        return;
    }
    const std::vector<WindowHandle> restored =
        restoreMaximized_.TakeRestored([](WindowHandle handle) {
            HWND window = reinterpret_cast<HWND>(handle);
            RestoreLook look;
            look.exists = IsWindow(window) != FALSE;
            look.visible = look.exists && IsWindowVisible(window);
            look.minimized = look.exists && IsIconic(window);
            look.maximized = look.exists && IsZoomed(window);
            return look;
        });
    if (restored.empty())
        return;
    Win32WindowOps quiet(Activation::Quiet);
    for (const WindowHandle window : restored) {
        if (quit_)
            break;
        // Its place first, where it stands: the maximize is then waited for on that monitor, as
        // a run's is.
        RECT rect{};
        if (!GetWindowRect(reinterpret_cast<HWND>(window), &rect))
            continue;
        quiet.Place(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        quiet.Show(window, kShowMaximized);
        quiet.BringToForeground(window); // quiet: only waits for it to take the maximize in
    }
}

void WatchLoop::CheckNewWindows(ULONGLONG now) {
    std::vector<std::pair<HWND, ULONGLONG>> waiting;
    for (const auto& [window, until] : newWindows_) {
        if (quit_ || !IsWindow(window))
            continue;
        const SurveyedWindow looked = Look(window);
        if (looked.visible) {
            if (auto due = tracker_.Observe(looked, ruleTitles_, static_cast<std::int64_t>(now)))
                PlaceDue(*due);
        } else if (now < until) {
            waiting.emplace_back(window, until);
        }
    }
    newWindows_ = std::move(waiting);
}

namespace {

std::optional<WindowEventKind> KindOf(DWORD event) {
    switch (event) {
    case EVENT_OBJECT_CREATE:
        return WindowEventKind::Created;
    case EVENT_OBJECT_DESTROY:
        return WindowEventKind::Destroyed;
    case EVENT_OBJECT_SHOW:
        return WindowEventKind::Shown;
    case EVENT_OBJECT_HIDE:
        return WindowEventKind::Hidden;
    case EVENT_OBJECT_NAMECHANGE:
        return WindowEventKind::Renamed;
    case EVENT_OBJECT_UNCLOAKED:
        return WindowEventKind::Uncloaked;
    case EVENT_SYSTEM_FOREGROUND:
        return WindowEventKind::Foreground;
    case EVENT_SYSTEM_MOVESIZESTART:
        return WindowEventKind::MoveSizeStarted;
    case EVENT_SYSTEM_MOVESIZEEND:
        return WindowEventKind::MoveSizeEnded;
    default:
        return std::nullopt;
    }
}

} // namespace

// `later`: windows whose reports wait (a full run has them in hand), but for their end.
void WatchLoop::HandleEvents(const std::unordered_set<HWND>* later) {
    std::vector<std::pair<DWORD, HWND>> events;
    events.swap(events_);
    std::vector<std::pair<DWORD, HWND>> waiting;
    const ULONGLONG now = GetTickCount64();
    const auto nowMs = static_cast<std::int64_t>(now);
    std::vector<WindowEvent> batch;
    batch.reserve(events.size());
    // Windows uncloaked or brought to the front in this batch: a cloaked one is shown now.
    std::unordered_set<WindowHandle> revealed;
    for (const auto& [event, window] : events) {
        if (event == EVENT_SYSTEM_MINIMIZEEND) {
            if (restoreMaximized_.Contains(AsHandle(window)))
                restoreLookUntil_ = now + kRestoreLookMs;
            continue;
        }
        if (later && event != EVENT_OBJECT_DESTROY && later->count(window) != 0) {
            waiting.emplace_back(event, window);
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
        const std::optional<WindowEventKind> kind = KindOf(event);
        if (!kind)
            continue;
        // Gone already when destroyed, so it cannot be asked whether it was a top-level window.
        if (*kind != WindowEventKind::Destroyed &&
            GetAncestor(window, GA_PARENT) != GetDesktopWindow())
            continue; // not a top-level window
        if (*kind == WindowEventKind::Renamed || *kind == WindowEventKind::Shown)
            pacer_.EventsArrive();
        else if (*kind == WindowEventKind::Created) {
            pacer_.CreationReported();
            pacer_.Changed(nowMs);
            reader_.Created(window);
        }
        if (*kind == WindowEventKind::Uncloaked || *kind == WindowEventKind::Foreground)
            revealed.insert(AsHandle(window));
        batch.push_back({*kind, AsHandle(window)});
    }
    const std::vector<EventStep> steps = PlanEvents(batch);
    for (const EventStep& step : steps) {
        if (quit_)
            break; // what is left is judged afresh at the next start
        HWND window = reinterpret_cast<HWND>(step.window);
        switch (step.action) {
        case EventAction::None:
            break;
        case EventAction::Forget:
            tracker_.Forget(step.window);
            cloaked_.Forget(step.window);
            placer_.Held().Forget(step.window);
            restoreMaximized_.Forget(step.window);
            reader_.Destroyed(window);
            break;
        case EventAction::Persons:
            // Where the person puts it, it stays; not placed if the watcher had not yet.
            placer_.Held().MovedByPerson(step.window);
            tracker_.TakenByPerson(Look(window), ruleTitles_, nowMs);
            break;
        case EventAction::Look: {
            if (revealed.count(step.window) != 0 && cloaked_.Contains(step.window)) {
                cloaked_.Forget(step.window);
                tracker_.Forget(step.window); // shown now: judged afresh
            }
            const SurveyedWindow looked = Look(window);
            if (step.created && !looked.visible) {
                // No event may report it shown: it is looked at again for a while, unless it is
                // one of those never placed (every GUI thread makes a hidden input-method
                // window).
                if (!reader_.Ignored(window))
                    newWindows_.emplace_back(window, now + kNewWindowWatchMs);
                continue;
            }
            if (auto due = tracker_.Observe(looked, ruleTitles_, nowMs))
                PlaceDue(*due);
            break;
        }
        }
    }
    // Reported while these were handled, after those that wait.
    waiting.insert(waiting.end(), events_.begin(), events_.end());
    events_ = std::move(waiting);
}

// The requests posted to the thread become flags for the turn; forgetting the holds is done at
// once (another process waits for it), and the window events are dispatched to their hooks.
void WatchLoop::TakeMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.hwnd == nullptr && message.message == kQuit) {
            quit_ = true;
        } else if (message.hwnd == nullptr && message.message == kApplyNow) {
            applyRequested_ = true;
        } else if (message.hwnd == nullptr && message.message == kUndoLast) {
            undoRequested_ = true;
        } else if (message.hwnd == nullptr && message.message == kRescue) {
            rescueRequested_ = true;
        } else if (message.hwnd == nullptr && message.message == kForgetHolds) {
            placer_.Held().Clear();
            SetEvent(worker_.holdsForgotten);
        } else if (message.hwnd == nullptr && message.message == kLayoutHint) {
            settler_.Hint(static_cast<std::int64_t>(GetTickCount64()));
            memory_.MonitorsChanging(static_cast<std::int64_t>(GetTickCount64()));
        } else if (message.hwnd == nullptr && message.message == kPutBackNow) {
            putBackRequested_ = true;
        } else {
            DispatchMessageW(&message); // the window events arrive this way
        }
    }
}

// Asked between windows of a turn that places many.
bool WatchLoop::QuitAsked() {
    TakeMessages();
    return quit_;
}

// One turn of the loop: the requests taken in, the events, the windows held, the survey.
void WatchLoop::Turn() {
    if (quit_)
        return;
    if (undoRequested_) {
        undoRequested_ = false;
        KeepForUndo(undo_);
        // Windows put back are not held at the places just undone.
        placer_.Held().Clear();
        worker_.options.undoLast();
    }
    if (applyRequested_) {
        applyRequested_ = false;
        ApplyAll();
    }
    if (rescueRequested_ && !quit_) {
        rescueRequested_ = false;
        RescueLost();
    }
    if (putBackRequested_ && !quit_) {
        putBackRequested_ = false;
        memory_.PutBack(ruleTargets_, undo_, restoreMaximized_);
    }
    if (!quit_ && !events_.empty())
        HandleEvents();
    ULONGLONG now = GetTickCount64();
    if (!quit_ && restoreLookUntil_ != 0) {
        if (now >= restoreLookUntil_)
            restoreLookUntil_ = 0;
        MaximizeRestored();
    }
    if (!quit_ && !newWindows_.empty())
        CheckNewWindows(now);
    if (!quit_ && !cloaked_.Empty() && static_cast<std::int64_t>(now) >= cloaked_.NextMs())
        LookAtCloaked(now);
    if (!quit_ && !placer_.Held().Empty() &&
        now >= static_cast<ULONGLONG>(placer_.Held().NextLookAt()))
        placer_.LookAtHeld(static_cast<std::int64_t>(now), rows_, visibleFrame_);
    if (probe_ && now >= probeUntil_)
        EndProbe(); // no report of its rename: events are not relied on
    if (quit_)
        return;
    now = GetTickCount64();
    const auto nowMs = static_cast<std::int64_t>(now);
    const bool surveyDue = nowMs >= pacer_.NextSurveyMs() ||
                           (pacer_.EventsTrusted() && memory_.LookDue(nowMs));
    if (surveyDue || now >= NextLayoutRead(now)) {
        lastLayoutRead_ = now;
        SampleLayout(nowMs);
    }
    if (surveyDue && !quit_)
        SurveyAndPlace();
}

void WatchLoop::Run() {
    WatchStore();
    if (worker_.options.useEvents)
        InstallHooks();
    ApplyAll();
    KeepForUndo(undo_);

    while (!quit_) {
        ULONGLONG now = GetTickCount64();
        // Idle, the thread wakes for the survey alone; the monitor layout is read with each
        // survey too (where no message tells of a change, that is the only way to notice it),
        // and as often as the settler asks while a change settles.
        ULONGLONG wakeAt = static_cast<ULONGLONG>(pacer_.NextSurveyMs());
        wakeAt = std::min(wakeAt, NextLayoutRead(now));
        // Where the survey is only a safety net (the events arrive), the memory's look at the
        // places comes sooner than it; otherwise it comes with the survey after it is due (the
        // survey runs at least every 850 ms there), so that it costs no wake-up of its own.
        if (memory_.On() && pacer_.EventsTrusted())
            wakeAt = std::min(wakeAt, static_cast<ULONGLONG>(memory_.NextLookMs()));
        if (!newWindows_.empty())
            wakeAt = std::min(wakeAt, now + kNewWindowRecheckMs);
        if (!cloaked_.Empty())
            wakeAt = std::min(wakeAt, static_cast<ULONGLONG>(cloaked_.NextMs()));
        // Only while a window settles: an idle watcher wakes no more often for it.
        if (!placer_.Held().Empty())
            wakeAt = std::min(wakeAt, static_cast<ULONGLONG>(placer_.Held().NextLookAt()));
        if (probe_)
            wakeAt = std::min(wakeAt, probeUntil_);
        if (restoreLookUntil_ != 0)
            wakeAt = std::min(wakeAt, now + kRestoreLookEveryMs);
        DWORD timeout = wakeAt > now ? static_cast<DWORD>(wakeAt - now) : 0;
        // Requests and events taken in while the last turn placed windows are not in the queue
        // any more to wake the thread.
        if (applyRequested_ || undoRequested_ || rescueRequested_ || putBackRequested_ ||
            !events_.empty())
            timeout = 0;
        HANDLE waits[] = {storeChanged_};
        const DWORD count = storeChanged_ ? 1 : 0;
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(count, waits, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        worker_.wakeups.fetch_add(1, std::memory_order_relaxed);
        try {
            if (count != 0 && woke == WAIT_OBJECT_0) {
                WatchStore();
                ReadRules();
            }
            TakeMessages();
            Turn();
        } catch (const std::exception&) {
            // One failed survey or run is no reason to stop watching: the next tick tries again.
        }
        // Each turn's placements are one run for undoing; so are those of a turn cut short by
        // the end.
        KeepForUndo(undo_);
    }
}

WatchWorker::Shared::~Shared() {
    if (ready)
        CloseHandle(ready);
    if (holdsForgotten)
        CloseHandle(holdsForgotten);
}

WatchWorker::WatchWorker(const Options& options) : shared_(std::make_shared<Shared>(options)) {}

// A thread that did not end in time goes on using its share, which it frees as it ends; only the
// worker's own share is let go here.
WatchWorker::~WatchWorker() {
    Stop(2000);
    if (thread_)
        CloseHandle(thread_);
}

DWORD WINAPI WatchWorker::ThreadMain(void* parameter) noexcept {
    const std::unique_ptr<std::shared_ptr<Shared>> owned(
        static_cast<std::shared_ptr<Shared>*>(parameter));
    const std::shared_ptr<Shared> shared = *owned;
    // The thread's message queue exists before anyone is told it is ready to take requests.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    SetEvent(shared->ready);
    try {
        WatchLoop loop(*shared);
        loop.Run();
    } catch (...) {
        return 1;
    }
    return 0;
}

bool WatchWorker::Start() {
    shared_->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    shared_->holdsForgotten = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!shared_->ready || !shared_->holdsForgotten)
        return false;
    auto share = std::make_unique<std::shared_ptr<Shared>>(shared_);
    thread_ = CreateThread(nullptr, 0, &WatchWorker::ThreadMain, share.get(), 0, &threadId_);
    if (!thread_)
        return false;
    static_cast<void>(share.release()); // the thread's now
    WaitForSingleObject(shared_->ready, INFINITE);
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
    if (!threadId_ || !shared_->holdsForgotten)
        return;
    ResetEvent(shared_->holdsForgotten);
    Post(kForgetHolds);
    WaitForSingleObject(shared_->holdsForgotten, timeoutMs);
}

void WatchWorker::LayoutHint() {
    Post(kLayoutHint);
}

void WatchWorker::UndoLast() {
    Post(kUndoLast);
}

void WatchWorker::RescueNow() {
    Post(kRescue);
}

void WatchWorker::PutBackNow() {
    Post(kPutBackNow);
}

bool WatchWorker::Stop(DWORD timeoutMs) {
    if (!thread_)
        return true;
    Post(kQuit);
    return WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0;
}

} // namespace kf
