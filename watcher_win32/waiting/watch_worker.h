#pragma once
// The watcher's work, on a thread of its own so that the notification icon's menu never waits
// for it: the full runs, the survey on a timer, the window events where the system sends them,
// the rule store and the monitor layout. A Win32 thread (CreateThread): mingw-w64's default
// win32 thread model has no std::thread.

#include "arrangements/numbers.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
        // The rows with the places remembered for the display arrangement present put in; with
        // `markPresent` (a full run) that arrangement's record is marked as used now.
        std::function<RowsForArrangement(std::vector<StoredRow>, bool markPresent)>
            withRememberedPlaces;
        // Puts back the windows of the last run that placed any (the menu's undo).
        std::function<void()> undoLast;
        // Names a damaged memory of the windows' places (once), or a store that refuses.
        std::function<void(const std::u16string&)> tellMemoryProblem;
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
    // The monitors may have changed (a display, DPI or work-area change, a resume, an unlock, a
    // remote session): the layout is sampled until it settles, and all rules are applied only
    // when the settled monitors differ from those of the last run.
    void LayoutHint();
    // Put back the windows of the last run that changed any (the menu).
    void UndoLast();
    // Every window back where it stood for the display arrangement present (the menu).
    void PutBackNow();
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
