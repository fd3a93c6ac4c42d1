// The watcher's reaction time and its cost while idle, measured from outside the watcher.
//
//   kf_watch_bench.exe --kestrafold PATH --farm PATH [--sizes 100,1000] [--windows 50]
//                      [--idle-seconds 60] [--renames 5] [--menu-samples 10]
//                      [--during-run-samples 5]
//                      [--program-rows 0|1] [--memory 0|1]
//                      [--wineserver-pid PID]
//
// For each size N, a window farm (a separate process) opens N visible windows titled
// "kfbench window NNNNN" and keeps them answering. With the farm idle and no watcher running,
// the wineserver's CPU time over the idle time is the baseline. Then, for each of two paths
// (window events and survey, then the survey alone, the way it works where the system sends no
// window events: KF_WATCH_NO_EVENTS=1 in the watcher's environment) it starts
// `Kestrafold.exe /watch` with one rule that places every "kfwatch bench" window, and:
//
// - first window: opened as soon as the watcher's hidden window is there, while its first full
//   run (over the farm's N windows) is under way; the time until it has the rule's rectangle;
// - reaction: opens windows one after another in this process (visible from their creation, as
//   most programs make them), each after a pseudo-random pause of 0 to 250 ms, and takes the
//   time from just before CreateWindowEx until GetWindowRect shows the rule's rectangle;
// - during a full run: the reaction windows moved off the rule's place, a full run asked for (as
//   a second /watch asks) and, 30 ms into it, one more window opened: its time until placed, and
//   the run's (until every moved window is back); the windows are closed again afterwards;
// - idle: with the farm's N windows open and none changing, the watcher's CPU time (as Linux
//   counts it) and the times its worker woke up (its own counter, asked through a message to
//   its hidden window) over the given time; with --wineserver-pid also the CPU time of the
//   wineserver, which answers the watcher's calls (read from /proc through Wine's Z:), less the
//   baseline: what the watcher makes it do;
// - rename: opens a window whose title the rule does not match and, 3 to 3.8 idle seconds later
//   (pseudo-random, so that the rename does not fall at the same point of the survey's period
//   every time; the survey has backed off to its slowest period by then, and a rename still
//   places a window within its first 5 seconds), renames it into a title the rule matches and
//   takes the time until it has the rule's rectangle.
//
// Prints a markdown table; exits 1 when the watcher or the farm cannot be started.

#include "watcher_session.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using namespace kfbench;

constexpr wchar_t kWindowClass[] = L"KfWatchBenchWindow";
constexpr int kX = 321, kY = 123, kWidth = 456, kHeight = 345;

struct Options {
    std::wstring kestrafold;
    std::wstring farm;
    std::vector<int> sizes{100, 1000};
    int windows = 50;
    int idleSeconds = 60;
    int renames = 5;
    int menuSamples = 10;
    int duringRunSamples = 5;
    unsigned long wineserverPid = 0;
    bool programRows = false;
    // The watcher's memory of every window's place on (1) or off (0, as settings from before it).
    bool memory = false;
};


// With `programRows`, rows 1 and 2 name this program and the farm's with the title's piece
// (the new and the renamed windows are this program's), and row 3 a program that
// has no window here, so that the watcher reads the program of every farm window.
void StoreRule(bool programRows) {
    const std::vector<std::wstring> texts =
        programRows ? std::vector<std::wstring>{L"kf_watch_bench.exe kfwatch bench",
                                                L"kf_window_farm.exe kfwatch bench", L"notepad.exe"}
                    : std::vector<std::wstring>{L"kfwatch bench"};
    for (std::size_t index = 0; index < texts.size(); ++index)
        StorePlacingRule(texts[index], kX, kY, kWidth, kHeight, static_cast<int>(index) + 1);
}

// Keeps this thread's windows answering for `milliseconds`, waking only for their messages.
bool IsPlaced(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.left == kX && rect.top == kY && rect.right - rect.left == kWidth &&
           rect.bottom - rect.top == kHeight;
}

