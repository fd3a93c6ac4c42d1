// The watcher's reaction time and its cost while idle, measured from outside the watcher.
//
//   kf_watch_bench.exe --kestrafold PATH [--windows 50] [--idle-windows 100] [--idle-seconds 60]
//                      [--wineserver-pid PID]
//
// For each of two paths (window events and survey, then the survey alone, the way it works where
// the system sends no window events: KF_WATCH_NO_EVENTS=1 in the watcher's environment) it
// starts `Kestrafold.exe /watch` with one rule that places every "kfwatch bench" window, then:
//
// - reaction: opens windows one after another in this process (visible from their creation, as
//   most programs make them), each after a pseudo-random pause of 0 to 250 ms, and takes the
//   time from just before CreateWindowEx until GetWindowRect shows the rule's rectangle;
// - idle: with 100 such windows open, placed, and none changing, the watcher's CPU time
//   (GetProcessTimes) and the times its worker woke up (its own counter, asked through a
//   message to its hidden window) over the given time; with --wineserver-pid also the CPU time
//   of the wineserver, which answers the watcher's calls (read from /proc through Wine's Z:).
//
// Prints a markdown table; exits 1 when the watcher cannot be started.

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

constexpr wchar_t kWindowClass[] = L"KfWatchBenchWindow";
constexpr wchar_t kSettingsKey[] = L"Software\\Quorvell\\Kestrafold";
constexpr int kX = 321, kY = 123, kWidth = 456, kHeight = 345;

struct Options {
    std::wstring kestrafold;
    int windows = 50;
    int idleWindows = 100;
    int idleSeconds = 60;
    unsigned long wineserverPid = 0;
};

void WriteText(const std::wstring& control, const wchar_t* valueName, const std::wstring& text) {
    HKEY key = nullptr;
    const std::wstring path = std::wstring(kSettingsKey) + control;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void StoreRule() {
    WriteText(L"txtProgram1", L"Text", L"kfwatch bench");
    WriteText(L"txtTop1", L"Text", std::to_wstring(kX));
    WriteText(L"txtLeft1", L"Text", std::to_wstring(kY));
    WriteText(L"txtBottom1", L"Text", std::to_wstring(kWidth));
    WriteText(L"txtRight1", L"Text", std::to_wstring(kHeight));
    WriteText(L"chkMax1", L"Checked", L"0");
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Keeps this thread's windows answering for `milliseconds`, waking only for their messages.
void Pump(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(until - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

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

class WatcherProcess {
public:
    bool Start(const std::wstring& path, bool events) {
        SetEnvironmentVariableW(L"KF_WATCH_NO_EVENTS", events ? nullptr : L"1");
        std::wstring commandLine = L"\"" + path + L"\" /watch";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr,
                                            FALSE, 0, nullptr, nullptr, &startup, &info);
        SetEnvironmentVariableW(L"KF_WATCH_NO_EVENTS", nullptr);
        if (!started)
            return false;
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        pid_ = info.dwProcessId;
        const ULONGLONG until = GetTickCount64() + 20000;
        while (GetTickCount64() < until) {
            if (Wakeups() > 0)
                return true;
            Pump(50);
        }
        return false;
    }
    HWND Window() const {
        HWND found = nullptr;
        for (HWND window = FindWindowExW(nullptr, nullptr, L"KestrafoldWatcher", nullptr); window;
             window = FindWindowExW(nullptr, window, L"KestrafoldWatcher", nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == pid_)
                found = window;
        }
        return found;
    }
    DWORD Pid() const { return pid_; }
    unsigned long long Wakeups() const {
        static const UINT message = RegisterWindowMessageW(L"Kestrafold.WatcherWakeups");
        DWORD_PTR result = 0;
        HWND window = Window();
        if (!window || !SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
            return 0;
        return result;
    }
    double CpuSeconds() const {
        FILETIME created, exited, kernel, user;
        if (!GetProcessTimes(process_, &created, &exited, &kernel, &user))
            return 0;
        const auto ticks = [](const FILETIME& time) {
            return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                   time.dwLowDateTime;
        };
        return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
    }
    void Stop() {
        if (HWND window = Window())
            PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
            TerminateProcess(process_, 1);
        CloseHandle(process_);
        process_ = nullptr;
    }

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// User plus system time of a Linux process, in seconds (clock ticks of 1/100 s), or -1.
double LinuxCpuSeconds(unsigned long pid) {
    if (pid == 0)
        return -1;
    char path[64];
    std::snprintf(path, sizeof path, "Z:\\proc\\%lu\\stat", pid);
    FILE* file = std::fopen(path, "r");
    if (!file)
        return -1;
    char buffer[1024] = {};
    const size_t read = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[read] = '\0';
    const char* field = std::strrchr(buffer, ')');
    if (!field)
        return -1;
    // Fields after the name: state (3) ... utime (14), stime (15).
    unsigned long long utime = 0, stime = 0;
    int index = 2;
    for (const char* p = field + 1; *p && index < 15;) {
        while (*p == ' ')
            ++p;
        ++index;
        if (index == 14)
            utime = std::strtoull(p, nullptr, 10);
        if (index == 15)
            stime = std::strtoull(p, nullptr, 10);
        while (*p && *p != ' ')
            ++p;
    }
    return static_cast<double>(utime + stime) / 100.0;
}

// Reads a whole file of /proc through Wine's Z: drive (empty when it cannot).
std::string ReadProcFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, read);
        std::fclose(file);
    }
    return text;
}

// The Linux process id of this prefix's watcher: a process whose command line names
// Kestrafold.exe and /watch and whose environment names this WINEPREFIX. 0 when none.
unsigned long FindWatcherLinuxPid() {
    char prefix[1024] = {};
    if (!GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix))
        return 0;
    const std::string wanted = std::string("WINEPREFIX=") + prefix + '\0';
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    unsigned long pid = 0;
    do {
        const char* name = found.cFileName;
        if (!std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        const std::string folder = std::string("Z:\\proc\\") + name + "\\";
        const std::string commandLine = ReadProcFile(folder + "cmdline");
        if (commandLine.find("Kestrafold.exe") == std::string::npos ||
            commandLine.find("/watch") == std::string::npos)
            continue;
        if (ReadProcFile(folder + "environ").find(wanted) == std::string::npos)
            continue;
        pid = std::strtoul(name, nullptr, 10);
    } while (!pid && FindNextFileA(search, &found));
    FindClose(search);
    return pid;
}

// Wine's icon for the watcher: the child of the "Wine System Tray" window.
HWND TrayIconWindow() {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    return tray ? FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr) : nullptr;
}

HWND VisibleMenuOf(DWORD processId) {
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(menu, &pid);
        if (pid == processId && IsWindowVisible(menu))
            return menu;
    }
    return nullptr;
}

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
    std::vector<double> reactionMs;
    int missed = 0;
    double idleCpuPercent = 0;       // GetProcessTimes
    double idleLinuxCpuPercent = -1; // the same process as Linux counts it
    double wineserverCpuPercent = -1;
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

