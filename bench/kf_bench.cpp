// Kestrafold's benchmarks: each of its operations against a bare Win32 program doing the same
// job, both timed in one run, medians of several runs, printed as a markdown table.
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
// Usage: kf_bench.exe [--runs R] [--sizes 100,1000,5000] [--placement-runs 7,3,1]
//                     [--kestrafold PATH] [--minimal PATH] [--farm PATH]
// A placement run costs N look-ups by title, each of which walks the windows (FindWindowW), so
// it grows with N squared for the program and the baseline alike; it has its own run counts,
// one per size (0 leaves it out for that size).

#include "app/Unit1.h"
#include "platform/ui/application.h"
#include "platform/wide.h"
#include "settings/stored_value.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <stdexcept>
#include <string>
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

// --- the table ---

struct Row {
    std::wstring operation;
    std::wstring count;
    double ours = 0;
    double baseline = 0;
    std::wstring unit;
    // Goal on the ratio ours / baseline, or on ours alone when absoluteGoal is set; 0: none.
    double goal = 0;
    bool absoluteGoal = false;
    std::wstring note;
};

std::wstring Format(double value, const std::wstring& unit) {
    wchar_t text[64];
    if (unit == L"ms")
        std::swprintf(text, 64, value < 10 ? L"%.2f ms" : L"%.1f ms", value);
    else if (unit == L"MiB")
        std::swprintf(text, 64, L"%.2f MiB", value);
    else
        std::swprintf(text, 64, L"%.0f %ls", value, unit.c_str());
    return text;
}

void PrintRow(std::FILE* out, const Row& row) {
    const double ratio = row.baseline > 0 ? row.ours / row.baseline : 0;
    std::wstring goal = L"-";
    std::wstring result = L"no goal";
    wchar_t text[64];
    if (row.goal > 0 && row.absoluteGoal) {
        std::swprintf(text, 64, L"<= %ls", Format(row.goal, row.unit).c_str());
        goal = text;
        result = row.ours <= row.goal ? L"met" : L"**missed**";
    } else if (row.goal > 0) {
        std::swprintf(text, 64, L"<= %.1f", row.goal);
        goal = text;
        result = ratio <= row.goal ? L"met" : L"**missed**";
    }
    std::swprintf(text, 64, L"%.2f", ratio);
    std::fwprintf(out, L"| %ls | %ls | %ls | %ls | %ls | %ls | %ls%ls%ls |\n",
                  row.operation.c_str(), row.count.c_str(), Format(row.ours, row.unit).c_str(),
                  Format(row.baseline, row.unit).c_str(), text, goal.c_str(), result.c_str(),
                  row.note.empty() ? L"" : L" ", row.note.c_str());
    std::fflush(out);
}

