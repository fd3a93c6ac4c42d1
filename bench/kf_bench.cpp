// Kestrafold's benchmarks: each of its operations against a bare Win32 program doing the same
// job from the same state, both timed in one run after warm-up runs, taking turns run by run;
// printed as a markdown table with each side's fastest run, lower quartile, median and slowest
// run, and the ratio of the lower quartiles.
//
// Adding a row: write each side as a Side (a function that does the work once and returns the
// milliseconds that count), time them together with Interleave, and push a Row with the times.
//
// How each operation is driven (see bench/README.md for the reasoning):
// - window-list refresh and placement run: a TForm1 built in this process, its button clicked
//   with a synchronous BM_CLICK (the path of a user's click: button, WM_COMMAND, handler) and
//   the window repainted (UpdateWindow) before the clock stops; the other programs' windows
//   belong to a separate window-farm process;
// - settings: LoadSettings / SaveSettings of that TForm1, called directly;
// - start-up and memory: the real Kestrafold.exe started with CreateProcess, timed to its main
//   window being shown and the process idle (WaitForInputIdle), then closed with WM_CLOSE.
//
// Usage: kf_bench.exe [--runs R] [--warmups W] [--sizes 100,1000,5000] [--placement-runs 7,3,1]
//                     [--no-startup] [--no-settings] [--raw] [--program-rows] [--putback-runs 9]
//                     [--kestrafold PATH] [--minimal PATH] [--farm PATH]
// A placement run costs N look-ups by title, each of which walks the windows (FindWindowW), so
// it grows with N squared for the program and the baseline alike; it has its own run counts,
// one per size (0 leaves it out for that size).

#include "app/Unit1.h"
#include "desktop_memory/memory.h"
#include "desktop_memory/restore_run.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/monitors.h"
#include "platform/system/window_undo.h"
#include "platform/ui/application.h"
#include "platform/wide.h"
#include "settings/stored_value.h"
#include "watcher_win32/acting/visible_run.h"
#include "watcher_win32/remembering/put_back.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// --- timing ---

double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Operation> double TimeMs(Operation&& operation) {
    const double start = NowMs();
    operation();
    return NowMs() - start;
}

// Handles this thread's pending messages (paints, activation) so they do not land in the
// next measurement.
void PumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// One side of a comparison: does its work once and returns the milliseconds of the part that
// counts, so that it can prepare or check its outcome outside the clock.
using Side = std::function<double()>;

// Runs every side `warmups` times untimed, then `runs` times timed, all sides once per run in
// an order that rotates run by run: whatever the machine's load does during a run falls on
// all sides alike, and no side always goes first. Gives each side's times, index = run.
// `pauseMs` between runs spreads the runs of a quick row over a few seconds: the machine's busy
// stretches last seconds, and a row whose runs all fall into one has no undisturbed run.
//
// Every timed side starts right after the thread has found its queue empty. Wine copies what a
// window has drawn to the X server when its thread goes idle, or, in a thread that has not been
// idle for 50 ms, in the middle of whatever it is doing: after the pause, the first side of the
// next run paid for that copy and the others did not, so a side's times depended on how often
// its turn came first (the program's refresh took 2.8 to 3.2 ms in every third run of a row with
// three sides, 2.3 to 2.5 ms in the others).
std::vector<std::vector<double>> Interleave(int warmups, int runs, const std::vector<Side>& sides,
                                            DWORD pauseMs = 0) {
    const std::size_t count = sides.size();
    for (int run = 0; run < warmups; ++run) {
        for (const Side& side : sides) {
            side();
            PumpMessages();
        }
    }
    std::vector<std::vector<double>> times(count);
    for (int run = 0; run < runs; ++run) {
        for (std::size_t turn = 0; turn < count; ++turn) {
            const std::size_t index = (turn + static_cast<std::size_t>(run)) % count;
            PumpMessages();
            times[index].push_back(sides[index]());
            PumpMessages();
        }
        if (pauseMs > 0)
            Sleep(pauseMs);
    }
    return times;
}

// --- the table ---

// One line of the table: an operation, the times (or sizes) of each side paired by run, and
// what is said about them, e.g. Row(L"settings load", ours, bare).Count(L"49").RatioGoal(1.5).
struct Row {
    Row(std::wstring operationName, std::vector<double> oursTimes, std::vector<double> bareTimes)
        : operation(std::move(operationName)), ours(std::move(oursTimes)),
          baseline(std::move(bareTimes)) {}
    Row& Count(std::wstring text) { return count = std::move(text), *this; }
    Row& Unit(std::wstring text) { return unit = std::move(text), *this; }
    // A goal on the ratio ours / baseline.
    Row& RatioGoal(double most) { return goal = most, absoluteGoal = false, *this; }
    // A goal on ours alone, in the row's unit.
    Row& AbsoluteGoal(double most) { return goal = most, absoluteGoal = true, *this; }
    Row& Note(std::wstring text) { return note = std::move(text), *this; }
    // The baseline does not do the same work: why, printed instead of a ratio.
    Row& NotSameWork(std::wstring why) { return notSameWork = std::move(why), *this; }

    std::wstring operation;
    std::vector<double> ours;
    std::vector<double> baseline;
    std::wstring count = L"-";
    std::wstring unit = L"ms";
    double goal = 0; // 0: none
    bool absoluteGoal = false;
    std::wstring note;
    std::wstring notSameWork;
};

// The lower quartile, nearest rank: the 12th fastest of 45 runs, the 2nd of 5, the fastest of 4
// or fewer. Other work on the machine only ever adds time: the fast end of a side's runs is its
// own cost, and the medians compare how much of the other work each side happened to catch.
// Not the single fastest run, nor the 5th of 45: one run now and then comes out faster than all
// the others (a renamed-window refresh at N = 100 once took 2.97 ms where the next fastest of 45
// took 3.35), and in some runs only four of 45 settings loads went undisturbed; ratios resting
// on those moved by 0.2 to 0.27 between runs, those of the lower quartiles by 0.15 at most.
double LowTail(std::vector<double> values) {
    if (values.empty())
        return 0;
    const std::size_t rank = (values.size() + 3) / 4; // ceil(25 % of the runs)
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank - 1),
                     values.end());
    return values[rank - 1];
}

