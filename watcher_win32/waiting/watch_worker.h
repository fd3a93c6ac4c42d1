#pragma once
// The watcher's work, on a thread of its own so that the notification icon's menu never waits
// for it: the full runs, the survey on a timer, the window events where the system sends them,
// the rule store and the monitor layout. A Win32 thread (CreateThread): mingw-w64's default
// win32 thread model has no std::thread.

#include "arrangements/numbers.h"
#include "watcher_decisions/between_windows.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
        // Told, on the thread, the summary of each "Bring lost windows back" once it is done, and
        // whether every lost window came back (or none was lost).
        std::function<void(const std::u16string& summary, bool allBack)> rescued;
        // Names a damaged memory of the windows' places (once), or a store that refuses.
        std::function<void(const std::u16string&)> tellMemoryProblem;
    };

    explicit WatchWorker(const Options& options);
    WatchWorker(const WatchWorker&) = delete;
    WatchWorker& operator=(const WatchWorker&) = delete;
    // Stops the thread, waiting for it a moment. A thread that has not ended by then (a window
    // that does not answer) keeps what it uses: it is freed when the thread ends.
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
    // Bring back the visible main windows that cannot be reached on any monitor (the menu):
    // one run for undoing.
    void RescueNow();
    // Every window back where it stood for the display arrangement present (the menu).
    void PutBackNow();
    // Runs `work` on the thread between its turns, where its own runs from the menu run, so that
    // the icon's thread never waits for the windows `work` places (a program that does not
    // answer costs seconds). The windows it holds are let go first and its turn's record for
    // undo kept, so that a record `work` writes is the last one. Dropped if the thread ends first.
    // `work` is to call the `between` it is given before each window it places: the thread takes
    // in its requests there (another process's /undo waits for one), and an end asked for
    // answers Stop, so that the thread ends after the window at hand, as its own runs do.
    using Work = std::function<void(const std::function<BetweenWindows()>& between)>;
    void RunOnThread(Work work);
    // Windows are about to be put back by another process (`/undo`): stop holding the windows
    // just placed. Waits up to `timeoutMs` until the thread has.
    void ForgetHolds(DWORD timeoutMs);
    // Asks the thread to end and waits up to `timeoutMs` for it. True when it ended. The thread
    // ends after the window it is placing (a run over many windows leaves the rest untouched),
    // with the undo record of its last turn written.
    bool Stop(DWORD timeoutMs);

    // How often the thread has woken up so far (timer ticks, events and requests alike).
    std::uint64_t Wakeups() const noexcept {
        return shared_->wakeups.load(std::memory_order_relaxed);
    }

    // What the thread uses, owned by the worker and the thread together.
    struct Shared {
        explicit Shared(const Options& given) : options(given) {}
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        ~Shared();

        Options options;
        HANDLE ready = nullptr;
        HANDLE holdsForgotten = nullptr; // set by the thread once it has stopped holding windows
        std::atomic<std::uint64_t> wakeups{0};
        // RunOnThread's work not yet taken by the thread.
        SRWLOCK workLock = SRWLOCK_INIT;
        std::vector<Work> work;
    };

private:
    static DWORD WINAPI ThreadMain(void* shared) noexcept;
    void Post(UINT message);

    std::shared_ptr<Shared> shared_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};

} // namespace kf