HWND OpenWindow(int index) {
    wchar_t title[64];
    std::swprintf(title, 64, L"kfwatch bench window %03d", index);
    return CreateWindowExW(0, kWindowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           40 + (index * 7) % 400, 40 + (index * 5) % 300, 200, 120, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A separate process with `count` visible top-level windows (window_farm.cpp).
class WindowFarm {
public:
    bool Start(const std::wstring& exe, int count) {
        const std::wstring name = L"kfwatchbench-farm-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(count);
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, (name + L"-ready").c_str());
        settled_ = CreateEventW(nullptr, FALSE, FALSE, (name + L"-settled").c_str());
        std::wstring commandLine = L"\"" + exe + L"\" " + std::to_wstring(count) + L" " + name +
                                   L"-ready " + name + L"-settled";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info)) {
            CloseHandle(ready);
            return false;
        }
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        HANDLE waits[2] = {ready, process_};
        const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 600000);
        CloseHandle(ready);
        return woke == WAIT_OBJECT_0;
    }
    // Waits until the farm has handled everything queued, paints included.
    void Settle() const {
        constexpr UINT kSettleRequest = WM_APP + 1; // as in window_farm.cpp
        ResetEvent(settled_);
        PostMessageW(FindWindowW(L"KfBenchFarmWindow", nullptr), kSettleRequest, 0, 0);
        HANDLE waits[2] = {settled_, process_};
        WaitForMultipleObjects(2, waits, FALSE, 60000);
    }
    void Stop() {
        if (!process_)
            return;
        TerminateProcess(process_, 0);
        WaitForSingleObject(process_, 10000);
        CloseHandle(process_);
        CloseHandle(settled_);
        process_ = nullptr;
    }
    ~WindowFarm() { Stop(); }

private:
    HANDLE process_ = nullptr;
    HANDLE settled_ = nullptr;
};

