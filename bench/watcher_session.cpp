/*
 * Starts a watcher process, questions it through its hidden window and gathers what a benchmark
 * measures about it. The store writers come first in use, because the settings should be in place
 * before Start launches the process. Start records the process handle and id; Window uses the id
 * to find the right hidden window, Wakeups queries that window, and WaitForFirstRun polls Wakeups
 * until the count leaves zero. Stop closes the same window and gives up the handle. The /proc
 * functions work apart from that object, on Linux process ids.
 */
#include "watcher_session.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kfbench {

void WriteStoreText(const std::wstring& control, const wchar_t* valueName,
                    const std::wstring& text) {
    HKEY key = nullptr;
    const std::wstring path = L"Software\\Quorvell\\Kestrafold" + control;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the terminating null, so the text "0" is written as (1 +
    // 1) * 2 = 4 bytes.
    RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void StorePlacingRule(const std::wstring& title, int x, int y, int width, int height, int row) {
    const std::wstring number = std::to_wstring(row);
    WriteStoreText(L"txtProgram" + number, L"Text", title);
    // x goes under txtTop, y under txtLeft, width under txtBottom and height under txtRight, so
    // these names must not be read as edges. For row 2 the x position lands in txtTop2.
    WriteStoreText(L"txtTop" + number, L"Text", std::to_wstring(x));
    WriteStoreText(L"txtLeft" + number, L"Text", std::to_wstring(y));
    WriteStoreText(L"txtBottom" + number, L"Text", std::to_wstring(width));
    WriteStoreText(L"txtRight" + number, L"Text", std::to_wstring(height));
    WriteStoreText(L"chkMax" + number, L"Checked", L"0");
}

void StoreMemorySetting(bool on) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Quorvell\\Kestrafold Settings", 0, nullptr,
                        0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring text = on ? L"-1" : L"0";
    RegSetValueExW(key, L"Keep every window's place", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void PrepareProcess(const wchar_t* className, WNDPROC procedure) {
    // DPI awareness has to be set before the process has any window, so this function must run
    // ahead of the first window creation.
    SetProcessDPIAware();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    // The counter's frequency is fixed at boot, so one query serves all calls. At 10,000,000 ticks
    // per second a difference of 5,000,000 gives 0.5.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

void Pump(DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        // The queue is drained before the deadline is tested, so even Pump(0) dispatches what is
        // already waiting.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        const ULONGLONG now = GetTickCount64();
        if (now >= until)
            return;
        // now is below until here, so the subtraction cannot wrap. MWMO_INPUTAVAILABLE also ends
        // the wait for input that was seen earlier but is still queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(until - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

bool WatcherProcess::Start(const std::wstring& path, bool events, bool waitForFirstRun) {
    // The child inherits this process's environment, so the variable is set just before the launch
    // and deleted (a null value) right after it, or later children would get it too.
    SetEnvironmentVariableW(L"KF_WATCH_NO_EVENTS", events ? nullptr : L"1");
    std::wstring commandLine = L"\"" + path + L"\" /watch";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                        0, nullptr, nullptr, &startup, &info);
    SetEnvironmentVariableW(L"KF_WATCH_NO_EVENTS", nullptr);
    if (!started)
        return false;
    CloseHandle(info.hThread);
    // The open handle keeps the process id from being reused while Window compares against it.
    // From here on, a false return still leaves a process for Stop to end.
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    if (waitForFirstRun)
        return WaitForFirstRun(20000);
    const ULONGLONG until = GetTickCount64() + 20000;
    while (GetTickCount64() < until) {
        if (Window())
            return true;
        Pump(1);
    }
    return false;
}

bool WatcherProcess::WaitForFirstRun(DWORD milliseconds) const {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    while (GetTickCount64() < until) {
        // Zero means either no wakeup yet or no answer, so a watcher whose window does not exist
        // yet is simply asked again. One query can block for 2 s, so the whole wait may overrun
        // its limit.
        if (Wakeups() > 0)
            return true;
        Pump(50);
    }
    return false;
}

HWND WatcherProcess::Window() const {
    HWND found = nullptr;
    // Each search continues after the window found last. The class name alone does not decide,
    // since another watcher may be running; the process id does.
    for (HWND window = FindWindowExW(nullptr, nullptr, L"KestrafoldWatcher", nullptr); window;
         window = FindWindowExW(nullptr, window, L"KestrafoldWatcher", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == pid_)
            found = window;
    }
    return found;
}

unsigned long long WatcherProcess::Wakeups() const {
    // Registering the same string yields the same message number in every process of the session,
    // so no shared constant is needed.
    static const UINT message = RegisterWindowMessageW(L"Kestrafold.WatcherWakeups");
    DWORD_PTR result = 0;
    HWND window = Window();
    if (!window || !SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
        return 0;
    return result;
}

void WatcherProcess::Stop() {
    if (!process_)
        return;
    // The close request is posted, not sent, so a hung watcher cannot block this thread. After 10
    // s the process is ended by force.
    if (HWND window = Window())
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process_, 1);
    CloseHandle(process_);
    process_ = nullptr;
}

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
    // The process name stands in parentheses and may itself contain spaces or ')', so fields are
    // counted from the last one.
    const char* field = std::strrchr(buffer, ')');
    if (!field)
        return -1;
    // Fields after the name: state (3) ... utime (14), stime (15).
    unsigned long long utime = 0, stime = 0;
    // 2 is the number of the name field just passed; the first round makes it 3, and the loop ends
    // after field 15. With utime 250 and stime 50 the result is 300 / 100 = 3.0 seconds.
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

std::string ReadProcFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t read = 0;
        // Appending by length keeps the null characters that separate the entries of cmdline and
        // environ; FindWatcherLinuxPid relies on them.
        while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, read);
        std::fclose(file);
    }
    return text;
}

unsigned long FindWatcherLinuxPid() {
    char prefix[1024] = {};
    if (!GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix))
        return 0;
    // The added null marks the end of the environment entry, so the prefix /srv/wine does not
    // match a process running under /srv/wine2.
    const std::string wanted = std::string("WINEPREFIX=") + prefix + '\0';
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    unsigned long pid = 0;
    do {
        const char* name = found.cFileName;
        // Process folders are named by number, other entries are skipped. In this do-while,
        // continue jumps to the condition, so the next entry is still fetched.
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

} // namespace kfbench