bool MeasurePath(const Options& options, bool events, PathResult& result) {
    result.name = events ? "events + survey" : "survey only";
    WatcherProcess watcher;
    if (!watcher.Start(options.kestrafold, events)) {
        std::fprintf(stderr, "the watcher did not start\n");
        return false;
    }
    Pump(500);

    std::vector<HWND> windows;
    unsigned seed = 12345;
    for (int index = 0; index < options.windows; ++index) {
        seed = seed * 1103515245u + 12345u;
        Pump((seed >> 16) % 251);
        LARGE_INTEGER start, now;
        QueryPerformanceCounter(&start);
        HWND window = OpenWindow(index);
        if (!window)
            return false;
        windows.push_back(window);
        bool placed = false;
        for (;;) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            QueryPerformanceCounter(&now);
            if (IsPlaced(window)) {
                placed = true;
                break;
            }
            if (Seconds(start, now) > 5)
                break;
            MsgWaitForMultipleObjectsEx(0, nullptr, 2, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
        if (placed)
            result.reactionMs.push_back(Seconds(start, now) * 1000);
        else
            ++result.missed;
        std::fprintf(stderr, "\r%s: window %d of %d", result.name, index + 1, options.windows);
    }
    std::fprintf(stderr, "\n");

    for (int index = options.windows; index < options.idleWindows; ++index) {
        if (HWND window = OpenWindow(index))
            windows.push_back(window);
    }
    Pump(3000); // every window placed, nothing changing from here on
    std::fprintf(stderr, "%s: idle for %d s with %zu windows\n", result.name, options.idleSeconds,
                 windows.size());
    const unsigned long linuxPid = FindWatcherLinuxPid();
    const double linuxBefore = LinuxCpuSeconds(linuxPid);
    const double cpuBefore = watcher.CpuSeconds();
    const double serverBefore = LinuxCpuSeconds(options.wineserverPid);
    const unsigned long long wakeupsBefore = watcher.Wakeups();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    Pump(static_cast<DWORD>(options.idleSeconds) * 1000);
    QueryPerformanceCounter(&end);
    const unsigned long long wakeupsAfter = watcher.Wakeups();
    const double serverAfter = LinuxCpuSeconds(options.wineserverPid);
    const double cpuAfter = watcher.CpuSeconds();
    const double linuxAfter = LinuxCpuSeconds(linuxPid);
    const double elapsed = Seconds(start, end);
    result.idleCpuPercent = (cpuAfter - cpuBefore) / elapsed * 100;
    if (linuxBefore >= 0 && linuxAfter >= 0)
        result.idleLinuxCpuPercent = (linuxAfter - linuxBefore) / elapsed * 100;
    if (serverBefore >= 0 && serverAfter >= 0)
        result.wineserverCpuPercent = (serverAfter - serverBefore) / elapsed * 100;
    // The questions go to its hidden window, on another thread: they do not wake the worker.
    result.wakeupsPerSecond = static_cast<double>(wakeupsAfter - wakeupsBefore) / elapsed;

    std::fprintf(stderr, "%s: opening the menu during full runs\n", result.name);
    result.menuMs = MeasureMenu(watcher, 10);

    watcher.Stop();
    for (HWND window : windows)
        DestroyWindow(window);
    Pump(300);
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::wstring name = argv[index];
        const wchar_t* value = argv[index + 1];
        if (name == L"--kestrafold")
            options.kestrafold = value;
        else if (name == L"--windows")
            options.windows = _wtoi(value);
        else if (name == L"--idle-windows")
            options.idleWindows = _wtoi(value);
        else if (name == L"--idle-seconds")
            options.idleSeconds = _wtoi(value);
        else if (name == L"--wineserver-pid")
            options.wineserverPid = std::wcstoul(value, nullptr, 10);
    }
    if (options.kestrafold.empty()) {
        std::fprintf(stderr, "usage: kf_watch_bench --kestrafold PATH [--windows N] "
                             "[--idle-windows N] [--idle-seconds S] [--wineserver-pid PID]\n");
        return 2;
    }
    SetProcessDPIAware();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
    StoreRule();

    std::vector<PathResult> results(2);
    for (int path = 0; path < 2; ++path)
        if (!MeasurePath(options, path == 0, results[static_cast<size_t>(path)]))
            return 1;

    std::printf("| watcher path | reaction median | reaction p95 | goal | idle CPU, watcher "
                "(GetProcessTimes / Linux) | idle CPU, wineserver | wake-ups/s | goal |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const PathResult& result : results) {
        const double median = Percentile(result.reactionMs, 0.5);
        const double p95 = Percentile(result.reactionMs, 0.95);
        const bool reactionMet = result.missed == 0 && median <= 300 && p95 <= 1000;
        const double idleCpu = std::max(result.idleCpuPercent, result.idleLinuxCpuPercent);
        const bool idleMet = idleCpu <= 1.0 && result.wakeupsPerSecond <= 4.0;
        char linuxCpu[32] = "-";
        if (result.idleLinuxCpuPercent >= 0)
            std::snprintf(linuxCpu, sizeof linuxCpu, "%.2f %%", result.idleLinuxCpuPercent);
        char server[32] = "-";
        if (result.wineserverCpuPercent >= 0)
            std::snprintf(server, sizeof server, "%.2f %%", result.wineserverCpuPercent);
        std::printf("| %s | %.0f ms | %.0f ms | <= 300 / 1000 ms: %s%s | %.2f %% / %s | %s | "
                    "%.2f | <= 1 %%, <= 4/s: %s |\n",
                    result.name, median, p95, reactionMet ? "met" : "**missed**",
                    result.missed ? " (some never placed)" : "", result.idleCpuPercent, linuxCpu,
                    server, result.wakeupsPerSecond, idleMet ? "met" : "**missed**");
    }
    std::printf("\n%d windows for the reaction, %d open while idle for %d s.\n\n", options.windows,
                options.idleWindows, options.idleSeconds);
    std::printf("| watcher path | icon's menu open during a full run, median | max | samples | "
                "goal |\n|---|---|---|---|---|\n");
    for (const PathResult& result : results) {
        const double median = Percentile(result.menuMs, 0.5);
        const double worst = Percentile(result.menuMs, 1.0);
        std::printf("| %s | %.0f ms | %.0f ms | %zu | <= 100 ms: %s |\n", result.name, median,
                    worst, result.menuMs.size(),
                    !result.menuMs.empty() && worst <= 100 ? "met" : "**missed**");
    }
    return 0;
}
