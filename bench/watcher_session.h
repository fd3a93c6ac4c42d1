#pragma once
// What the benchmarks that drive the watcher from outside share: `Kestrafold.exe /watch` started
// and asked how often its worker woke, its icon and menu as Wine shows them, the store's text
// values written directly, and CPU times read from Linux's /proc through Wine's Z: drive.

#include <windows.h>

#include <string>

namespace kfbench {

// Writes a text value of the store (HKCU\Software\Quorvell\Kestrafold\CONTROL).
void WriteStoreText(const std::wstring& control, const wchar_t* valueName,
                    const std::wstring& text);

// Row 1 of the store: windows whose title contains `title` go to x, y, width x height (the
// store keeps them under the names the first version of the program gave its boxes).
void StorePlacingRule(const std::wstring& title, int x, int y, int width, int height, int row = 1);

// The watcher's memory of every window's place on or off ("Keep every window's place" beside the
// rows), written before the watcher starts: a store with rows from before the setting keeps it
// off, which is what a benchmark's store is without this.
void StoreMemorySetting(bool on);

// This process's own DPI awareness (the watcher's rectangles are physical pixels) and a window
// class of its own with `procedure`.
void PrepareProcess(const wchar_t* className, WNDPROC procedure);

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to);

// Keeps this thread's windows answering for `milliseconds`, waking only for their messages.
void Pump(DWORD milliseconds);

class WatcherProcess {
public:
    WatcherProcess() = default;
    WatcherProcess(const WatcherProcess&) = delete;
    WatcherProcess& operator=(const WatcherProcess&) = delete;
    ~WatcherProcess() {
        if (process_)
            Stop();
    }

    // Starts `PATH /watch` (without window events when `events` is false) and waits until its
    // worker has woken once: its first run is over. With `waitForFirstRun` false, only until
    // its hidden window is there (its first run may be under way).
    bool Start(const std::wstring& path, bool events, bool waitForFirstRun = true);
    // Waits up to `milliseconds` until the worker has woken once.
    bool WaitForFirstRun(DWORD milliseconds) const;
    HWND Window() const; // its hidden window
    DWORD Pid() const { return pid_; }
    HANDLE Process() const { return process_; }
    bool Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }
    // How often its worker has woken; 0 when it does not answer within 2 s.
    unsigned long long Wakeups() const;
    void Stop();

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// User plus system time of a Linux process, in seconds (clock ticks of 1/100 s), or -1.
double LinuxCpuSeconds(unsigned long pid);
// A whole file of /proc read through Wine's Z: drive (empty when it cannot be read).
std::string ReadProcFile(const std::string& path);
// The Linux process id of this prefix's watcher (a process whose command line names
// Kestrafold.exe and /watch and whose environment names this WINEPREFIX); 0 when none.
unsigned long FindWatcherLinuxPid();

// Wine's icon for the watcher: the child of the "Wine System Tray" window.
HWND TrayIconWindow();
// A visible popup menu ("#32768") of the process, or null.
HWND VisibleMenuOf(DWORD processId);

} // namespace kfbench