// The ratio of the two sides' low tails (LowTail).
double RatioOf(const Row& row) {
    if (row.ours.empty() || row.baseline.empty())
        return 0;
    const double baseline = LowTail(row.baseline);
    return baseline > 0 ? LowTail(row.ours) / baseline : 0;
}

std::wstring Format(double value, const std::wstring& unit) {
    wchar_t text[64];
    if (unit == L"ms")
        std::swprintf(text, 64, value < 10 ? L"%.2f" : L"%.1f", value);
    else if (unit == L"MiB")
        std::swprintf(text, 64, L"%.2f", value);
    else
        std::swprintf(text, 64, L"%.0f", value);
    return text;
}

// "min / lower quartile / median / max unit", or the one value when there is one.
std::wstring FormatSpread(const std::vector<double>& values, const std::wstring& unit) {
    if (values.empty())
        return L"-";
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    if (values.size() == 1 || *least == *most)
        return Format(*least, unit) + L" " + unit;
    return Format(*least, unit) + L" / " + Format(LowTail(values), unit) + L" / " +
           Format(Median(values), unit) + L" / " + Format(*most, unit) + L" " + unit;
}

void PrintRow(std::FILE* out, const Row& row) {
    std::wstring ratio = L"-";
    std::wstring goal = L"-";
    std::wstring result = L"no goal";
    wchar_t text[64];
    if (row.goal > 0 && row.absoluteGoal) {
        std::swprintf(text, 64, L"<= %ls %ls", Format(row.goal, row.unit).c_str(),
                      row.unit.c_str());
        goal = text;
        result = Median(row.ours) <= row.goal ? L"met" : L"**missed**";
    } else if (row.goal > 0) {
        std::swprintf(text, 64, L"<= %.1f", row.goal);
        goal = text;
    }
    if (!row.notSameWork.empty()) {
        result = L"no ratio: " + row.notSameWork;
    } else if (!row.baseline.empty()) {
        const double value = RatioOf(row);
        std::swprintf(text, 64, L"%.2f", value);
        ratio = text;
        if (row.goal > 0 && !row.absoluteGoal)
            result = value <= row.goal ? L"met" : L"**missed**";
    }
    std::fwprintf(out, L"| %ls | %ls | %ls | %ls | %ls | %ls | %ls%ls%ls |\n",
                  row.operation.c_str(), row.count.c_str(),
                  FormatSpread(row.ours, row.unit).c_str(),
                  FormatSpread(row.baseline, row.unit).c_str(), ratio.c_str(), goal.c_str(),
                  result.c_str(), row.note.empty() ? L"" : L" ", row.note.c_str());
    std::fflush(out);
}

void PrintTable(const std::vector<Row>& rows) {
    std::wprintf(L"| operation | N | ours (min / p25 / median / max) | baseline (min / p25 / "
                 L"median / max) | ratio | goal | result |\n");
    std::wprintf(L"|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows)
        PrintRow(stdout, row);
}

// Every time behind a row, run by run, for a closer look at its spread (--raw).
void PrintRawTimes(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        for (const auto& [side, times] :
             {std::pair{L"ours", &row.ours}, std::pair{L"baseline", &row.baseline}}) {
            std::fwprintf(stderr, L"raw | %ls | %ls | %ls |", row.operation.c_str(),
                          row.count.c_str(), side);
            for (const double time : *times)
                std::fwprintf(stderr, L" %.3f", time);
            std::fwprintf(stderr, L"\n");
        }
    }
}

// Each finished row also goes to the progress output at once, so a long run that is cut short
// still leaves what it measured.
void ReportNewRows(const std::vector<Row>& rows) {
    static std::size_t reported = 0;
    for (; reported < rows.size(); ++reported)
        PrintRow(stderr, rows[reported]);
}

// --- message boxes ---

// The closing message of a placement run (and any error box) is a modal box; the benchmark
// suppresses its creation so that the handler runs straight through, and counts what it
// suppressed.
int suppressedBoxes = 0;

LRESULT CALLBACK SuppressMessageBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t className[16] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
        if (std::wcscmp(className, L"#32770") == 0) {
            ++suppressedBoxes;
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// --- processes ---

std::wstring ModuleDirectory() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L"\\/") + 1);
}

PROCESS_INFORMATION StartProcess(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // Under a heavy load Wine now and then fails to start a process (ERROR_INTERNAL_ERROR); a
    // second try a moment later succeeds.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &info))
            return info;
        const DWORD error = GetLastError();
        if (attempt == 3)
            Fail("cannot start a program: error " + std::to_string(error));
        std::fwprintf(stderr, L"  starting a program failed (error %lu); trying again\n",
                      static_cast<unsigned long>(error));
        Sleep(500);
    }
}

void EndProcess(PROCESS_INFORMATION& info, DWORD waitMs) {
    if (WaitForSingleObject(info.hProcess, waitMs) != WAIT_OBJECT_0) {
        std::fwprintf(stderr, L"a process did not end in time; terminating it\n");
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, 5000);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    info = {};
}