// From a right click on the icon until the menu is visible, while the watcher applies all rules
// to every open window (asked for just before, as a second /watch asks): the menu must not wait
// for the work.
std::vector<double> MeasureMenu(const WatcherProcess& watcher, int samples) {
    std::vector<double> times;
    const UINT handOver = RegisterWindowMessageW(L"Kestrafold.HandOver");
    for (int sample = 0; sample < samples; ++sample) {
        HWND icon = TrayIconWindow();
        HWND hidden = watcher.Window();
        if (!icon || !hidden)
            break;
        PostMessageW(hidden, handOver, 0, 0);
        Pump(30); // the run is under way
        LARGE_INTEGER start, now;
        QueryPerformanceCounter(&start);
        PostMessageW(icon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        PostMessageW(icon, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        bool opened = false;
        for (;;) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            QueryPerformanceCounter(&now);
            if (VisibleMenuOf(watcher.Pid())) {
                opened = true;
                break;
            }
            if (Seconds(start, now) > 5)
                break;
            MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
        if (opened)
            times.push_back(Seconds(start, now) * 1000);
        PostMessageW(hidden, WM_KEYDOWN, VK_ESCAPE, 0);
        const ULONGLONG until = GetTickCount64() + 3000;
        while (VisibleMenuOf(watcher.Pid()) && GetTickCount64() < until)
            Pump(20);
        Pump(2500); // the run over every window ends
    }
    return times;
}

struct PathResult {
    const char* name = "";
    int size = 0;
    double firstMs = -1; // the first window, opened during the watcher's first run; -1: missed
    std::vector<double> reactionMs;
    int missed = 0;
    std::vector<double> duringRunMs; // a window opened while a full run places the others
    int duringRunMissed = 0;
    std::vector<double> fullRunMs; // those full runs, until every moved window was back
    std::vector<double> renameMs;
    int renamesMissed = 0;
    double idleLinuxCpuPercent = -1; // the watcher, as Linux counts it
    double wineserverCpuPercent = -1;
    double wineserverBasePercent = -1; // the same farm, no watcher
    double wakeupsPerSecond = 0;
    std::vector<double> menuMs;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const size_t rank =
        static_cast<size_t>(fraction * static_cast<double>(values.size()) + 0.999999);
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

// Waits until `window` has the rule's rectangle, up to 5 s; the time since `start` in ms, or -1.
double WaitPlaced(HWND window, const LARGE_INTEGER& start) {
    LARGE_INTEGER now;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        QueryPerformanceCounter(&now);
        if (IsPlaced(window))
            return Seconds(start, now) * 1000;
        if (Seconds(start, now) > 5)
            return -1;
        MsgWaitForMultipleObjectsEx(0, nullptr, 2, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// `samples` times: every window of `windows` (all placed, none held any more) moved off the
// rule's place, a full run asked for, and 30 ms into it a new window opened (added to
// `windows`).
void MeasureDuringRun(const WatcherProcess& watcher, std::vector<HWND>& windows, int samples,
                      PathResult& result) {
    const UINT handOver = RegisterWindowMessageW(L"Kestrafold.HandOver");
    for (int sample = 0; sample < samples; ++sample) {
        Pump(3500); // the watcher holds no window any more: a move is not put right by a hold
        for (HWND window : windows)
            SetWindowPos(window, nullptr, 40, 40, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump(50);
        LARGE_INTEGER runStart;
        QueryPerformanceCounter(&runStart);
        PostMessageW(watcher.Window(), handOver, 0, 0);
        Pump(30);
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        HWND window = OpenWindow(900 + sample);
        if (!window)
            return;
        const double placedMs = WaitPlaced(window, start);
        if (placedMs >= 0)
            result.duringRunMs.push_back(placedMs);
        else
            ++result.duringRunMissed;
        double runMs = 0;
        for (HWND moved : windows)
            runMs = std::max(runMs, WaitPlaced(moved, runStart));
        result.fullRunMs.push_back(runMs);
        windows.push_back(window);
        std::fprintf(stderr, "\r%s: during a full run, sample %d of %d", result.name, sample + 1,
                     samples);
    }
    std::fprintf(stderr, "\n");
}

bool MeasurePath(const Options& options, bool events, const WindowFarm& farm, int size,
                 double serverBase, PathResult& result) {
    result.name = events ? "events + survey" : "survey only";
    result.size = size;
    result.wineserverBasePercent = serverBase;
    WatcherProcess watcher;
    if (!watcher.Start(options.kestrafold, events, false)) {
        std::fprintf(stderr, "the watcher did not start\n");
        return false;
    }
    std::vector<HWND> windows;
    {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        HWND first = OpenWindow(899);
        if (!first)
            return false;
        windows.push_back(first);
        result.firstMs = WaitPlaced(first, start);
    }
    if (!watcher.WaitForFirstRun(20000)) {
        std::fprintf(stderr, "the watcher's first run did not end\n");
        return false;
    }
    Pump(500);

    unsigned seed = 12345;
    for (int index = 0; index < options.windows; ++index) {
        seed = seed * 1103515245u + 12345u;
        Pump((seed >> 16) % 251);
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        HWND window = OpenWindow(index);
        if (!window)
            return false;
        windows.push_back(window);
        const double placedMs = WaitPlaced(window, start);
        if (placedMs >= 0) {
            result.reactionMs.push_back(placedMs);
        } else {
            ++result.missed;
            RECT rect{};
            GetWindowRect(window, &rect);
            std::fprintf(stderr,
                         "\n%s: window %d not placed within 5 s: at %ld, %ld, %ld x %ld%s\n",
                         result.name, index + 1, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, IsWindowVisible(window) ? "" : ", hidden");
        }
        std::fprintf(stderr, "\r%s: window %d of %d", result.name, index + 1, options.windows);
    }
    std::fprintf(stderr, "\n");
    MeasureDuringRun(watcher, windows, options.duringRunSamples, result);

    for (HWND window : windows)
        DestroyWindow(window);
    windows.clear();
    farm.Settle();
    Pump(5000); // nothing changing from here on: the survey has backed off
    std::fprintf(stderr, "%s: idle for %d s with %d windows\n", result.name, options.idleSeconds,
                 size);
    const unsigned long linuxPid = FindWatcherLinuxPid();
    const double linuxBefore = LinuxCpuSeconds(linuxPid);
    const double serverBefore = LinuxCpuSeconds(options.wineserverPid);
    const unsigned long long wakeupsBefore = watcher.Wakeups();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    Pump(static_cast<DWORD>(options.idleSeconds) * 1000);
    QueryPerformanceCounter(&end);
    const unsigned long long wakeupsAfter = watcher.Wakeups();
    const double serverAfter = LinuxCpuSeconds(options.wineserverPid);
    const double linuxAfter = LinuxCpuSeconds(linuxPid);
    const double elapsed = Seconds(start, end);
    if (linuxBefore >= 0 && linuxAfter >= 0)
        result.idleLinuxCpuPercent = (linuxAfter - linuxBefore) / elapsed * 100;
    if (serverBefore >= 0 && serverAfter >= 0)
        result.wineserverCpuPercent = (serverAfter - serverBefore) / elapsed * 100;
    // The questions go to its hidden window, on another thread: they do not wake the worker.
    result.wakeupsPerSecond = static_cast<double>(wakeupsAfter - wakeupsBefore) / elapsed;

    // A rename places only a window in its first seconds (a program that opens as "Untitled"):
    // each renamed window is a new one of this process, renamed once the watcher knows it.
    unsigned renameSeed = 54321;
    for (int rename = 0; rename < options.renames; ++rename) {
        wchar_t title[64];
        std::swprintf(title, 64, L"kfbench pending %d", rename);
        HWND window =
            CreateWindowExW(0, kWindowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200,
                            120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window)
            break;
        renameSeed = renameSeed * 1103515245u + 12345u;
        Pump(3000 + (renameSeed >> 16) % 801);
        std::swprintf(title, 64, L"kfwatch bench renamed %d", rename);
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        SetWindowTextW(window, title);
        const double placedMs = WaitPlaced(window, start);
        if (placedMs >= 0)
            result.renameMs.push_back(placedMs);
        else
            ++result.renamesMissed;
        DestroyWindow(window);
    }
    std::fprintf(stderr, "%s: opening the menu during full runs\n", result.name);
    result.menuMs = MeasureMenu(watcher, options.menuSamples);

    watcher.Stop();
    for (HWND window : windows)
        DestroyWindow(window);
    Pump(300);
    return true;
}

// The wineserver's CPU share over `seconds` while this process only keeps its windows answering.
double ServerPercent(unsigned long pid, int seconds) {
    LARGE_INTEGER start, end;
    const double before = LinuxCpuSeconds(pid);
    QueryPerformanceCounter(&start);
    Pump(static_cast<DWORD>(seconds) * 1000);
    QueryPerformanceCounter(&end);
    const double after = LinuxCpuSeconds(pid);
    if (before < 0 || after < 0)
        return -1;
    return (after - before) / Seconds(start, end) * 100;
}

std::vector<int> ParseSizes(const std::wstring& text) {
    std::vector<int> sizes;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t comma = std::min(text.find(L',', at), text.size());
        if (comma > at)
            sizes.push_back(_wtoi(text.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return sizes;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::wstring name = argv[index];
        const wchar_t* value = argv[index + 1];
        if (name == L"--kestrafold")
            options.kestrafold = value;
        else if (name == L"--farm")
            options.farm = value;
        else if (name == L"--sizes")
            options.sizes = ParseSizes(value);
        else if (name == L"--windows")
            options.windows = _wtoi(value);
        else if (name == L"--idle-seconds")
            options.idleSeconds = _wtoi(value);
        else if (name == L"--renames")
            options.renames = _wtoi(value);
        else if (name == L"--menu-samples")
            options.menuSamples = _wtoi(value);
        else if (name == L"--during-run-samples")
            options.duringRunSamples = _wtoi(value);
        else if (name == L"--program-rows")
            options.programRows = _wtoi(value) != 0;
        else if (name == L"--memory")
            options.memory = _wtoi(value) != 0;
        else if (name == L"--wineserver-pid")
            options.wineserverPid = std::wcstoul(value, nullptr, 10);
    }
    if (options.kestrafold.empty() || options.farm.empty()) {
        std::fprintf(stderr, "usage: kf_watch_bench --kestrafold PATH --farm PATH [--sizes N,N] "
                             "[--windows N] [--idle-seconds S] [--renames N] [--menu-samples N] "
                             "[--during-run-samples N] "
                             "[--program-rows 0|1] [--memory 0|1] [--wineserver-pid PID]\n");
        return 2;
    }
    PrepareProcess(kWindowClass, DefWindowProcW);
    StoreRule(options.programRows);
    StoreMemorySetting(options.memory);

    std::vector<PathResult> results;
    for (int size : options.sizes) {
        WindowFarm farm;
        std::fprintf(stderr, "opening %d windows in the farm\n", size);
        if (!farm.Start(options.farm, size)) {
            std::fprintf(stderr, "the window farm did not start\n");
            return 1;
        }
        farm.Settle();
        Pump(3000);
        std::fprintf(stderr, "%d windows, no watcher: the wineserver for %d s\n", size,
                     options.idleSeconds);
        const double serverBase = ServerPercent(options.wineserverPid, options.idleSeconds);
        for (int path = 0; path < 2; ++path) {
            results.emplace_back();
            if (!MeasurePath(options, path == 0, farm, size, serverBase, results.back()))
                return 1;
        }
        farm.Stop();
        Pump(1000);
    }

    std::printf("| N | watcher path | reaction median / p95 | rename, median / max | watcher CPU | "
                "wineserver CPU, with / without the watcher | watcher + extra wineserver | "
                "wake-ups/s | goal | result |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const PathResult& result : results) {
        const double median = Percentile(result.reactionMs, 0.5);
        const double p95 = Percentile(result.reactionMs, 0.95);
        const double renameMedian = Percentile(result.renameMs, 0.5);
        const double renameMax = Percentile(result.renameMs, 1.0);
        const bool serverKnown =
            result.wineserverCpuPercent >= 0 && result.wineserverBasePercent >= 0;
        const double extra =
            serverKnown ? result.wineserverCpuPercent - result.wineserverBasePercent : 0;
        const double total = std::max(0.0, result.idleLinuxCpuPercent) + extra;
        const double cpuGoal = result.size <= 100 ? 1.0 : 3.0;
        const bool met = result.missed == 0 && median <= 100 && p95 <= 300 &&
                         result.renamesMissed == 0 && !result.renameMs.empty() &&
                         renameMax <= 1000 && result.idleLinuxCpuPercent >= 0 && serverKnown &&
                         total <= cpuGoal && result.wakeupsPerSecond <= 4.0;
        char server[64] = "-";
        if (serverKnown)
            std::snprintf(server, sizeof server, "%.2f / %.2f %%", result.wineserverCpuPercent,
                          result.wineserverBasePercent);
        std::printf(
            "| %d | %s | %.0f / %.0f ms%s | %.0f / %.0f ms%s | %.2f %% | %s | %.2f %% | %.2f | "
            "<= 100 / 300 ms, <= 1 s, <= %.0f %%, <= 4/s | %s |\n",
            result.size, result.name, median, p95, result.missed ? " (some never placed)" : "",
            renameMedian, renameMax, result.renamesMissed ? " (some never placed)" : "",
            result.idleLinuxCpuPercent, server, total, result.wakeupsPerSecond, cpuGoal,
            met ? "met" : "**missed**");
    }
    std::printf("\n| N | watcher path | first window, opened during the watcher's first run | "
                "window opened during a full run, median / max | those full runs, median / max | "
                "samples | goal |\n|---|---|---|---|---|---|---|\n");
    for (const PathResult& result : results) {
        const double median = Percentile(result.duringRunMs, 0.5);
        const double worst = Percentile(result.duringRunMs, 1.0);
        const bool met = result.firstMs >= 0 && result.firstMs <= 300 &&
                         result.duringRunMissed == 0 && !result.duringRunMs.empty() &&
                         median <= 100 && worst <= 300;
        char first[32] = "not placed within 5 s";
        if (result.firstMs >= 0)
            std::snprintf(first, sizeof first, "%.0f ms", result.firstMs);
        std::printf("| %d | %s | %s | %.0f / %.0f ms%s | %.0f / %.0f ms | %zu | <= 100 / 300 ms: "
                    "%s |\n",
                    result.size, result.name, first, median, worst,
                    result.duringRunMissed ? " (some never placed)" : "",
                    Percentile(result.fullRunMs, 0.5), Percentile(result.fullRunMs, 1.0),
                    result.duringRunMs.size() + static_cast<size_t>(result.duringRunMissed),
                    met ? "met" : "**missed**");
    }
    std::printf("\n%d windows for the reaction, %d renames, idle for %d s.\n\n", options.windows,
                options.renames, options.idleSeconds);
    std::printf("| N | watcher path | icon's menu open during a full run, median | max | samples | "
                "goal |\n|---|---|---|---|---|---|\n");
    for (const PathResult& result : results) {
        if (result.menuMs.empty())
            continue;
        const double median = Percentile(result.menuMs, 0.5);
        const double worst = Percentile(result.menuMs, 1.0);
        std::printf("| %d | %s | %.0f ms | %.0f ms | %zu | <= 100 ms: %s |\n", result.size,
                    result.name, median, worst, result.menuMs.size(),
                    worst <= 100 ? "met" : "**missed**");
    }
    return 0;
}
