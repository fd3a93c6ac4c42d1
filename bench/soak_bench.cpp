// The watcher over a long run: whether its memory, handles and GDI/USER objects grow while
// windows of other programs come and go, and whether it keeps placing every window it should.
//
//   kf_soak_bench.exe --kestrafold PATH [--minutes 35] [--seed N] [--action-ms 2500]
//                     [--memory 0|1]
//   kf_soak_bench.exe --hung TITLE        (a child of its own: one matching window, then hung)
//
// Starts `Kestrafold.exe /watch` with one rule that places every "kfsoak window" and, until the
// time is up, does one thing every --action-ms (pseudo-random, from --seed) with windows of this
// process, which is another program to the watcher:
// - opens a matching window (visible from its creation, or shown after), which must be placed;
// - opens a window that matches only once renamed, renames it, and it must be placed then;
// - opens a matching window that puts itself back at its own place 300 ms after anyone moves
//   it, once or twice (it must end at the rule's place), or every time (it must be placed
//   exactly four times, unless the monitors changed or a full run came meanwhile);
// - renames a placed window into another matching title, or moves one as a person would;
// - starts a child process whose matching window stops answering, ended a minute later;
// - closes windows, so that some 30 stay open;
// - every 3 minutes chooses "Apply rules now" in the icon's menu, every 7 minutes "Undo".
// The monitors are changed from outside (scripts/bench-soak.sh). Every minute it takes down the
// watcher's private bytes (GetProcessMemoryInfo, PrivateUsage), handle count
// (GetProcessHandleCount), GDI and USER objects (GetGuiResources) and, from Linux, its resident
// anonymous memory. Prints the per-minute series, then a markdown table: start, 5 min, 30 min,
// the end, the level of the last five minutes and its growth against the value at 5 min (the
// goal: at most 5 %), the largest value after 5 min, and the windows placed and missed. Exits 1
// when the watcher cannot be started or exits during the run.

#include "watcher_session.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kfbench;

constexpr wchar_t kWindowClass[] = L"KfSoakWindow";
constexpr RECT kRule{321, 123, 321 + 456, 123 + 345};
constexpr UINT_PTR kMoveBackTimer = 1;
constexpr UINT kMoveBackDelayMs = 300;
// How long a window is given to be placed: a hung window may hold the watcher half a second
// per call meanwhile.
constexpr ULONGLONG kPlaceWithinMs = 8000;
// A window that keeps going back is judged this long after it opened.
constexpr ULONGLONG kRestlessJudgedAfterMs = 14000;
constexpr std::size_t kOpenWindows = 30;

struct Options {
    std::wstring kestrafold;
    int minutes = 35;
    unsigned seed = 20270102;
    DWORD actionMs = 2500;
    bool memory = false; // the watcher's memory of every window's place
};

bool AtRule(const RECT& rect) {
    return EqualRect(&rect, &kRule) != FALSE;
}

bool IsPlaced(HWND window) {
    RECT rect{};
    return GetWindowRect(window, &rect) && AtRule(rect) && !IsZoomed(window);
}

// A window of this process, as the driver keeps it.
struct SoakWindow {
    enum class Kind { Plain, Renamed, MovesBack, Restless } kind = Kind::Plain;
    RECT home{};
    int movesBackLeft = 0;
    bool movingItself = false;
    int placements = 0; // arrivals at the rule's place not made by this program
    bool wasAtRule = false;
    ULONGLONG opened = 0;
    ULONGLONG placeBy = 0; // while > 0: must stand at the rule's place by then
    bool judged = false;
};
std::map<HWND, SoakWindow> g_windows;

