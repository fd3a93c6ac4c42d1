// `/watch` and `/autostart`: the watcher in the notification area.
//
// The thread that starts here owns a hidden window (class KestrafoldWatcher), the icon and its
// menu, and nothing else: every survey and placement runs on the worker thread (WatchWorker), so
// the menu opens at once whatever the worker is doing. Nothing is ever written to the rule store;
// the menu's "Numbers are the visible frame" and "Keep every window's place" write those settings
// beside it, and the memory of every window's place is kept in a key of its own.

#include "app/about/about_box.h"
#include "app/layouts_menu.h"
#include "app/modes.h"
#include "app/remembered_places.h"
#include "app/undo_last_run.h"
#include "apply/stored_run.h"
#include "core/error.h"
#include "desktop_memory/memory_setting.h"
#include "platform/handles.h"
#include "platform/system/console_output.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/run_key.h"
#include "platform/system/session_notice.h"
#include "platform/system/single_instance.h"
#include "platform/system/start_program.h"
#include "platform/system/tray_icon.h"
#include "platform/system/undo_store.h"
#include "platform/ui/window_binding.h"
#include "platform/wide.h"
#include "undo/undo_report.h"
#include "watcher_decisions/icon_presence.h"
#include "watcher_decisions/ignore_rules.h"
#include "watcher_win32/waiting/watch_worker.h"

#include <windows.h>

#include <wtsapi32.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kf {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kRuleCountMessage = WM_APP + 2;
constexpr UINT kUndoReportMessage = WM_APP + 3;
constexpr UINT kRescueReportMessage = WM_APP + 4;
constexpr UINT kMemoryProblemMessage = WM_APP + 5;
constexpr UINT kLayoutRestoredMessage = WM_APP + 6;
// While the notification area cannot take the icon (at sign-in, before the taskbar is up), it
// is tried again this often.
constexpr UINT_PTR kIconRetryTimer = 1;
constexpr UINT kIconRetryMs = 2000;
// Early in a session the session service may not take the registration yet: tried again.
constexpr UINT_PTR kSessionRetryTimer = 2;
constexpr UINT kSessionRetryMs = 5000;

enum MenuCommand : UINT {
    kMenuApplyNow = 1,
    kMenuOpenRuleWindow,
    kMenuStartWithWindows,
    kMenuExit,
    kMenuUndo,
    kMenuPlacesStatus,
    kMenuRememberPlaces,
    kMenuForgetPlaces,
    kMenuVisibleFrame,
    kMenuRescue,
    kMenuAbout,
    kMenuPutBackNow,
    kMenuKeepEveryPlace,
};

// The menu's line on the window places of the display arrangement present.
std::u16string PlacesStatus(std::optional<std::size_t> rows) {
    if (!rows)
        return u"No window places remembered for this display arrangement";
    const std::string count = std::to_string(*rows);
    return u"Window places remembered for this display arrangement: " +
           std::u16string(count.begin(), count.end()) + (*rows == 1 ? u" row" : u" rows");
}

// Remember or forget from the menu: only a failure is worth a message; the menu shows the rest.
void RunPlacesCommand(HWND owner, std::vector<std::u16string> (*command)(int&)) {
    int exitCode = 0;
    std::u16string last;
    try {
        const std::vector<std::u16string> lines = command(exitCode);
        if (!lines.empty())
            last = lines.back();
    } catch (const Error& error) {
        exitCode = 1;
        last = error.message();
    }
    if (exitCode != 0)
        MessageBoxW(owner, AsWide(last), L"Kestrafold", MB_OK | MB_ICONSTOP);
}

std::u16string Tooltip(WPARAM ruleCount) {
    return RuleCountTooltip(static_cast<std::size_t>(ruleCount));
}

// The number of times the worker has woken up, for the benchmark of the idle cost: a message
// sent to the hidden window answers it.
UINT WakeupCountMessage() {
    static const UINT message = RegisterWindowMessageW(L"Kestrafold.WatcherWakeups");
    return message;
}