struct WindowSearch {
    DWORD processId;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK FindVisibleWindowOfProcess(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (processId == search->processId && IsWindowVisible(window) &&
        std::wcscmp(className, search->windowClass) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct StartupSample {
    double msToIdle = 0;
    double peakWorkingSetMiB = 0;
};

// From CreateProcess to the main window shown and the process waiting for input; then the
// peak working set so far; then the program is closed as a user would close it.
StartupSample MeasureStartup(const std::wstring& exe, const wchar_t* mainWindowClass) {
    StartupSample sample;
    const double start = NowMs();
    PROCESS_INFORMATION info = StartProcess(exe, L"");
    if (WaitForInputIdle(info.hProcess, 30000) != 0)
        Fail("program did not become idle");
    WindowSearch search{info.dwProcessId, mainWindowClass, nullptr};
    // Idle normally comes after the window is shown; poll briefly in case it does not.
    while (EnumWindows(FindVisibleWindowOfProcess, reinterpret_cast<LPARAM>(&search)),
           !search.found) {
        if (NowMs() - start > 30000)
            Fail("main window never appeared");
        Sleep(0);
    }
    sample.msToIdle = NowMs() - start;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(info.hProcess, &counters, sizeof(counters)))
        sample.peakWorkingSetMiB = static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    EndProcess(info, 20000);
    // The wineserver and the X server are still tidying up after the ended process for a
    // moment: not in the next start's time.
    Sleep(100);
    return sample;
}

double FileSizeBytes(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        Fail("cannot read the size of an executable");
    return static_cast<double>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                               data.nFileSizeLow);
}

// A separate process with `count` top-level windows titled "kfbench window NNNNN".
class WindowFarm {
public:
    WindowFarm(const std::wstring& exe, int count) {
        const std::wstring eventName = L"kfbench-farm-" + std::to_wstring(GetCurrentProcessId()) +
                                       L"-" + std::to_wstring(count);
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, (eventName + L"-ready").c_str());
        settled_ = CreateEventW(nullptr, FALSE, FALSE, (eventName + L"-settled").c_str());
        info_ = StartProcess(exe, std::to_wstring(count) + L" " + eventName + L"-ready " +
                                      eventName + L"-settled");
        HANDLE waitFor[2] = {ready, info_.hProcess};
        const DWORD result = WaitForMultipleObjects(2, waitFor, FALSE, 600000);
        CloseHandle(ready);
        if (result != WAIT_OBJECT_0) {
            Stop();
            Fail("the window farm did not come up");
        }
    }
    WindowFarm(const WindowFarm&) = delete;
    WindowFarm& operator=(const WindowFarm&) = delete;
    ~WindowFarm() {
        Stop();
        CloseHandle(settled_);
    }

    // Waits until the farm has handled everything sent to it and painted what that changed,
    // so that no side's clock runs while the farm is still busy with the other side's work.
    void Settle() const {
        constexpr UINT kSettleRequest = WM_APP + 1; // as in window_farm.cpp
        ResetEvent(settled_);
        PostMessageW(AnyWindow(), kSettleRequest, 0, 0);
        HANDLE waitFor[2] = {settled_, info_.hProcess};
        if (WaitForMultipleObjects(2, waitFor, FALSE, 60000) != WAIT_OBJECT_0)
            Fail("the window farm did not settle");
        // What it drew last reaches the X server a moment later.
        Sleep(5);
        PumpMessages();
    }

    HWND AnyWindow() const { return FindWindowW(L"KfBenchFarmWindow", nullptr); }

private:
    void Stop() {
        if (!info_.hProcess)
            return;
        PostThreadMessageW(info_.dwThreadId, WM_QUIT, 0, 0);
        EndProcess(info_, 60000);
    }

    HANDLE settled_ = nullptr;
    PROCESS_INFORMATION info_{};
};

// --- the bare baselines ---

BOOL CALLBACK CollectTitle(HWND window, LPARAM param) {
    auto* titles = reinterpret_cast<std::vector<std::wstring>*>(param);
    wchar_t buffer[256];
    const int length = GetWindowTextW(window, buffer, 256);
    titles->emplace_back(buffer, length > 0 ? length : 0);
    return TRUE;
}

std::size_t BareWindowList() {
    std::vector<std::wstring> titles;
    EnumWindows(CollectTitle, reinterpret_cast<LPARAM>(&titles));
    std::sort(titles.begin(), titles.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                              static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size())) == CSTR_LESS_THAN;
    });
    return titles.size();
}

struct Placement {
    int x, y, width, height;
};

void BarePlacement(const std::vector<std::wstring>& titles, const Placement& place,
                   bool bringToForeground) {
    for (const std::wstring& title : titles) {
        HWND window = FindWindowW(nullptr, title.c_str());
        if (!window)
            continue;
        ShowWindow(window, SW_SHOWNORMAL);
        SetWindowPos(window, HWND_TOP, place.x, place.y, place.width, place.height, 0);
        if (bringToForeground)
            SetForegroundWindow(window);
    }
}

struct StoredSetting {
    std::wstring key;
    const wchar_t* valueName;
    std::wstring text;
    HWND control; // the form's edit box or check box that shows the value
};

// How the program stores a check box (as its original did).
constexpr wchar_t kCheckedText[] = L"-1";
constexpr wchar_t kUncheckedText[] = L"0";

bool IsTextSetting(const StoredSetting& setting) {
    return std::wcscmp(setting.valueName, L"Text") == 0;
}

void BareReadSettings(std::vector<StoredSetting>& settings) {
    for (StoredSetting& setting : settings) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, setting.key.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            continue;
        wchar_t buffer[512];
        DWORD type = 0;
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        if (RegQueryValueExW(key, setting.valueName, nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            buffer[size / sizeof(wchar_t)] = L'\0';
            setting.text = buffer;
        }
        RegCloseKey(key);
    }
}