LRESULT CALLBACK SoakWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto found = g_windows.find(window);
    if (found != g_windows.end()) {
        SoakWindow& soak = found->second;
        if (message == WM_WINDOWPOSCHANGED) {
            RECT now{};
            GetWindowRect(window, &now);
            const bool atRule = AtRule(now);
            if (atRule && !soak.wasAtRule && !soak.movingItself)
                ++soak.placements;
            soak.wasAtRule = atRule;
            if (!soak.movingItself && soak.movesBackLeft > 0 && !EqualRect(&now, &soak.home))
                SetTimer(window, kMoveBackTimer, kMoveBackDelayMs, nullptr);
        } else if (message == WM_TIMER && wParam == kMoveBackTimer) {
            KillTimer(window, kMoveBackTimer);
            if (soak.movesBackLeft > 0) {
                soak.movingItself = true;
                SetWindowPos(window, nullptr, soak.home.left, soak.home.top,
                             soak.home.right - soak.home.left, soak.home.bottom - soak.home.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                soak.movingItself = false;
                --soak.movesBackLeft;
            }
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Random {
public:
    explicit Random(unsigned seed) : state_(seed) {}
    unsigned Below(unsigned bound) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % bound;
    }

private:
    unsigned state_;
};

struct Sample {
    int minute = 0;
    double privateKb = 0;
    DWORD handles = 0;
    DWORD gdi = 0;
    DWORD user = 0;
    // What Wine reports where the calls above give 0 (it does not count them for another
    // process): the working set, the handles in the system's handle list, and the watcher's
    // windows (USER objects of one kind); and from Linux its resident anonymous memory.
    double workingSetKb = 0;
    int listedHandles = -1;
    int windows = 0;
    double rssAnonKb = -1; // -1 when unreadable
    int opened = 0;
    int placed = 0;
    int missed = 0;
    int monitors = 0;
};

// A value of /proc/PID/status in kB ("RssAnon:   1234 kB"), or -1.
double LinuxStatusKb(unsigned long pid, const char* field) {
    if (!pid)
        return -1;
    const std::string status = ReadProcFile("Z:\\proc\\" + std::to_string(pid) + "\\status");
    const std::size_t at = status.find(std::string(field) + ":");
    return at == std::string::npos ? -1 : std::atof(status.c_str() + at + std::strlen(field) + 1);
}

// The handles of a process in the system's handle list (NtQuerySystemInformation with
// SystemExtendedHandleInformation), or -1 where the system does not give the list.
int ListedHandles(DWORD processId) {
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return -1;
    struct Entry {
        void* object;
        ULONG_PTR processId;
        ULONG_PTR handle;
        ULONG grantedAccess;
        USHORT creatorBackTraceIndex;
        USHORT objectTypeIndex;
        ULONG attributes;
        ULONG reserved;
    };
    constexpr ULONG kSystemExtendedHandleInformation = 64;
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(kSystemExtendedHandleInformation, buffer.data(),
                                  static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            const auto count = *reinterpret_cast<const ULONG_PTR*>(buffer.data());
            const auto* entries =
                reinterpret_cast<const Entry*>(buffer.data() + 2 * sizeof(ULONG_PTR));
            int mine = 0;
            for (ULONG_PTR index = 0; index < count; ++index)
                mine += entries[index].processId == processId ? 1 : 0;
            return mine;
        }
        if (status != static_cast<LONG>(0xC0000004)) // STATUS_INFO_LENGTH_MISMATCH
            return -1;
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 65536));
    }
    return -1;
}

// The top-level windows of a process and all their children.
int WindowsOf(DWORD processId) {
    struct Count {
        DWORD processId;
        int windows = 0;
    } count{processId};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& count = *reinterpret_cast<Count*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != count.processId)
                return TRUE;
            ++count.windows;
            EnumChildWindows(
                window,
                [](HWND, LPARAM inner) -> BOOL {
                    ++*reinterpret_cast<int*>(inner);
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&count.windows));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

class Soak {
public:
    Soak(const Options& options, WatcherProcess& watcher)
        : options_(options), watcher_(watcher), random_(options.seed) {}