// KF_WATCH_NO_EVENTS=1 leaves the window events out, so that the benchmark can measure the
// survey alone, as it works where the system sends no events.
bool UseWindowEvents() {
    wchar_t value[8] = {};
    return GetEnvironmentVariableW(L"KF_WATCH_NO_EVENTS", value, 8) == 0 || value[0] != L'1';
}

// "Undo last placement", naming the windows it would put back; greyed when there are none.
void AppendUndoItem(HMENU menu) {
    UndoRecord record;
    try {
        record = DecodeUndoRecord(ReadUndoText());
    } catch (const std::exception&) {
        // No record, or none that can be used: nothing to undo from here.
    }
    const std::u16string text = UndoMenuText(record);
    AppendMenuW(menu, MF_STRING | (record.entries.empty() ? MF_GRAYED : MF_ENABLED), kMenuUndo,
                AsWide(text));
}

// What the menu's undo could not put back, handed from the worker to the icon's window. The
// message that says it is there carries nothing: any program may post a message to the window.
class UndoReport {
public:
    void Put(std::u16string summary) {
        AcquireSRWLockExclusive(&lock_);
        summary_ = std::move(summary);
        ReleaseSRWLockExclusive(&lock_);
    }
    std::optional<std::u16string> Take() {
        AcquireSRWLockExclusive(&lock_);
        std::optional<std::u16string> taken = std::exchange(summary_, std::nullopt);
        ReleaseSRWLockExclusive(&lock_);
        return taken;
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::optional<std::u16string> summary_;
};

// The layouts restored from the menu on the worker's thread, with how each went, until the
// icon's thread tells the person.
class RestoredLayouts {
public:
    struct Done {
        std::u16string name;
        LayoutCommandResult result;
    };
    void Put(Done done) {
        const ExclusiveLock held(lock_);
        done_.push_back(std::move(done));
    }
    std::vector<Done> Take() {
        std::vector<Done> taken;
        const ExclusiveLock held(lock_);
        taken.swap(done_);
        return taken;
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<Done> done_;
};

class Watcher {
public:
    bool Create();
    void Run();
    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowMenu();
    void ShowIcon(bool shown);
    void End();

