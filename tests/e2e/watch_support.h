#pragma once
// What the watcher's tests share: the watcher started with /watch, found by its hidden window,
// and always ended; rows written straight into the store; the notification-area icon.

#include "harness/harness.h"
#include "rows_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kfe2e {

inline constexpr wchar_t kWatcherClass[] = L"KestrafoldWatcher";
inline constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The icons Wine shows in its "Wine System Tray" window.
inline std::vector<Window> TrayIconWindows() {
    std::vector<Window> icons;
    for (const Window& tray : TopLevelWindows()) {
        if (tray.ClassName() != L"__winex11_standalone_tray")
            continue;
        for (const Window& child : tray.Children())
            if (child.ClassName() == L"__winex11_tray_icon" && child.Visible())
                icons.push_back(child);
    }
    return icons;
}

// A visible popup menu ("#32768") of a process.
inline Window OpenMenuOf(DWORD processId) {
    for (const Window& window : TopLevelWindowsOf(processId))
        if (window.ClassName() == L"#32768" && window.Visible())
            return window;
    return Window();
}

// Changes the display's layout with xrandr through run-suite.sh and waits until it is made.
inline void Relayout(const std::string& layout) {
    static int count = 0; // one count per driver process: every request has its own name
    const char* folder = std::getenv("KF_E2E_RELAYOUT_DIR");
    if (!folder || !*folder)
        throw HarnessError("KF_E2E_RELAYOUT_DIR is not set: run on a multi-monitor display");
    std::wstring base = L"Z:" + Widen(folder) + L"\\" + std::to_wstring(++count);
    for (wchar_t& c : base)
        if (c == L'/')
            c = L'\\';
    const std::wstring written = base + L".tmp";
    HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw HarnessError("cannot write a relayout request");
    DWORD done = 0;
    WriteFile(file, layout.data(), static_cast<DWORD>(layout.size()), &done, nullptr);
    CloseHandle(file);
    MoveFileW(written.c_str(), (base + L".request").c_str());
    if (!WaitUntil(
            [&] {
                return GetFileAttributesW((base + L".done").c_str()) != INVALID_FILE_ATTRIBUTES;
            },
            20s))
        throw HarnessError("the layout " + layout + " was not made");
}

inline int MonitorCount() {
    return GetSystemMetrics(SM_CMONITORS);
}

class Watcher {
public:
    Watcher() = default;
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    ~Watcher() {
        if (!process_.Running())
            return;
        if (Window window = HiddenWindow()) {
            window.Post(WM_CLOSE);
            if (process_.WaitForExit(5s))
                return;
        }
        process_.Terminate();
    }

    // Starts `Kestrafold.exe /watch` and waits until it watches: its first run is over.
    void Start() {
        process_.Start(Settings().kestrafoldPath, L"/watch");
        if (!WaitUntil([&] { return Wakeups() > 0; }, 20s))
            throw HarnessError("the watcher did not start watching within 20 s");
    }

    Window HiddenWindow() const {
        for (const Window& window : TopLevelWindowsOf(process_.Id()))
            if (window.ClassName() == kWatcherClass)
                return window;
        return Window();
    }
    // How often its worker has woken up; 0 while it is still starting.
    std::uint64_t Wakeups() const {
        const Window window = HiddenWindow();
        if (!window)
            return 0;
        const auto count =
            window.TrySend(RegisterWindowMessageW(L"Kestrafold.WatcherWakeups"), 0, 0, 2s);
        return count ? static_cast<std::uint64_t>(*count) : 0;
    }

    // Waits until the worker has gone round its loop `count` more times: what was there to
    // notice before (a store change, a window hidden) has been looked at.
    void WaitForRounds(std::uint64_t count) const {
        const std::uint64_t until = Wakeups() + count;
        if (!WaitUntil([&] { return Wakeups() >= until; }, 10s))
            throw HarnessError("the watcher's worker does not go round its loop");
    }

    // Opens the icon's menu with a right click on the icon, as a user does.
    Window OpenMenu() const {
        const std::vector<Window> icons = TrayIconWindows();
        if (icons.size() != 1)
            throw HarnessError("expected one icon in the notification area, found " +
                               std::to_string(icons.size()));
        icons.front().Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        icons.front().Post(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        Window menu;
        if (!WaitUntil([&] { return static_cast<bool>(menu = OpenMenuOf(Pid())); }, 5s))
            throw HarnessError("the icon's menu did not open");
        return menu;
    }
    // Chooses a menu item by its underlined letter.
    void Choose(wchar_t letter) const {
        const Window hidden = HiddenWindow();
        hidden.Post(WM_KEYDOWN, static_cast<WPARAM>(letter), 0);
        hidden.Post(WM_KEYUP, static_cast<WPARAM>(letter), 0xC0000001);
    }

    void DoubleClickIcon() const {
        const std::vector<Window> icons = TrayIconWindows();
        if (icons.size() != 1)
            throw HarnessError("expected one icon in the notification area");
        icons.front().Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        icons.front().Post(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        icons.front().Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        icons.front().Post(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    DWORD Pid() const { return process_.Id(); }
    bool Running() const { return process_.Running(); }
    bool WaitForExit(Milliseconds timeout) { return process_.WaitForExit(timeout); }
    DWORD ExitCode() const { return process_.ExitCode(); }

private:
    Process process_;
};

// Every test starts with an empty store and no Run value.
class WatchFixture : public testing::Test {
protected:
    void SetUp() override {
        registry::DeleteTree(Kestrafold::kSettingsRoot);
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"Kestrafold");
            RegCloseKey(key);
        }
    }
    void TearDown() override { registry::DeleteTree(Kestrafold::kSettingsRoot); }

    // Waits until `window` has the rectangle, for up to `timeout`.
    static bool EndsAt(const Window& window, const Rect& rect, Milliseconds timeout = 5s) {
        return WaitUntil([&] { return window.ScreenRect() == rect; }, timeout);
    }
    // True when `window` keeps its rectangle for `time`: nothing moves it.
    static bool StaysAt(const Window& window, const Rect& rect, Milliseconds time) {
        return !WaitUntil([&] { return window.ScreenRect() != rect; }, time, 50ms);
    }
    static void MoveAsAUser(const Window& window, const Rect& rect) {
        SetWindowPos(window.Handle(), nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        WaitUntil([&] { return window.ScreenRect() == rect; }, 2s);
    }

    TargetProcess target;
};

} // namespace kfe2e
