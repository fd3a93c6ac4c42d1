#pragma once
// The watcher's work, on a thread of its own so that the notification icon's menu never waits
// for it: the full runs, the survey on a timer, the window events where the system sends them,
// the rule store and the monitor layout. A Win32 thread (CreateThread): mingw-w64's default
// win32 thread model has no std::thread.

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace kf {

class WatchWorker {
public:
    struct Options {
        // Told the number of runnable rules (wParam) whenever it may have changed.
        HWND owner = nullptr;
        UINT ruleCountMessage = 0;
        // Window events (SetWinEventHook) besides the survey. Off only for measuring the
        // survey alone.
        bool useEvents = true;
        // Told what the menu's undo could not put back: lParam is a std::u16string* with the
        // summary line, which the owner takes over and deletes.
        UINT undoReportMessage = 0;
    };

    explicit WatchWorker(const Options& options);
    WatchWorker(const WatchWorker&) = delete;
    WatchWorker& operator=(const WatchWorker&) = delete;
    // Stops the thread, waiting for it a moment.
    ~WatchWorker();

    // Starts the thread, which applies all rules once before it watches. False when no thread
    // could be made.
    bool Start();
    // Apply all rules now (the menu, a double-click, a second /watch).
    void ApplyNow();
    // The monitors may have changed, or the machine resumed: apply all rules once the layout
    // has settled.
    void LayoutHint();
    // Put back the windows of the last run that placed any (the menu).
    void UndoLast();
    // Windows are about to be put back by another process (`/undo`): stop holding the windows
    // just placed. Waits up to `timeoutMs` until the thread has.
    void ForgetHolds(DWORD timeoutMs);
    // Asks the thread to end and waits up to `timeoutMs` for it. True when it ended.
    bool Stop(DWORD timeoutMs);

    // How often the thread has woken up so far (timer ticks, events and requests alike).
    std::uint64_t Wakeups() const noexcept { return wakeups_.load(std::memory_order_relaxed); }

private:
    static DWORD WINAPI ThreadMain(void* self) noexcept;
    void Post(UINT message);

    Options options_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE ready_ = nullptr;
    HANDLE holdsForgotten_ = nullptr; // set by the thread once it has stopped holding windows
    std::atomic<std::uint64_t> wakeups_{0};

    friend class WatchLoop;
};

} // namespace kf