    HWND window_ = nullptr;
    TrayIcon icon_;
    SessionNotice session_;
    std::unique_ptr<WatchWorker> worker_;
    // Shared with the worker, which may outlive this window when it does not end in time.
    std::shared_ptr<UndoReport> undoReport_ = std::make_shared<UndoReport>();
    // What "Bring lost windows back" did, said in the icon's balloon.
    std::shared_ptr<UndoReport> rescueReport_ = std::make_shared<UndoReport>();
    // What the memory of the windows' places has to say (a damaged store), for the balloon.
    std::shared_ptr<UndoReport> memoryReport_ = std::make_shared<UndoReport>();
    LayoutsMenu layouts_;
    std::shared_ptr<RestoredLayouts> restoredLayouts_ = std::make_shared<RestoredLayouts>();
    bool ending_ = false;
};

bool Watcher::Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::u16string className(kWatcherWindowClass);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Watcher::WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = AsWide(className);
    if (!RegisterClassW(&windowClass))
        return false;
    // A hidden top-level window rather than a message-only one: it gets the broadcasts (display
    // change, end of session, TaskbarCreated) and can be found by a second copy.
    window_ = CreateWindowExW(0, AsWide(className), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              instance, this);
    if (!window_)
        return false;
    // A watcher started elevated still hears these from the person's other programs: the
    // system drops registered messages sent up to a higher integrity level unless let through.
    for (const UINT message : {TrayIcon::TaskbarCreatedMessage(), SingleInstance::HandOverMessage(),
                               UndoStartingMessage()})
        ChangeWindowMessageFilterEx(window_, message, MSGFLT_ALLOW, nullptr);
    // Unlock and remote-desktop connections may bring other monitors.
    if (!session_.Register(window_))
        SetTimer(window_, kSessionRetryTimer, kSessionRetryMs, nullptr);
    // Messages that come while the icon is added (a display or setting change) find no worker
    // yet: they are no loss, since the worker's first turn applies all rules anyway.
    ShowIcon(icon_.Add(window_, kTrayMessage, Tooltip(0)));
    WatchWorker::Options options;
    options.owner = window_;
    options.ruleCountMessage = kRuleCountMessage;
    options.useEvents = UseWindowEvents();
    options.withRememberedPlaces = [](std::vector<StoredRow> rows, bool markPresent) {
        return RowsForPresentArrangement(std::move(rows), markPresent);
    };
    // What the menu's undo could not put back is said in the icon's balloon.
    options.undoLast = [owner = window_, report = undoReport_] {
        const UndoOutcome outcome = UndoLastRun();
        if (outcome.exitCode == 0 || outcome.lines.empty())
            return;
        report->Put(outcome.lines.back());
        PostMessageW(owner, kUndoReportMessage, 0, 0);
    };
    // Said with a warning sign (and sound) only where some lost window did not come back.
    options.rescued = [owner = window_, report = rescueReport_](const std::u16string& summary,
                                                                bool allBack) {
        report->Put(summary);
        PostMessageW(owner, kRescueReportMessage, allBack ? 0 : 1, 0);
    };
    options.tellMemoryProblem = [owner = window_,
                                 report = memoryReport_](const std::u16string& text) {
        report->Put(text);
        PostMessageW(owner, kMemoryProblemMessage, 0, 0);
    };
    worker_ = std::make_unique<WatchWorker>(options);
    return worker_->Start();
}

void Watcher::Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Watcher::ShowIcon(bool shown) {
    if (shown)
        KillTimer(window_, kIconRetryTimer);
    else
        SetTimer(window_, kIconRetryTimer, kIconRetryMs, nullptr);
}

// Removes the icon and ends: the worker is given a moment to finish what it is placing.
void Watcher::End() {
    if (ending_)
        return;
    ending_ = true;
    KillTimer(window_, kIconRetryTimer);
    KillTimer(window_, kSessionRetryTimer);
    icon_.Remove();
    // The worker ends after the window it is placing, its turn's undo record written; one stuck
    // on a window that stopped answering keeps what it uses until the end of the process.
    worker_.reset();
    DestroyWindow(window_);
}

void Watcher::ShowMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kMenuApplyNow, L"&Apply rules now");
    AppendUndoItem(menu);
    AppendMenuW(menu, MF_STRING, kMenuRescue, L"Bring lost &windows back");
    AppendMenuW(menu, MF_STRING, kMenuOpenRuleWindow, L"&Open Kestrafold");
    bool autostart = false;
    try {
        autostart = AutostartNamesThisProgram();
    } catch (const std::exception&) {
    }
    AppendMenuW(menu, MF_STRING | (autostart ? MF_CHECKED : MF_UNCHECKED), kMenuStartWithWindows,
                L"&Start with Windows");
    const bool visibleFrame = ReadNumbersAreVisibleFrame();
    AppendMenuW(menu, MF_STRING | (visibleFrame ? MF_CHECKED : MF_UNCHECKED), kMenuVisibleFrame,
                L"Numbers are the &visible frame");
    std::optional<std::size_t> rememberedRows;
    try {
        rememberedRows = RememberedRowsHere();
    } catch (const std::exception&) {
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kMenuPlacesStatus,
                AsWide(PlacesStatus(rememberedRows)));
    AppendMenuW(menu, MF_STRING, kMenuRememberPlaces,
                L"&Remember window places for this display arrangement");
    AppendMenuW(menu, MF_STRING | (rememberedRows ? 0 : MF_GRAYED), kMenuForgetPlaces,
                L"&Forget window places for this display arrangement");
    // Every window's place, kept without asking for each display arrangement.
    const bool keepEveryPlace = ReadNewStoreSetting(kKeepEveryPlaceValue);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (keepEveryPlace ? MF_ENABLED : MF_GRAYED), kMenuPutBackNow,
                L"&Put every window back now");
    AppendMenuW(menu, MF_STRING | (keepEveryPlace ? MF_CHECKED : MF_UNCHECKED), kMenuKeepEveryPlace,
                L"&Keep every window's place for each display arrangement");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    layouts_.Append(menu);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuAbout, kAboutItemText);
    AppendMenuW(menu, MF_STRING, kMenuExit, L"E&xit (stop keeping windows in place)");
    SetMenuDefaultItem(menu, kMenuApplyNow, FALSE);
    const UINT command = TrackTrayMenu(window_, menu);
    DestroyMenu(menu);
    // A layout is restored where the menu's other runs are, on the worker's thread: the icon
    // keeps answering meanwhile, and says how it went once it is done.
    const auto restore = [this](const std::u16string& name) {
        worker_->RunOnThread([name, owner = window_, done = restoredLayouts_](
                                 const std::function<BetweenWindows()>& between) {
            done->Put({name, LayoutsMenu::RestoreChosen(name, between)});
            PostMessageW(owner, kLayoutRestoredMessage, 0, 0);
        });
    };
    if (layouts_.Run(command, window_, restore,
                     [this](const std::u16string& title, const std::u16string& text) {
                         if (!ending_)
                             icon_.ShowBalloon(title, text);
                     }))
        return;
    switch (command) {
    case kMenuApplyNow:
        worker_->ApplyNow();
        break;
    case kMenuRescue:
        worker_->RescueNow();
        break;
    case kMenuUndo:
        worker_->UndoLast();
        break;
    case kMenuOpenRuleWindow:
        StartThisProgram({});
        break;
    case kMenuStartWithWindows:
        try {
            SetAutostart(!autostart);
        } catch (const Error& error) {
            MessageBoxW(window_, AsWide(error.message()), L"Kestrafold", MB_OK | MB_ICONSTOP);
        }
        break;
    case kMenuVisibleFrame:
        // The worker reads it again with the rules, as the store changes.
        try {
            WriteNumbersAreVisibleFrame(!visibleFrame);
        } catch (const Error& error) {
            MessageBoxW(window_, AsWide(error.message()), L"Kestrafold", MB_OK | MB_ICONSTOP);
        }
        break;
    case kMenuRememberPlaces:
        RunPlacesCommand(window_, &RememberPlacesHere);
        break;
    case kMenuForgetPlaces:
        RunPlacesCommand(window_, &ForgetPlacesHere);
        break;
    case kMenuAbout:
        ShowAbout(window_);
        break;
    case kMenuPutBackNow:
        worker_->PutBackNow();
        break;
    case kMenuKeepEveryPlace:
        // The worker reads it again with the rules, as the store changes.
        try {
            WriteProgramSetting(kKeepEveryPlaceValue, !keepEveryPlace);
        } catch (const Error& error) {
            MessageBoxW(window_, AsWide(error.message()), L"Kestrafold", MB_OK | MB_ICONSTOP);
        }
        break;
    case kMenuExit:
        End();
        break;
    default:
        break;
    }
}