    bool Run();
    void Print() const;

private:
    HWND Open(SoakWindow::Kind kind, const std::wstring& title, bool visibleAtOnce);
    void Close(HWND window);
    void Act();
    void Check();
    bool ChooseFromMenu(wchar_t letter);
    void TakeSample(int minute);
    HWND AnyOpen(SoakWindow::Kind kind);
    std::wstring NextTitle(const wchar_t* what) {
        wchar_t title[96];
        std::swprintf(title, 96, L"%ls %05d", what, ++counter_);
        return title;
    }

    const Options& options_;
    WatcherProcess& watcher_;
    Random random_;
    int counter_ = 0;
    int opened_ = 0, placed_ = 0, missed_ = 0;
    int restlessJudged_ = 0, restlessRight_ = 0, restlessSkipped_ = 0;
    int renames_ = 0, personMoves_ = 0, closes_ = 0, applies_ = 0, undos_ = 0, hungStarted_ = 0;
    int layoutsSeen_ = 0;
    ULONGLONG lastFullRun_ = 0; // a full run (menu, relayout) re-places what it finds
    std::vector<std::pair<HANDLE, ULONGLONG>> hung_; // child processes, and when to end them
    std::vector<Sample> samples_;
    std::vector<std::wstring> misses_;
    unsigned long linuxPid_ = 0;
    int monitors_ = 0;
    int virtualWidth_ = 0;
};

