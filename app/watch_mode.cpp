// `/watch` and `/autostart`: the watcher in the notification area.
//
// The thread that starts here owns a hidden window (class KestrafoldWatcher), the icon and its
// menu, and nothing else: every survey and placement runs on the worker thread (WatchWorker), so
// the menu opens at once whatever the worker is doing. Nothing is ever written to the rule store.

#include "app/modes.h"
#include "app/remembered_places.h"
#include "app/undo_last_run.h"
#include "app/watch_worker.h"
#include "apply/stored_run.h"
#include "core/error.h"
#include "platform/system/console_output.h"
#include "platform/system/run_key.h"
#include "platform/system/single_instance.h"
#include "platform/system/start_program.h"
#include "platform/system/tray_icon.h"
#include "platform/system/undo_store.h"
#include "platform/ui/window_binding.h"
#include "platform/wide.h"
#include "undo/undo_report.h"
#include "watch/ignore_rules.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kf {
namespace {

constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kRuleCountMessage = WM_APP + 2;
// While the notification area cannot take the icon (at sign-in, before the taskbar is up), it
// is tried again this often.
constexpr UINT_PTR kIconRetryTimer = 1;
constexpr UINT kIconRetryMs = 2000;

enum MenuCommand : UINT {
    kMenuApplyNow = 1,
    kMenuOpenRuleWindow,
    kMenuStartWithWindows,
    kMenuExit,
    kMenuUndo,
    kMenuPlacesStatus,
    kMenuRememberPlaces,
    kMenuForgetPlaces,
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
    const std::string count = std::to_string(ruleCount);
    return u"Kestrafold: " + std::u16string(count.begin(), count.end()) + u" rules";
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
    std::unique_ptr<WatchWorker> worker_;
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
    ShowIcon(icon_.Add(window_, kTrayMessage, Tooltip(0)));
    worker_ = std::make_unique<WatchWorker>(
        WatchWorker::Options{window_, kRuleCountMessage, UseWindowEvents()});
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
    icon_.Remove();
    // A worker stuck on a window that stopped answering is left to the end of the process
    // rather than freed under it.
    if (worker_ && !worker_->Stop(2000))
        static_cast<void>(worker_.release());
    DestroyWindow(window_);
}

void Watcher::ShowMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kMenuApplyNow, L"&Apply rules now");
    AppendUndoItem(menu);
    AppendMenuW(menu, MF_STRING, kMenuOpenRuleWindow, L"&Open Kestrafold");
    bool autostart = false;
    try {
        autostart = AutostartNamesThisProgram();
    } catch (const std::exception&) {
    }
    AppendMenuW(menu, MF_STRING | (autostart ? MF_CHECKED : MF_UNCHECKED), kMenuStartWithWindows,
                L"&Start with Windows");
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
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuExit, L"E&xit (stop keeping windows in place)");
    SetMenuDefaultItem(menu, kMenuApplyNow, FALSE);
    const UINT command = TrackTrayMenu(window_, menu);
    DestroyMenu(menu);
    switch (command) {
    case kMenuApplyNow:
        worker_->ApplyNow();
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
    case kMenuRememberPlaces:
        RunPlacesCommand(window_, &RememberPlacesHere);
        break;
    case kMenuForgetPlaces:
        RunPlacesCommand(window_, &ForgetPlacesHere);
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
    case WM_TIMER:
        if (wParam == kIconRetryTimer && !ending_)
            ShowIcon(icon_.Restore());
        return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
        worker_->LayoutHint();
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA)
            worker_->LayoutHint();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
            worker_->LayoutHint();
        return TRUE;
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