LRESULT Watcher::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SingleInstance::HandOverMessage()) {
        if (worker_)
            worker_->ApplyNow();
        return 0;
    }
    if (message == TrayIcon::TaskbarCreatedMessage()) {
        if (!ending_)
            ShowIcon(icon_.Restore());
        return 0;
    }
    if (message == UndoStartingMessage()) {
        if (worker_)
            worker_->ForgetHolds(1000);
        return 0;
    }
    if (message == WakeupCountMessage())
        return worker_ ? static_cast<LRESULT>(worker_->Wakeups()) : 0;
    switch (message) {
    case kTrayMessage:
        if (!worker_)
            return 0;
        switch (LOWORD(lParam)) {
        case WM_CONTEXTMENU:
            ShowMenu();
            break;
        case WM_LBUTTONDBLCLK:
            worker_->ApplyNow();
            break;
        default:
            break;
        }
        return 0;
    case kRuleCountMessage:
        icon_.SetTooltip(Tooltip(wParam));
        return 0;
    case kUndoReportMessage: {
        const std::optional<std::u16string> summary = undoReport_->Take();
        if (summary && !ending_)
            icon_.ShowBalloon(u"Kestrafold: undo last placement", *summary);
        return 0;
    }
    case kRescueReportMessage: {
        const std::optional<std::u16string> summary = rescueReport_->Take();
        if (summary && !ending_)
            icon_.ShowBalloon(u"Kestrafold: bring lost windows back", *summary, wParam != 0);
        return 0;
    }
    case kLayoutRestoredMessage:
        for (const RestoredLayouts::Done& done : restoredLayouts_->Take())
            if (!ending_)
                LayoutsMenu::TellRestored(
                    window_, done.name, done.result,
                    [this](const std::u16string& title, const std::u16string& text) {
                        icon_.ShowBalloon(title, text);
                    });
        return 0;
    case kMemoryProblemMessage: {
        const std::optional<std::u16string> problem = memoryReport_->Take();
        if (problem && !ending_)
            icon_.ShowBalloon(u"Kestrafold: window places", *problem);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kIconRetryTimer && !ending_)
            ShowIcon(icon_.Restore());
        if (wParam == kSessionRetryTimer && (ending_ || session_.Register(window_)))
            KillTimer(window_, kSessionRetryTimer);
        return 0;
    // The monitors may have changed: the worker samples them until they settle, and runs the
    // rules only when they differ from those of its last run.
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        if (worker_)
            worker_->LayoutHint();
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA && worker_)
            worker_->LayoutHint();
        return 0;
    case WM_POWERBROADCAST:
        if ((wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND) && worker_)
            worker_->LayoutHint();
        return TRUE;
    case WM_WTSSESSION_CHANGE:
        if ((wParam == WTS_SESSION_UNLOCK || wParam == WTS_CONSOLE_CONNECT ||
             wParam == WTS_CONSOLE_DISCONNECT || wParam == WTS_REMOTE_CONNECT ||
             wParam == WTS_REMOTE_DISCONNECT) &&
            worker_)
            worker_->LayoutHint();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) {
            // The process may be ended as soon as this returns.
            icon_.Remove();
            if (worker_)
                worker_->Stop(1000);
            ExitProcess(0);
        }
        return 0;
    case WM_CLOSE:
        End();
        return 0;
    case WM_DESTROY:
        session_.Unregister();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Watcher::WindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) noexcept {
    auto* watcher = BoundObject<Watcher>(window, message, lParam);
    if (watcher && message == WM_NCCREATE)
        watcher->window_ = window;
    if (!watcher || message == WM_NCCREATE)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return watcher->Handle(message, wParam, lParam);
    } catch (...) {
        // Nothing the watcher does in its window is worth ending it for.
        return 0;
    }
}

} // namespace

int RunWatchMode() {
    SingleInstance instance(u"Watcher");
    if (!instance.IsFirst()) {
        // One watcher per session: the one that runs applies the rules now instead.
        if (HWND first = instance.FindFirst(5000))
            PostMessageW(first, SingleInstance::HandOverMessage(), 0, 0);
        return 0;
    }
    Watcher watcher;
    if (!watcher.Create())
        return 1;
    // Marked once it is ready to take the hand-over.
    instance.Mark(watcher.Window());
    watcher.Run();
    return 0;
}

int RunAutostart(bool on) {
    ConsoleOutput output;
    try {
        SetAutostart(on);
        return 0;
    } catch (const Error& error) {
        output.WriteLine(error.message());
        return 1;
    }
}

} // namespace kf