HWND Soak::Open(SoakWindow::Kind kind, const std::wstring& title, bool visibleAtOnce) {
    const int x = 20 + static_cast<int>(random_.Below(400));
    const int y = 20 + static_cast<int>(random_.Below(300));
    HWND window = CreateWindowExW(0, kWindowClass, title.c_str(),
                                  WS_OVERLAPPEDWINDOW | (visibleAtOnce ? WS_VISIBLE : 0), x, y, 240,
                                  160, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return nullptr;
    SoakWindow& soak = g_windows[window];
    soak.kind = kind;
    soak.home = {x, y, x + 240, y + 160};
    soak.opened = GetTickCount64();
    soak.movesBackLeft = kind == SoakWindow::Kind::MovesBack
                             ? 1 + static_cast<int>(random_.Below(2))
                         : kind == SoakWindow::Kind::Restless ? 1000
                                                              : 0;
    if (kind != SoakWindow::Kind::Renamed && kind != SoakWindow::Kind::Restless) {
        soak.placeBy = soak.opened + kPlaceWithinMs;
        ++opened_;
    }
    if (!visibleAtOnce)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

void Soak::Close(HWND window) {
    const auto found = g_windows.find(window);
    if (found != g_windows.end() && found->second.placeBy && !found->second.judged)
        --opened_; // closed before it could be judged
    g_windows.erase(window);
    DestroyWindow(window);
    ++closes_;
}

HWND Soak::AnyOpen(SoakWindow::Kind kind) {
    std::vector<HWND> candidates;
    for (const auto& [window, soak] : g_windows)
        if (soak.kind == kind && (soak.judged || !soak.placeBy))
            candidates.push_back(window);
    return candidates.empty() ? nullptr
                              : candidates[random_.Below(static_cast<unsigned>(candidates.size()))];
}

void Soak::Act() {
    const unsigned roll = random_.Below(100);
    if (roll < 28) {
        Open(SoakWindow::Kind::Plain, NextTitle(L"kfsoak window plain"), random_.Below(2) == 0);
    } else if (roll < 40) {
        HWND window = Open(SoakWindow::Kind::Renamed, NextTitle(L"soak other"), true);
        Pump(200 + random_.Below(800));
        if (window && IsWindow(window)) {
            SetWindowTextW(window, NextTitle(L"kfsoak window renamed").c_str());
            SoakWindow& soak = g_windows[window];
            soak.placeBy = GetTickCount64() + kPlaceWithinMs;
            ++opened_;
        }
    } else if (roll < 50) {
        Open(SoakWindow::Kind::MovesBack, NextTitle(L"kfsoak window settling"), true);
    } else if (roll < 58) {
        Open(SoakWindow::Kind::Restless, NextTitle(L"kfsoak window restless"), true);
    } else if (roll < 65) {
        if (HWND window = AnyOpen(SoakWindow::Kind::Plain)) {
            SetWindowTextW(window, NextTitle(L"kfsoak window plain renamed").c_str());
            ++renames_;
        }
    } else if (roll < 72) {
        if (HWND window = AnyOpen(SoakWindow::Kind::Plain)) {
            if (GetTickCount64() - g_windows[window].opened > 6000) {
                SetWindowPos(window, nullptr, 600 + static_cast<int>(random_.Below(300)),
                             400 + static_cast<int>(random_.Below(200)), 300, 200,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                ++personMoves_;
            }
        }
    } else if (roll < 75) {
        if (hung_.size() < 2) {
            wchar_t self[MAX_PATH];
            GetModuleFileNameW(nullptr, self, MAX_PATH);
            std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --hung \"" +
                                       NextTitle(L"kfsoak window hung") + L"\"";
            STARTUPINFOW startup{};
            startup.cb = sizeof(startup);
            PROCESS_INFORMATION info{};
            if (CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &info)) {
                CloseHandle(info.hThread);
                hung_.emplace_back(info.hProcess, GetTickCount64() + 60000);
                ++hungStarted_;
            }
        }
    }
    // Closes the oldest judged windows beyond the number kept open, and now and then one more.
    while (g_windows.size() > kOpenWindows || (roll % 7 == 0 && g_windows.size() > 5)) {
        HWND oldest = nullptr;
        ULONGLONG oldestOpened = ~0ULL;
        for (const auto& [window, soak] : g_windows)
            if ((soak.judged || soak.kind == SoakWindow::Kind::Renamed) &&
                soak.opened < oldestOpened) {
                oldest = window;
                oldestOpened = soak.opened;
            }
        if (!oldest)
            break;
        Close(oldest);
        if (g_windows.size() <= kOpenWindows)
            break;
    }
}

void Soak::Check() {
    const ULONGLONG now = GetTickCount64();
    // A change of the monitors makes the watcher apply every rule once it has settled.
    const int monitors = GetSystemMetrics(SM_CMONITORS);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    if (monitors != monitors_ || width != virtualWidth_) {
        if (monitors_)
            ++layoutsSeen_;
        monitors_ = monitors;
        virtualWidth_ = width;
        lastFullRun_ = now + 3000; // the run comes a second or so after the change
    }
    for (auto& [window, soak] : g_windows) {
        if (soak.judged)
            continue;
        if (soak.kind == SoakWindow::Kind::Restless) {
            if (now - soak.opened < kRestlessJudgedAfterMs)
                continue;
            soak.judged = true;
            if (lastFullRun_ + 1000 >= soak.opened) {
                ++restlessSkipped_; // a full run placed it again meanwhile
                continue;
            }
            ++restlessJudged_;
            if (soak.placements == 4) {
                ++restlessRight_;
            } else {
                wchar_t title[96] = {};
                GetWindowTextW(window, title, 96);
                misses_.push_back(std::wstring(title) + L": placed " +
                                  std::to_wstring(soak.placements) + L" times, not 4");
            }
            continue;
        }
        if (!soak.placeBy)
            continue;
        // A window that moves back is judged once it is done moving back.
        if (IsPlaced(window) && soak.movesBackLeft == 0) {
            soak.judged = true;
            ++placed_;
        } else if (now >= soak.placeBy + (soak.kind == SoakWindow::Kind::MovesBack ? 4000 : 0)) {
            soak.judged = true;
            ++missed_;
            RECT rect{};
            GetWindowRect(window, &rect);
            wchar_t title[96] = {};
            GetWindowTextW(window, title, 96);
            wchar_t text[200];
            std::swprintf(text, 200, L"%ls: not placed, at %ld,%ld %ldx%ld", title, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top);
            misses_.push_back(text);
            std::fwprintf(stderr, L"\nmissed: %ls\n", text);
        }
    }
    for (auto it = hung_.begin(); it != hung_.end();) {
        if (now >= it->second) {
            TerminateProcess(it->first, 0);
            WaitForSingleObject(it->first, 5000);
            CloseHandle(it->first);
            it = hung_.erase(it);
        } else {
            ++it;
        }
    }
}

// Opens the icon's menu with a right click, as a person does, and chooses an item by its
// underlined letter. Waits for every window due to be placed first, so that a full run or an
// undo does not come between a window and its check.
bool Soak::ChooseFromMenu(wchar_t letter) {
    const ULONGLONG until = GetTickCount64() + kRestlessJudgedAfterMs + 2000;
    for (;;) {
        Check();
        bool pending = false;
        for (const auto& [window, soak] : g_windows)
            pending = pending || (!soak.judged && soak.kind != SoakWindow::Kind::Renamed);
        if (!pending || GetTickCount64() >= until)
            break;
        Pump(100);
    }
    HWND icon = TrayIconWindow();
    HWND hidden = watcher_.Window();
    if (!icon || !hidden)
        return false;
    PostMessageW(icon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    PostMessageW(icon, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    ULONGLONG deadline = GetTickCount64() + 5000;
    while (!VisibleMenuOf(watcher_.Pid()) && GetTickCount64() < deadline)
        Pump(20);
    if (!VisibleMenuOf(watcher_.Pid()))
        return false;
    PostMessageW(hidden, WM_KEYDOWN, static_cast<WPARAM>(letter), 0);
    PostMessageW(hidden, WM_KEYUP, static_cast<WPARAM>(letter), 0xC0000001);
    deadline = GetTickCount64() + 5000;
    while (VisibleMenuOf(watcher_.Pid()) && GetTickCount64() < deadline)
        Pump(20);
    lastFullRun_ = GetTickCount64() + 2000;
    return true;
}

void Soak::TakeSample(int minute) {
    Sample sample;
    sample.minute = minute;
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(watcher_.Process(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
        sample.privateKb = static_cast<double>(memory.PrivateUsage) / 1024.0;
        sample.workingSetKb = static_cast<double>(memory.WorkingSetSize) / 1024.0;
    }
    GetProcessHandleCount(watcher_.Process(), &sample.handles);
    sample.gdi = GetGuiResources(watcher_.Process(), GR_GDIOBJECTS);
    sample.user = GetGuiResources(watcher_.Process(), GR_USEROBJECTS);
    sample.listedHandles = ListedHandles(watcher_.Pid());
    sample.windows = WindowsOf(watcher_.Pid());
    if (!linuxPid_)
        linuxPid_ = FindWatcherLinuxPid();
    sample.rssAnonKb = LinuxStatusKb(linuxPid_, "RssAnon");
    sample.opened = opened_;
    sample.placed = placed_;
    sample.missed = missed_;
    sample.monitors = GetSystemMetrics(SM_CMONITORS);
    samples_.push_back(sample);
    std::fprintf(stderr,
                 "\rminute %2d: private %.0f kB, handles %lu, GDI %lu, USER %lu; working set %.0f "
                 "kB, listed handles %d, windows %d, RssAnon %.0f kB; due %d placed %d missed "
                 "%d\n",
                 minute, sample.privateKb, sample.handles, sample.gdi, sample.user,
                 sample.workingSetKb, sample.listedHandles, sample.windows, sample.rssAnonKb,
                 sample.opened, sample.placed, sample.missed);
}

bool Soak::Run() {
    const ULONGLONG start = GetTickCount64();
    const ULONGLONG end = start + static_cast<ULONGLONG>(options_.minutes) * 60000;
    int nextMinute = 0;
    ULONGLONG nextAction = start;
    int nextApply = 3, nextUndo = 7;
    Check();
    while (GetTickCount64() < end + 1000) {
        const ULONGLONG now = GetTickCount64();
        if (now >= start + static_cast<ULONGLONG>(nextMinute) * 60000) {
            TakeSample(nextMinute++);
            if (!watcher_.Running()) {
                std::fprintf(stderr, "the watcher has exited\n");
                return false;
            }
            if (nextMinute > options_.minutes)
                break;
        }
        const int minute = static_cast<int>((now - start) / 60000);
        if (minute >= nextApply) {
            applies_ += ChooseFromMenu(L'A') ? 1 : 0;
            nextApply += 3;
        } else if (minute >= nextUndo) {
            undos_ += ChooseFromMenu(L'U') ? 1 : 0;
            nextUndo += 7;
        } else if (now >= nextAction) {
            Act();
            nextAction = now + options_.actionMs / 2 + random_.Below(options_.actionMs);
        }
        Check();
        Pump(50);
    }
    for (auto& [process, until] : hung_) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
    hung_.clear();
    return true;
}

// One row of the table: a series' growth after the first five minutes, its level over the last
// five minutes (their median, so that one sample taken while the watcher was in the middle of
// a run does not count as growth) against the value at minute 5. The largest value after
// minute 5 is shown beside it.
struct Series {
    const char* name;
    const char* unit;
    double (*get)(const Sample&);
};

// "-" for a minute the run did not reach.
std::string Value(double value, const char* unit = "") {
    if (value < 0)
        return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%.0f%s%s", value, *unit ? " " : "", unit);
    return text;
}

bool PrintRow(const std::vector<Sample>& samples, const Series& series) {
    auto at = [&](int minute) -> double {
        for (const Sample& sample : samples)
            if (sample.minute == minute)
                return series.get(sample);
        return -1;
    };
    const double five = at(5);
    double largest = five;
    for (const Sample& sample : samples)
        if (sample.minute >= 5)
            largest = std::max(largest, series.get(sample));
    const double last = samples.empty() ? -1 : series.get(samples.back());
    std::vector<double> lastFive;
    for (std::size_t index = samples.size() >= 5 ? samples.size() - 5 : 0; index < samples.size();
         ++index)
        lastFive.push_back(series.get(samples[index]));
    std::sort(lastFive.begin(), lastFive.end());
    const double level = lastFive.empty() ? -1 : lastFive[lastFive.size() / 2];
    const bool known = five > 0;
    const double growth = known ? (level - five) / five * 100 : 0;
    const bool ok = !known || growth <= 5.0;
    char growthText[32] = "not reported";
    if (known)
        std::snprintf(growthText, sizeof growthText, "%+.1f %%", growth);
    std::printf("| %s | %s | %s | %s | %s (min %d) | %s | %s | %s | <= 5 %% | %s |\n", series.name,
                Value(at(0), series.unit).c_str(), Value(five).c_str(), Value(at(30)).c_str(),
                Value(last).c_str(), samples.empty() ? 0 : samples.back().minute,
                Value(level).c_str(), Value(largest).c_str(), growthText,
                known ? (ok ? "met" : "**missed**") : "-");
    return ok;
}

void Soak::Print() const {
    std::printf("minute | private kB | handles | GDI | USER | working set kB | listed handles | "
                "windows | RssAnon kB | monitors | windows due / placed / missed\n");
    for (const Sample& sample : samples_)
        std::printf("%d | %.0f | %lu | %lu | %lu | %.0f | %d | %d | %.0f | %d | %d / %d / %d\n",
                    sample.minute, sample.privateKb, sample.handles, sample.gdi, sample.user,
                    sample.workingSetKb, sample.listedHandles, sample.windows, sample.rssAnonKb,
                    sample.monitors, sample.opened, sample.placed, sample.missed);
    std::printf("\n| watcher | start | 5 min | 30 min | end | last 5 min (median) | largest after "
                "5 min | growth | goal | result |\n|---|---|---|---|---|---|---|---|---|---|\n");
    // Under Wine the first four are 0 for another process: the calls are answered, the
    // counts not kept. The rows after them are what Wine does give.
    const Series series[] = {
        {"private bytes (PrivateUsage)", "kB", [](const Sample& s) { return s.privateKb; }},
        {"handles (GetProcessHandleCount)", "", [](const Sample& s) { return double(s.handles); }},
        {"GDI objects", "", [](const Sample& s) { return double(s.gdi); }},
        {"USER objects", "", [](const Sample& s) { return double(s.user); }},
        {"working set", "kB", [](const Sample& s) { return s.workingSetKb; }},
        {"handles in the system's handle list", "",
         [](const Sample& s) { return double(s.listedHandles); }},
        {"windows (USER objects of one kind)", "",
         [](const Sample& s) { return double(s.windows); }},
        {"resident anonymous memory (Linux RssAnon)", "kB",
         [](const Sample& s) { return s.rssAnonKb; }},
    };
    bool met = true;
    for (const Series& row : series)
        met = PrintRow(samples_, row) && met;
    std::printf("\nWindows due to be placed: %d, placed %d, missed %d; windows that keep going "
                "back: %d of %d placed exactly four times (%d passed over: a full run came "
                "meanwhile). Renames of placed windows %d, moves as a person %d, closed %d, hung "
                "programs %d, Apply rules now %d, Undo %d, monitor changes seen %d.\n",
                opened_, placed_, missed_, restlessRight_, restlessJudged_, restlessSkipped_,
                renames_, personMoves_, closes_, hungStarted_, applies_, undos_, layoutsSeen_);
    for (const std::wstring& miss : misses_)
        std::printf("- %ls\n", miss.c_str());
    const bool placedAll = missed_ == 0 && restlessRight_ == restlessJudged_;
    std::printf("\nResult: growth %s, placements %s.\n", met ? "met" : "**missed**",
                placedAll ? "met" : "**missed**");
}

// A child of its own: one matching window that stops answering once shown.
int RunHung(const wchar_t* title) {
    HWND window = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 500, 300, 260, 180,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    Pump(static_cast<DWORD>(GetTickCount64() % 400));
    Sleep(INFINITE);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--hung")
        return RunHung(argv[2]);
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        const std::wstring name = argv[index];
        const wchar_t* value = argv[index + 1];
        if (name == L"--kestrafold")
            options.kestrafold = value;
        else if (name == L"--minutes")
            options.minutes = _wtoi(value);
        else if (name == L"--seed")
            options.seed = static_cast<unsigned>(std::wcstoul(value, nullptr, 10));
        else if (name == L"--action-ms")
            options.actionMs = static_cast<DWORD>(_wtoi(value));
        else if (name == L"--memory")
            options.memory = _wtoi(value) != 0;
    }
    if (options.kestrafold.empty() || options.minutes < 1 || options.actionMs < 100) {
        std::fprintf(stderr, "usage: kf_soak_bench --kestrafold PATH [--minutes N] [--seed N] "
                             "[--action-ms MS] [--memory 0|1]\n");
        return 2;
    }
    PrepareProcess(kWindowClass, SoakWindowProc);
    StorePlacingRule(L"kfsoak window", kRule.left, kRule.top, kRule.right - kRule.left,
                     kRule.bottom - kRule.top);
    StoreMemorySetting(options.memory);

    WatcherProcess watcher;
    if (!watcher.Start(options.kestrafold, true)) {
        std::fprintf(stderr, "the watcher did not start\n");
        return 1;
    }
    std::fprintf(stderr, "soak: %d minutes, an action every %lu ms or so\n", options.minutes,
                 options.actionMs);
    Soak soak(options, watcher);
    const bool ran = soak.Run();
    soak.Print();
    watcher.Stop();
    return ran ? 0 : 1;
}