// What a bare program that shows the values pays on top of the registry calls.
void BareShowSettings(const std::vector<StoredSetting>& settings) {
    for (const StoredSetting& setting : settings) {
        if (IsTextSetting(setting))
            SetWindowTextW(setting.control, setting.text.c_str());
        else
            SendMessageW(setting.control, BM_SETCHECK,
                         setting.text == kCheckedText ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// What the controls show, as the texts they are stored as.
void BareCollectSettings(std::vector<StoredSetting>& settings) {
    for (StoredSetting& setting : settings) {
        if (IsTextSetting(setting)) {
            wchar_t buffer[512];
            const int length = GetWindowTextW(setting.control, buffer, 512);
            setting.text.assign(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
        } else {
            setting.text = SendMessageW(setting.control, BM_GETCHECK, 0, 0) == BST_CHECKED
                               ? kCheckedText
                               : kUncheckedText;
        }
    }
}

void BareWriteSettings(const std::vector<StoredSetting>& settings) {
    for (const StoredSetting& setting : settings) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, setting.key.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            continue;
        RegSetValueExW(key, setting.valueName, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(setting.text.c_str()),
                       static_cast<DWORD>((setting.text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
}

// --- the benchmark itself ---

// Above this many windows the reference loops are left out: each costs minutes.
constexpr int kReferenceLimit = 100;
// Start-ups and operations that take milliseconds are timed this many times more often than
// --runs says: a few seconds more buy a median that a busy moment of the machine cannot move.
constexpr int kStartupRunsFactor = 5;
constexpr int kQuickRunsFactor = 5;
constexpr DWORD kQuickRunsPauseMs = 50;

struct Options {
    int runs = 9;
    int warmups = 2;
    std::vector<int> sizes{100, 1000, 5000};
    std::vector<int> placementRuns{7, 3, 1}; // by position in sizes; the last one repeats
    bool startup = true;
    bool settings = true;
    bool raw = false;
    bool programRows = false; // rows 2 and 3 name programs (no window is theirs)
    int putBackRuns = 9; // the put-back of every window's place, at 100 windows; 0 leaves it out
    std::wstring kestrafold;
    std::wstring minimal;
    std::wstring minimalWithManifest;
    std::wstring controlsWindow;
    std::wstring farm;
};

std::u16string ToU16(const std::wstring& text) {
    return kf::FromWide(text);
}

std::wstring Number(int value) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%d", value);
    std::wstring digits(text);
    // 5000 -> 5,000
    for (int position = static_cast<int>(digits.size()) - 3; position > 0; position -= 3)
        digits.insert(static_cast<std::size_t>(position), L",");
    return digits;
}

void BenchStartup(const Options& options, std::vector<Row>& rows) {
    // Every program is started as often as the others, in rotating order; the warm-up starts
    // fill the file cache and start the wineserver's own caches for all of them.
    std::vector<double> oursMemory, bareMemory;
    const auto start = [](const std::wstring& exe, const wchar_t* windowClass,
                          std::vector<double>* memory) -> Side {
        return [&exe, windowClass, memory] {
            const StartupSample sample = MeasureStartup(exe, windowClass);
            if (memory)
                memory->push_back(sample.peakWorkingSetMiB);
            return sample.msToIdle;
        };
    };
    const int runs = options.runs * kStartupRunsFactor;
    const auto times = Interleave(options.warmups, runs,
                                  {start(options.kestrafold, L"TForm1", &oursMemory),
                                   start(options.minimal, L"KfBenchMinimal", &bareMemory),
                                   start(options.minimalWithManifest, L"KfBenchMinimal", nullptr),
                                   start(options.controlsWindow, L"KfBenchControls", nullptr)});
    // The warm-up starts recorded memory too: only the timed runs count.
    oursMemory.erase(oursMemory.begin(), oursMemory.end() - runs);
    bareMemory.erase(bareMemory.begin(), bareMemory.end() - runs);

    rows.push_back(Row(L"start-up to shown and idle", times[0], times[1]).RatioGoal(1.5));
    rows.push_back(
        Row(L"start-up vs the empty window with Kestrafold's manifest", times[0], times[2])
            .Note(L"(for reference)"));
    rows.push_back(
        Row(L"start-up vs a bare window with 83 controls like Kestrafold's", times[0], times[3])
            .Note(L"(for reference)"));
    rows.push_back(Row(L"peak working set after start", oursMemory, bareMemory).Unit(L"MiB"));
    rows.push_back(Row(L"size of the executable", {FileSizeBytes(options.kestrafold) / 1048576.0},
                       {FileSizeBytes(options.minimal) / 1048576.0})
                       .Unit(L"MiB")
                       .AbsoluteGoal(1.0));
}

// Fails unless the registry holds exactly what the form's controls show: then loading puts
// into the controls what they already show, and saving writes what the registry already
// holds, for the program and the bare loops alike, run after run.
void CheckSettingsMatchForm(std::vector<StoredSetting> settings) {
    std::vector<StoredSetting> shown = settings;
    BareReadSettings(settings);
    BareCollectSettings(shown);
    for (std::size_t index = 0; index < settings.size(); ++index)
        if (settings[index].text != shown[index].text)
            Fail("the stored settings differ from what the form shows");
}

void BenchSettings(const Options& options, TForm1& form, std::vector<Row>& rows) {
    std::vector<StoredSetting> settings;
    for (int index = 0; index < form.ComponentCount(); ++index) {
        const kf::TControl& control = form.Components(index);
        const kf::StoredKind kind = kf::StoredKindOfClass(control.ClassName());
        if (kind == kf::StoredKind::None)
            continue;
        const std::u16string key = kf::SettingsKeyFor(control.Name());
        settings.push_back({std::wstring(key.begin(), key.end()),
                            kind == kf::StoredKind::Text ? L"Text" : L"Checked", L"",
                            control.Handle()});
    }
    // A first save creates the keys; every later save, of either side, finds them and writes
    // the contents they already hold.
    form.SaveSettings();
    CheckSettingsMatchForm(settings);
    // The program loads while its window is being created and saves after it has been hidden:
    // the window is hidden here as well.
    ShowWindow(form.Handle(), SW_HIDE);
    PumpMessages();

    const int runs = options.runs * kQuickRunsFactor;
    std::vector<StoredSetting> bare = settings;
    const auto load = Interleave(options.warmups, runs,
                                 {[&] { return TimeMs([&] { form.LoadSettings(); }); },
                                  [&] {
                                      return TimeMs([&] {
                                          BareReadSettings(bare);
                                          BareShowSettings(bare);
                                      });
                                  },
                                  [&] { return TimeMs([&] { BareReadSettings(bare); }); }},
                                 kQuickRunsPauseMs);
    const auto save = Interleave(options.warmups, runs,
                                 {[&] { return TimeMs([&] { form.SaveSettings(); }); },
                                  [&] {
                                      return TimeMs([&] {
                                          BareCollectSettings(bare);
                                          BareWriteSettings(bare);
                                      });
                                  }},
                                 kQuickRunsPauseMs);
    CheckSettingsMatchForm(settings);

    const std::wstring count = std::to_wstring(settings.size()) + L" values";
    rows.push_back(Row(L"settings load (LoadSettings)", load[0], load[1])
                       .Count(count)
                       .RatioGoal(1.5)
                       .Note(L"(bare: registry reads + setting the same controls)"));
    rows.push_back(Row(L"settings load vs bare registry reads alone", load[0], load[2])
                       .Count(count)
                       .NotSameWork(L"the bare loop sets no controls"));
    rows.push_back(Row(L"settings save (SaveSettings)", save[0], save[1])
                       .Count(count)
                       .RatioGoal(1.5)
                       .Note(L"(bare: reading the same controls + registry writes)"));
    form.ShowFirst(SW_SHOWNORMAL);
    PumpMessages();
}

void SetRow1(TForm1& form, const std::u16string& title, const Placement& place) {
    form.txtProgram1.SetText(title);
    form.txtTop1.SetText(ToU16(std::to_wstring(place.x)));
    form.txtLeft1.SetText(ToU16(std::to_wstring(place.y)));
    form.txtBottom1.SetText(ToU16(std::to_wstring(place.width)));
    form.txtRight1.SetText(ToU16(std::to_wstring(place.height)));
    form.chkMax1.SetChecked(false);
}

bool IsPlacedAt(HWND window, const Placement& place) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.left == place.x && rect.top == place.y && rect.right - rect.left == place.width &&
           rect.bottom - rect.top == place.height;
}

// The click's run as it was before each window's outcome was read and reported: the eight rows
// through ApplyRule with nothing recording them, the minimize step and the foreground step. The
// closing message is left out here; the click's is kept from opening by the hook.
void RunWithoutOutcomes(TForm1& form) {
    form.ApplyRule(form.txtProgram1.Text(), form.txtTop1.Text(), form.txtLeft1.Text(),
                   form.txtBottom1.Text(), form.txtRight1.Text(), form.chkMax1.Checked());
    form.ApplyRule(form.txtProgram2.Text(), form.txtTop2.Text(), form.txtLeft2.Text(),
                   form.txtBottom2.Text(), form.txtRight2.Text(), form.chkMax2.Checked());
    form.ApplyRule(form.txtProgram3.Text(), form.txtTop3.Text(), form.txtLeft3.Text(),
                   form.txtBottom3.Text(), form.txtRight3.Text(), form.chkMax3.Checked());
    form.ApplyRule(form.txtProgram4.Text(), form.txtTop4.Text(), form.txtLeft4.Text(),
                   form.txtBottom4.Text(), form.txtRight4.Text(), form.chkMax4.Checked());
    form.ApplyRule(form.txtProgram5.Text(), form.txtTop5.Text(), form.txtLeft5.Text(),
                   form.txtBottom5.Text(), form.txtRight5.Text(), form.chkMax5.Checked());
    form.ApplyRule(form.txtProgram6.Text(), form.txtTop6.Text(), form.txtLeft6.Text(),
                   form.txtBottom6.Text(), form.txtRight6.Text(), form.chkMax6.Checked());
    form.ApplyRule(form.txtProgram7.Text(), form.txtTop7.Text(), form.txtLeft7.Text(),
                   form.txtBottom7.Text(), form.txtRight7.Text(), form.chkMax7.Checked());
    form.ApplyRule(form.txtProgram8.Text(), form.txtTop8.Text(), form.txtLeft8.Text(),
                   form.txtBottom8.Text(), form.txtRight8.Text(), form.chkMax8.Checked());
    if (form.chkMinimize.Checked())
        form.Application().Minimize();
    SetForegroundWindow(form.Handle());
}

double ClickMs(TForm1& form, kf::TButton& button) {
    return TimeMs([&] {
        SendMessageW(button.Handle(), BM_CLICK, 0, 0);
        UpdateWindow(form.Handle());
    });
}

// The bare window list as the handler of the program's own WL_Refresh button, clicked the same
// way: the click's own path (the button drawn pressed and released, WM_COMMAND, the repaint)
// is then on both sides, and the difference is the program's refresh itself.
double BareListFromTheButton(TForm1& form) {
    auto handler = std::move(form.WL_Refresh.OnClick);
    form.WL_Refresh.OnClick = [](kf::TObject&) { BareWindowList(); };
    const double ms = ClickMs(form, form.WL_Refresh);
    form.WL_Refresh.OnClick = std::move(handler);
    return ms;
}

// Window-list refresh, first with the same windows each time (the list is left as it is),
// then with one window renamed before every run of either side (the list is rebuilt and
// redrawn).
void BenchRefresh(const Options& options, TForm1& form, const WindowFarm& farm, int count,
                  std::vector<Row>& rows) {
    // Each rename gives a title never used before, so that every run of the program finds a
    // window list different from the one it left (with two titles taken in turn, the program
    // would find its own last list again whenever the sides' turns line up).
    HWND renamed = farm.AnyWindow();
    wchar_t originalTitle[256] = {};
    GetWindowTextW(renamed, originalTitle, 256);
    int renames = 0;
    const auto renameOne = [&] {
        const std::wstring title =
            std::wstring(originalTitle) + L" renamed " + std::to_wstring(++renames);
        SetWindowTextW(renamed, title.c_str());
        // The farm redraws the caption: done before the clock starts, not during the run.
        farm.Settle();
    };
    const int runs = options.runs * kQuickRunsFactor;
    for (const bool changing : {false, true}) {
        std::size_t bareCount = 0;
        const auto times = Interleave(options.warmups, runs,
                                      {[&] {
                                           if (changing)
                                               renameOne();
                                           return ClickMs(form, form.WL_Refresh);
                                       },
                                       [&] {
                                           if (changing)
                                               renameOne();
                                           return TimeMs([&] { bareCount = BareWindowList(); });
                                       },
                                       [&] {
                                           if (changing)
                                               renameOne();
                                           return BareListFromTheButton(form);
                                       }},
                                      kQuickRunsPauseMs);
        const int listed = form.ListBox1.Count();
        if (listed < count)
            Fail("the window list misses farm windows");
        rows.push_back(Row(changing ? L"window-list refresh, one window renamed before each"
                                    : L"window-list refresh (WL_Refresh click), same windows",
                           times[0], times[1])
                           .Count(Number(count))
                           .RatioGoal(1.2)
                           .Note(L"(" + std::to_wstring(listed) + L" lines / " +
                                 std::to_wstring(bareCount) + L" titles)"));
        rows.push_back(Row(changing ? L"refresh after a rename vs the bare loop clicked like it"
                                    : L"refresh, same windows, vs the bare loop clicked like it",
                           times[0], times[2])
                           .Count(Number(count))
                           .Note(L"(for reference: the bare loop as the button's handler)"));
    }
    SetWindowTextW(renamed, originalTitle);
    SendMessageW(form.WL_Refresh.Handle(), BM_CLICK, 0, 0);
    PumpMessages();
}

// Placement run: row 1 matches every farm window, rows 2 to 8 match none. With `programRows`,
// rows 2 and 3 name programs that have no window here, so that every listed title is looked up
// by program: the run reads the program of every farm window.
void BenchPlacement(TForm1& form, const WindowFarm& farm, int count, int placementRuns,
                    std::vector<Row>& rows, bool programRows) {
    std::vector<std::wstring> farmTitles;
    for (const std::u16string& line : form.ListBox1.Lines())
        if (line.find(u"kfbench") != std::u16string::npos)
            farmTitles.emplace_back(line.begin(), line.end());
    for (TEdit* title : {&form.txtProgram2, &form.txtProgram3, &form.txtProgram4, &form.txtProgram5,
                         &form.txtProgram6, &form.txtProgram7, &form.txtProgram8})
        title->SetText(u"no window is called this");
    if (programRows) {
        form.txtProgram2.SetText(u"notepad.exe");
        form.txtProgram3.SetText(u"kf_no_such_program.exe kfbench");
    }
    form.chkMinimize.SetChecked(false);

    // Every run moves every window: each side places them at its own rectangle, and after each
    // the farm is given time to settle and one window is checked.
    const Placement oursPlace{40, 30, 300, 200};
    const Placement barePlace{90, 60, 320, 220};
    const Placement referencePlace{140, 90, 280, 180};
    HWND probe = FindWindowW(nullptr, farmTitles.front().c_str());
    const auto settleAndCheck = [&](const Placement& place, const char* failure) {
        farm.Settle();
        if (!IsPlacedAt(probe, place))
            Fail(failure);
    };
    // Every side starts from the same state: the farm's windows placed, raised and activated
    // one after another by the same untimed pass, then the form in the foreground, as when a
    // user presses its button, and the farm done with everything that changed. Without the
    // pass each side started from what the side before it had left (with the turns rotating,
    // always the same side before it): which farm window was active last and in what order the
    // windows lay, and the program's run took 20 % longer after one side than after another.
    const Placement startPlace{15, 15, 290, 190};
    const auto startFromForm = [&] {
        BarePlacement(farmTitles, startPlace, true);
        farm.Settle();
        SetForegroundWindow(form.Handle());
        farm.Settle();
    };
    // The run's second look waits first, for programs that put their windows back: that pause
    // is timed on its own and left out of the run's time.
    double recheckWaitMs = 0;
    const auto realWait = form.recheckWait;
    const auto timedWait = [&] { recheckWaitMs += TimeMs(realWait); };
    double longestWaitMs = 0;
    std::vector<Side> sides{
        [&] {
            SetRow1(form, u"kfbench", oursPlace);
            startFromForm();
            recheckWaitMs = 0;
            form.recheckWait = timedWait;
            const double ms = ClickMs(form, form.btnKestrafold) - recheckWaitMs;
            form.recheckWait = realWait;
            longestWaitMs = std::max(longestWaitMs, recheckWaitMs);
            settleAndCheck(oursPlace, "the placement run did not place the windows");
            return ms;
        },
        [&] {
            startFromForm();
            const double ms = TimeMs([&] { BarePlacement(farmTitles, barePlace, false); });
            settleAndCheck(barePlace, "the bare loop did not place the windows");
            return ms;
        }};
    // The run without its outcomes read and reported: what the outcome check costs.
    const Placement withoutPlace{65, 45, 310, 210};
    sides.push_back([&] {
        SetRow1(form, u"kfbench", withoutPlace);
        startFromForm();
        const double ms = TimeMs([&] {
            RunWithoutOutcomes(form);
            UpdateWindow(form.Handle());
        });
        settleAndCheck(withoutPlace, "the run without outcomes did not place the windows");
        return ms;
    });
    // The button's run without its second look: what the look costs, its pause left out.
    const Placement noRecheckPlace{75, 50, 305, 205};
    sides.push_back([&] {
        SetRow1(form, u"kfbench", noRecheckPlace);
        startFromForm();
        form.recheckWait = nullptr;
        const double ms = ClickMs(form, form.btnKestrafold);
        form.recheckWait = realWait;
        settleAndCheck(noRecheckPlace, "the run without the second look did not place the windows");
        return ms;
    });
    // The same loop that also brings each window forward, as the program must: what the
    // foreground step costs on its own (small sizes only, it is one more slow loop).
    if (count <= kReferenceLimit)
        sides.push_back([&] {
            startFromForm();
            const double ms = TimeMs([&] { BarePlacement(farmTitles, referencePlace, true); });
            settleAndCheck(referencePlace, "the bare loop did not place the windows");
            return ms;
        });
    // One untimed run of each side up to 1,000 windows; beyond, one run takes minutes.
    const int warmups = count <= 1000 ? 1 : 0;
    const int boxesBefore = suppressedBoxes;
    const auto times = Interleave(warmups, placementRuns, sides);
    if (suppressedBoxes - boxesBefore != 2 * (warmups + placementRuns))
        Fail("the placement run showed an unexpected message box");

    std::wstring note = L"(" + std::to_wstring(farmTitles.size()) + L" windows";
    if (placementRuns < 3)
        note += L", " + std::to_wstring(placementRuns) + (placementRuns == 1 ? L" run" : L" runs");
    rows.push_back(Row(L"placement run (btnKestrafold click)", times[0], times[1])
                       .Count(Number(count))
                       .RatioGoal(1.2)
                       .Note(note + L")"));
    rows.push_back(
        Row(L"placement run with the outcome check vs the same run without it", times[0], times[2])
            .Count(Number(count))
            .RatioGoal(1.1)
            .Note(L"(each window's outcome read once it has settled, and line 1)"));
    rows.push_back(
        Row(L"placement run with the second look vs the same run without it", times[0], times[3])
            .Count(Number(count))
            .RatioGoal(1.1)
            .Note(L"(the look's own pause left out: at most " +
                  std::to_wstring(static_cast<int>(longestWaitMs + 0.5)) + L" ms)"));
    if (times.size() > 4)
        rows.push_back(Row(L"placement run vs bare loop + SetForegroundWindow", times[0], times[4])
                           .Count(Number(count))
                           .Note(L"(for reference)"));
}

// Put-back of every window's place for the arrangement present: the record is built in the
// benchmark through the memory's own KeepPlaces, each farm window at a place of its own; before
// every side the windows are moved away (untimed) and the farm settled; the program's side is
// PutBackWindows, the watcher's and /restore's path (the windows read afresh, the plan, the quiet
// run over given windows with its undo record); the bare loop makes the run's placing calls on
// the same windows to the same places: SetWindowPos (asynchronous, no activation, no z-order
// change) and a wait for the window to answer (SendMessageTimeout(WM_NULL)).
void BenchPutBack(const WindowFarm& farm, int count, int runs, std::vector<Row>& rows) {
    const kf::Arrangement present = kf::PresentArrangement();
    std::vector<kf::OpenWindow> open;
    for (const kf::OpenWindow& window : kf::OpenMainWindows())
        if (window.title.rfind(u"kfbench window ", 0) == 0)
            open.push_back(window);
    if (open.empty())
        Fail("the put-back found no farm window");
    kf::PlacesRecord record;
    record.arrangement = present;
    std::vector<kf::KeptWindow> kept;
    for (std::size_t index = 0; index < open.size(); ++index) {
        kf::StoodWindow stood;
        stood.title = open[index].title;
        stood.program = open[index].program;
        stood.identity = open[index].identity;
        stood.monitor = 0;
        stood.place = {static_cast<std::int32_t>(20 + (index % 10) * 40),
                       static_cast<std::int32_t>(20 + (index / 10 % 10) * 30), 330, 230};
        kept.push_back({stood, true});
    }
    kf::KeepPlaces(record, kept, open);
    if (record.windows.size() != open.size())
        Fail("the put-back's record does not hold every farm window");

    const auto moveAway = [&] {
        for (const kf::StoodWindow& stood : record.windows)
            SetWindowPos(reinterpret_cast<HWND>(stood.identity.window), nullptr, 600, 400, 250, 170,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        farm.Settle();
    };
    const auto checkPutBack = [&](const char* failure) {
        farm.Settle();
        for (const kf::StoodWindow& stood : record.windows) {
            RECT rect{};
            GetWindowRect(reinterpret_cast<HWND>(stood.identity.window), &rect);
            if (rect.left != stood.place.x || rect.top != stood.place.y ||
                rect.right - rect.left != stood.place.width ||
                rect.bottom - rect.top != stood.place.height)
                Fail(failure);
        }
    };
    std::size_t placedReports = 0;
    std::vector<Side> sides{
        [&] {
            moveAway();
            kf::Win32WindowSnapshots snapshots;
            kf::UndoRecorder undo(snapshots);
            kf::StoredRunResult result;
            const double ms =
                TimeMs([&] { result = kf::PutBackWindows(record, present, {}, &undo); });
            placedReports = result.reports.size();
            checkPutBack("the put-back did not put every window back");
            return ms;
        },
        [&] {
            moveAway();
            const double ms = TimeMs([&] {
                for (const kf::StoodWindow& stood : record.windows) {
                    HWND window = reinterpret_cast<HWND>(stood.identity.window);
                    SetWindowPos(window, HWND_TOP, stood.place.x, stood.place.y, stood.place.width,
                                 stood.place.height,
                                 SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE | SWP_NOZORDER);
                    DWORD_PTR answer = 0;
                    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
                }
            });
            checkPutBack("the bare loop did not put every window back");
            return ms;
        },
        // What of the put-back is reading the windows afresh (each window's facts, program and
        // title), which the bare loop, given its windows, does not do.
        [&] {
            moveAway();
            std::size_t found = 0;
            const double ms = TimeMs([&] { found = kf::OpenMainWindows().size(); });
            if (found < record.windows.size())
                Fail("the put-back's reading missed farm windows");
            return ms;
        }};
    // The quiet run over the same windows' requests, planned once beforehand: the put-back
    // without the reading and the plan.
    const std::vector<kf::OpenWindow> allOpen = kf::OpenMainWindows();
    const std::vector<kf::PlacementRequest> requests =
        kf::RestoreRequestsOf(kf::PlanRestore(record, allOpen, present), allOpen,
                              std::vector<bool>(allOpen.size(), false));
    if (requests.size() != record.windows.size())
        Fail("the put-back's plan does not hold every farm window");
    sides.push_back([&] {
        moveAway();
        kf::Win32WindowSnapshots snapshots;
        kf::UndoRecorder undo(snapshots);
        const double ms = TimeMs([&] {
            kf::PlaceGivenWindowsQuietly(requests, undo, kf::EnumerateMonitorAreas(), false);
        });
        checkPutBack("the quiet run did not put every window back");
        return ms;
    });
    const auto times = Interleave(1, runs, sides);
    if (placedReports != record.windows.size())
        Fail("the put-back did not report every window");
    rows.push_back(Row(L"put back every window's place (PutBackWindows)", times[0], times[1])
                       .Count(Number(count))
                       .RatioGoal(1.2)
                       .Note(L"(" + std::to_wstring(record.windows.size()) +
                             L" windows; bare: SetWindowPos + SendMessageTimeout each)"));
    rows.push_back(
        Row(L"put back vs reading the open windows alone (OpenMainWindows)", times[0], times[2])
            .Count(Number(count))
            .NotSameWork(L"the reading is the first part of the put-back"));
    rows.push_back(
        Row(L"the quiet run alone (PlaceGivenWindowsQuietly) vs the bare loop", times[3], times[1])
            .Count(Number(count))
            .Note(L"(for reference: the put-back without reading and plan)"));
}

void BenchWindowCount(const Options& options, TForm1& form, int count, int placementRuns,
                      std::vector<Row>& rows) {
    const double farmStart = NowMs();
    WindowFarm farm(options.farm, count);
    std::fwprintf(stderr, L"  %d windows up in %.1f s\n", count, (NowMs() - farmStart) / 1000);
    // The farm's windows open on top of the form. A user clicks a form that is in front, and
    // a form behind other windows paints through a clipped region at another cost: the form
    // goes to the front and stays there for the refresh rows.
    SetForegroundWindow(form.Handle());
    SetWindowPos(form.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    farm.Settle();

    BenchRefresh(options, form, farm, count, rows);
    ReportNewRows(rows);
    if (placementRuns > 0) // 0 leaves the placement run out for this size
        BenchPlacement(form, farm, count, placementRuns, rows, options.programRows);
    if (options.putBackRuns > 0 && count <= kReferenceLimit) {
        ReportNewRows(rows);
        BenchPutBack(farm, count, options.putBackRuns, rows);
    }
}

void PrintFooter(const Options& options) {
    std::wprintf(L"\nTimed runs of each side: %d (start-up), %d (settings, window-list refresh)",
                 options.runs * kStartupRunsFactor, options.runs * kQuickRunsFactor);
    std::wstring placement;
    for (std::size_t index = 0; index < options.sizes.size(); ++index)
        placement += (placement.empty() ? L"" : L", ") +
                     std::to_wstring(
                         options.placementRuns[std::min(index, options.placementRuns.size() - 1)]) +
                     L" at " + Number(options.sizes[index]);
    if (!placement.empty())
        std::wprintf(L", placement run %ls", placement.c_str());
    std::wprintf(
        L"; before them %d untimed runs of each side (placement run: 1, none above 1,000 "
        L"windows). The sides take turns within each run, in an order that rotates run "
        L"by run; quick rows pause 50 ms between runs; the placement run starts every side "
        L"from the same state. Ratio: ours' lower quartile (p25, nearest rank: the 12th fastest "
        L"of 45 runs, the 2nd of 5, the fastest of 4 or fewer) to the baseline's.\n",
        options.warmups);
}

std::vector<int> NumberList(const std::wstring& text, int least) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L',', start);
        numbers.push_back(std::max(least, _wtoi(text.substr(start, end - start).c_str())));
        start = end == std::wstring::npos ? text.size() : end + 1;
    }
    if (numbers.empty())
        Fail("empty list of numbers");
    return numbers;
}

Options ParseOptions(int argc, wchar_t** argv) {
    Options options;
    const std::wstring here = ModuleDirectory();
    options.kestrafold = here + L"..\\app\\Kestrafold.exe";
    options.minimal = here + L"kf_minimal_window.exe";
    options.minimalWithManifest = here + L"kf_minimal_window_manifest.exe";
    options.controlsWindow = here + L"kf_controls_window.exe";
    options.farm = here + L"kf_window_farm.exe";
    for (int index = 1; index < argc; ++index) {
        const std::wstring name = argv[index];
        if (name == L"--no-startup") {
            options.startup = false;
            continue;
        }
        if (name == L"--no-settings") {
            options.settings = false;
            continue;
        }
        if (name == L"--raw") {
            options.raw = true;
            continue;
        }
        if (name == L"--program-rows") {
            options.programRows = true;
            continue;
        }
        if (index + 1 >= argc)
            Fail("an option misses its value");
        const std::wstring value = argv[++index];
        if (name == L"--runs")
            options.runs = std::max(1, _wtoi(value.c_str()));
        else if (name == L"--warmups")
            options.warmups = std::max(0, _wtoi(value.c_str()));
        else if (name == L"--placement-runs")
            options.placementRuns = NumberList(value, 0);
        else if (name == L"--putback-runs")
            options.putBackRuns = std::max(0, _wtoi(value.c_str()));
        else if (name == L"--sizes")
            options.sizes = NumberList(value, 0);
        else if (name == L"--kestrafold")
            options.kestrafold = value;
        else if (name == L"--minimal")
            options.minimal = value;
        else if (name == L"--farm")
            options.farm = value;
        else
            Fail("unknown option");
    }
    // A size of 0 leaves the windows out altogether.
    options.sizes.erase(std::remove(options.sizes.begin(), options.sizes.end(), 0),
                        options.sizes.end());
    return options;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Progress goes to stderr as it happens, not when the process ends.
    setvbuf(stderr, nullptr, _IONBF, 0);
    try {
        const Options options = ParseOptions(argc, argv);
        std::vector<Row> rows;

        if (options.startup) {
            std::fwprintf(stderr, L"start-up and memory...\n");
            BenchStartup(options, rows);
            ReportNewRows(rows);
        }

        HHOOK boxes =
            SetWindowsHookExW(WH_CBT, SuppressMessageBoxes, nullptr, GetCurrentThreadId());
        kf::TApplication application;
        application.Initialize();
        application.SetTitle(u"Kestrafold");
        application.CreateForm(Form1);
        // Shown as at start-up, so that clicks repaint what a user would see.
        ShowWindow(application.Handle(), SW_SHOWNA);
        Form1->ShowFirst(SW_SHOWNORMAL);
        PumpMessages();

        if (options.settings) {
            std::fwprintf(stderr, L"settings...\n");
            BenchSettings(options, *Form1, rows);
            ReportNewRows(rows);
        }

        for (std::size_t index = 0; index < options.sizes.size(); ++index) {
            const int count = options.sizes[index];
            const int placementRuns =
                options.placementRuns[std::min(index, options.placementRuns.size() - 1)];
            std::fwprintf(stderr, L"%d windows...\n", count);
            BenchWindowCount(options, *Form1, count, placementRuns, rows);
            ReportNewRows(rows);
        }

        std::wprintf(L"\n");
        PrintTable(rows);
        PrintFooter(options);
        if (options.raw)
            PrintRawTimes(rows);
        UnhookWindowsHookEx(boxes);
        return 0;
    } catch (const std::exception& error) {
        std::fwprintf(stderr, L"kf_bench: %hs\n", error.what());
        return 1;
    }
}