void PrintTable(const std::vector<Row>& rows) {
    std::wprintf(
        L"| operation | N | ours (median) | baseline (median) | ratio | goal | result |\n");
    std::wprintf(L"|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows)
        PrintRow(stdout, row);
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
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info))
        Fail("cannot start a program: error " + std::to_string(GetLastError()));
    return info;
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
    WindowFarm(const std::wstring& exe, int count) : count_(count) {
        const std::wstring eventName = L"kfbench-farm-ready-" +
                                       std::to_wstring(GetCurrentProcessId()) + L"-" +
                                       std::to_wstring(count);
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        info_ = StartProcess(exe, std::to_wstring(count) + L" " + eventName);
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
    ~WindowFarm() { Stop(); }

    // Waits until the farm has taken in everything sent to it and had time to repaint.
    void Settle() const {
        HWND any = AnyWindow();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(any, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
        PumpMessages();
        Sleep(20 + static_cast<DWORD>(count_ / 50));
        SendMessageTimeoutW(any, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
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

    int count_;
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

void BareLoadSettings(std::vector<StoredSetting>& settings) {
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
        if (std::wcscmp(setting.valueName, L"Text") == 0)
            SetWindowTextW(setting.control, setting.text.c_str());
        else
            SendMessageW(setting.control, BM_SETCHECK,
                         setting.text == L"True" ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void BareSaveSettings(const std::vector<StoredSetting>& settings) {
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

struct Options {
    int runs = 9;
    std::vector<int> sizes{100, 1000, 5000};
    std::vector<int> placementRuns{7, 3, 1}; // by position in sizes; the last one repeats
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
    std::vector<double> oursMs, bareMs, manifestMs, controlsMs, oursMemory, bareMemory;
    // One untimed start of each warms the file cache and the wineserver.
    MeasureStartup(options.kestrafold, L"TForm1");
    MeasureStartup(options.minimal, L"KfBenchMinimal");
    MeasureStartup(options.minimalWithManifest, L"KfBenchMinimal");
    MeasureStartup(options.controlsWindow, L"KfBenchControls");
    for (int run = 0; run < options.runs; ++run) {
        const bool oursFirst = run % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == oursFirst) {
                const StartupSample sample = MeasureStartup(options.kestrafold, L"TForm1");
                oursMs.push_back(sample.msToIdle);
                oursMemory.push_back(sample.peakWorkingSetMiB);
            } else {
                const StartupSample sample = MeasureStartup(options.minimal, L"KfBenchMinimal");
                bareMs.push_back(sample.msToIdle);
                bareMemory.push_back(sample.peakWorkingSetMiB);
            }
        }
        manifestMs.push_back(
            MeasureStartup(options.minimalWithManifest, L"KfBenchMinimal").msToIdle);
        controlsMs.push_back(MeasureStartup(options.controlsWindow, L"KfBenchControls").msToIdle);
    }
    rows.push_back({L"start-up to shown and idle", L"-", Median(oursMs), Median(bareMs), L"ms", 1.5,
                    false, L""});
    rows.push_back({L"start-up vs the empty window with Kestrafold's manifest", L"-",
                    Median(oursMs), Median(manifestMs), L"ms", 0, false, L"(for reference)"});
    rows.push_back({L"start-up vs a bare window with 83 controls like Kestrafold's", L"-",
                    Median(oursMs), Median(controlsMs), L"ms", 0, false, L"(for reference)"});
    rows.push_back({L"peak working set after start", L"-", Median(oursMemory), Median(bareMemory),
                    L"MiB", 0, false, L""});
    rows.push_back({L"size of the executable", L"-", FileSizeBytes(options.kestrafold) / 1048576.0,
                    FileSizeBytes(options.minimal) / 1048576.0, L"MiB", 1.0, true, L""});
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
    form.SaveSettings(); // every value exists before the first load
    BareLoadSettings(settings);
    // The program loads while its window is being created and saves after it has been hidden:
    // the window is hidden here as well.
    ShowWindow(form.Handle(), SW_HIDE);
    PumpMessages();

    std::vector<double> oursLoad, bareLoad, bareLoadShown, oursSave, bareSave;
    for (int run = 0; run < options.runs; ++run) {
        const bool oursFirst = run % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == oursFirst) {
                oursLoad.push_back(TimeMs([&] { form.LoadSettings(); }));
                oursSave.push_back(TimeMs([&] { form.SaveSettings(); }));
            } else {
                bareLoad.push_back(TimeMs([&] { BareLoadSettings(settings); }));
                bareLoadShown.push_back(TimeMs([&] {
                    BareLoadSettings(settings);
                    BareShowSettings(settings);
                }));
                bareSave.push_back(TimeMs([&] { BareSaveSettings(settings); }));
            }
            PumpMessages();
        }
    }
    const std::wstring count = std::to_wstring(settings.size()) + L" values";
    rows.push_back({L"settings load (LoadSettings)", count, Median(oursLoad), Median(bareLoad),
                    L"ms", 1.5, false, L""});
    rows.push_back({L"settings load vs bare reads + setting the same controls", count,
                    Median(oursLoad), Median(bareLoadShown), L"ms", 0, false, L"(for reference)"});
    rows.push_back({L"settings save (SaveSettings)", count, Median(oursSave), Median(bareSave),
                    L"ms", 1.5, false, L""});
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

void BenchWindowCount(const Options& options, TForm1& form, int count, int placementRuns,
                      std::vector<Row>& rows) {
    const double farmStart = NowMs();
    WindowFarm farm(options.farm, count);
    std::fwprintf(stderr, L"  %d windows up in %.1f s\n", count, (NowMs() - farmStart) / 1000);
    farm.Settle();

    // Window-list refresh, first with the same windows each time (the list is left as it is),
    // then with one window renamed before every run (the list is rebuilt and redrawn).
    HWND renamed = farm.AnyWindow();
    wchar_t originalTitle[256] = {};
    GetWindowTextW(renamed, originalTitle, 256);
    const std::wstring otherTitle = std::wstring(originalTitle) + L" renamed";
    bool renamedNow = false;
    const auto renameOne = [&] {
        renamedNow = !renamedNow;
        SetWindowTextW(renamed, renamedNow ? otherTitle.c_str() : originalTitle);
        PumpMessages();
    };
    for (const bool changing : {false, true}) {
        std::vector<double> ours, bare;
        std::size_t bareCount = 0;
        for (int run = 0; run < options.runs; ++run) {
            const bool oursFirst = run % 2 == 0;
            for (int turn = 0; turn < 2; ++turn) {
                if (changing)
                    renameOne();
                if ((turn == 0) == oursFirst) {
                    ours.push_back(TimeMs([&] {
                        SendMessageW(form.WL_Refresh.Handle(), BM_CLICK, 0, 0);
                        UpdateWindow(form.Handle());
                    }));
                } else {
                    bare.push_back(TimeMs([&] { bareCount = BareWindowList(); }));
                }
                PumpMessages();
            }
        }
        const int listed = form.ListBox1.Count();
        if (listed < count)
            Fail("the window list misses farm windows");
        rows.push_back({changing ? L"window-list refresh, one window renamed before each"
                                 : L"window-list refresh (WL_Refresh click), same windows",
                        Number(count), Median(ours), Median(bare), L"ms", 1.2, false,
                        L"(" + std::to_wstring(listed) + L" lines / " + std::to_wstring(bareCount) +
                            L" titles)"});
    }
    if (renamedNow)
        renameOne();
    SendMessageW(form.WL_Refresh.Handle(), BM_CLICK, 0, 0);
    PumpMessages();

    ReportNewRows(rows);
    if (placementRuns == 0)
        return; // asked to leave the placement run out for this size

    // Placement run: row 1 matches every farm window, rows 2 to 8 match none.
    std::vector<std::wstring> farmTitles;
    for (const std::u16string& line : form.ListBox1.Lines())
        if (line.find(u"kfbench") != std::u16string::npos)
            farmTitles.emplace_back(line.begin(), line.end());
    for (TEdit* title : {&form.txtProgram2, &form.txtProgram3, &form.txtProgram4, &form.txtProgram5,
                         &form.txtProgram6, &form.txtProgram7, &form.txtProgram8})
        title->SetText(u"no window is called this");
    form.chkMinimize.SetChecked(false);

    // Every run moves every window: ours and the baseline place to different rectangles.
    const Placement oursPlace{40, 30, 300, 200};
    const Placement barePlace{90, 60, 320, 220};
    const Placement referencePlace{140, 90, 280, 180};
    std::vector<double> oursPlacement, barePlacement, bareForeground;
    const int boxesBefore = suppressedBoxes;
    HWND probe = FindWindowW(nullptr, farmTitles.front().c_str());
    for (int run = 0; run < placementRuns; ++run) {
        const bool oursFirst = run % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == oursFirst) {
                SetRow1(form, u"kfbench", oursPlace);
                oursPlacement.push_back(TimeMs([&] {
                    SendMessageW(form.btnKestrafold.Handle(), BM_CLICK, 0, 0);
                    UpdateWindow(form.Handle());
                }));
                farm.Settle();
                if (!IsPlacedAt(probe, oursPlace))
                    Fail("the placement run did not place the windows");
            } else {
                barePlacement.push_back(
                    TimeMs([&] { BarePlacement(farmTitles, barePlace, false); }));
                farm.Settle();
                if (!IsPlacedAt(probe, barePlace))
                    Fail("the bare loop did not place the windows");
            }
        }
        // The same loop that also brings each window forward, as the program must: what the
        // foreground step costs on its own (small sizes only, it is one more slow loop).
        if (count <= kReferenceLimit) {
            bareForeground.push_back(
                TimeMs([&] { BarePlacement(farmTitles, referencePlace, true); }));
            farm.Settle();
        }
    }
    if (suppressedBoxes - boxesBefore != placementRuns)
        Fail("the placement run showed an unexpected message box");
    std::wstring note = L"(" + std::to_wstring(farmTitles.size()) + L" windows";
    if (placementRuns < 3)
        note += L", " + std::to_wstring(placementRuns) + (placementRuns == 1 ? L" run" : L" runs");
    rows.push_back({L"placement run (btnKestrafold click)", Number(count), Median(oursPlacement),
                    Median(barePlacement), L"ms", 1.2, false, note + L")"});
    if (!bareForeground.empty())
        rows.push_back({L"placement run vs bare loop + SetForegroundWindow", Number(count),
                        Median(oursPlacement), Median(bareForeground), L"ms", 0, false,
                        L"(for reference)"});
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
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::wstring name = argv[index];
        const std::wstring value = argv[index + 1];
        if (name == L"--runs")
            options.runs = std::max(1, _wtoi(value.c_str()));
        else if (name == L"--placement-runs")
            options.placementRuns = NumberList(value, 0);
        else if (name == L"--sizes")
            options.sizes = NumberList(value, 1);
        else if (name == L"--kestrafold")
            options.kestrafold = value;
        else if (name == L"--minimal")
            options.minimal = value;
        else if (name == L"--farm")
            options.farm = value;
        else
            Fail("unknown option");
    }
    return options;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Progress goes to stderr as it happens, not when the process ends.
    setvbuf(stderr, nullptr, _IONBF, 0);
    try {
        const Options options = ParseOptions(argc, argv);
        std::vector<Row> rows;

        std::fwprintf(stderr, L"start-up and memory...\n");
        BenchStartup(options, rows);
        ReportNewRows(rows);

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

        std::fwprintf(stderr, L"settings...\n");
        BenchSettings(options, *Form1, rows);
        ReportNewRows(rows);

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
        std::wprintf(L"\nMedians of %d runs (placement runs by size:", options.runs);
        for (std::size_t index = 0; index < options.sizes.size(); ++index)
            std::wprintf(L" %d",
                         options.placementRuns[std::min(index, options.placementRuns.size() - 1)]);
        std::wprintf(L"); ours and the baseline alternate which goes first.\n");
        UnhookWindowsHookEx(boxes);
        return 0;
    } catch (const std::exception& error) {
        std::fwprintf(stderr, L"kf_bench: %hs\n", error.what());
        return 1;
    }
}
