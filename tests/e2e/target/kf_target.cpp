// kf_target.exe: opens top-level windows for the end-to-end tests on command (see protocol.h).
//
// The UI thread owns every window and pumps messages, so other programs can show, move and
// activate the windows as they would any application's. A reader thread takes commands from
// standard input and hands them to the UI thread. "hang" stops the UI thread pumping for good,
// which makes the windows "not responding" for the rest of the process's life.

#include "protocol.h"
#include "target_window.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr UINT kRunCommand = WM_APP + 1;
constexpr UINT kHang = WM_APP + 2;
constexpr UINT kShowMessageBox = WM_APP + 3;
// Stops pumping for lParam milliseconds, then answers again; with a window in wParam, hides it
// first and shows it again (without activating it) when it answers again, as Windows does with
// a hung program's window while its ghost stands in.
constexpr UINT kHangFor = WM_APP + 4;
// Shows the window in wParam without activating it, then stops pumping for lParam milliseconds:
// a program still busy starting up when its window appears.
constexpr UINT kShowAndHangFor = WM_APP + 5;
constexpr wchar_t kWindowClass[] = L"KfTargetWindow";
// A window that refuses every move and resize asked of it, as some programs do.
constexpr wchar_t kStubbornClass[] = L"KfTargetStubborn";

// What happened to each window, for tests that count what was done to it: each change of its
// rectangle ("moved L,T,R,B") and each WM_SIZE ("size restored|maximized|minimized"), marked
// "self " when this program made it (a command, or moving itself back). UI thread only.
std::map<HWND, std::string> g_log;
std::map<HWND, RECT> g_loggedRect;
int g_selfChanges = 0; // > 0 while this program changes its own windows

struct SelfChange {
    SelfChange() { ++g_selfChanges; }
    ~SelfChange() { --g_selfChanges; }
    SelfChange(const SelfChange&) = delete;
    SelfChange& operator=(const SelfChange&) = delete;
};

void Log(HWND window, const std::string& entry) {
    std::string& log = g_log[window];
    if (!log.empty())
        log += ';';
    if (g_selfChanges > 0)
        log += "self ";
    log += entry;
}

void LogMessage(HWND window, UINT message, WPARAM wParam) {
    if (message == WM_SIZE) {
        Log(window, wParam == SIZE_MAXIMIZED   ? "size maximized"
                    : wParam == SIZE_MINIMIZED ? "size minimized"
                                               : "size restored");
    } else if (message == WM_WINDOWPOSCHANGED) {
        RECT now{};
        GetWindowRect(window, &now);
        // The first one is where the window was opened: no move.
        const auto last = g_loggedRect.find(window);
        const bool first = last == g_loggedRect.end();
        if (first || !EqualRect(&last->second, &now)) {
            g_loggedRect[window] = now;
            if (!first)
                Log(window, "moved " + std::to_string(now.left) + "," + std::to_string(now.top) +
                                "," + std::to_string(now.right) + "," + std::to_string(now.bottom));
        }
    } else if (message == WM_NCDESTROY) {
        g_log.erase(window);
        g_loggedRect.erase(window);
    }
}

// Windows opened "leastsize": the size each was opened at, the least it can be made (as many
// programs keep a least size through WM_GETMINMAXINFO). UI thread only.
std::map<HWND, POINT> g_leastSize;

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogMessage(window, message, wParam);
    if (message == WM_GETMINMAXINFO) {
        if (const auto found = g_leastSize.find(window); found != g_leastSize.end()) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            DefWindowProcW(window, message, wParam, lParam);
            info->ptMinTrackSize = found->second;
            info->ptMaxTrackSize.x = std::max(info->ptMaxTrackSize.x, found->second.x);
            info->ptMaxTrackSize.y = std::max(info->ptMaxTrackSize.y, found->second.y);
            return 0;
        }
    } else if (message == WM_NCDESTROY) {
        g_leastSize.erase(window);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK StubbornWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogMessage(window, message, wParam);
    if (message == WM_WINDOWPOSCHANGING) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        if (IsWindowVisible(window))
            position->flags |= SWP_NOMOVE | SWP_NOSIZE;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window that puts itself back at its own place 300 ms after anyone moves it, as many
// programs do while they open, a number of times.
constexpr wchar_t kMovesBackClass[] = L"KfTargetMovesBack";
constexpr UINT_PTR kMoveBackTimer = 1;
constexpr UINT kMoveBackDelayMs = 300;

struct MoveBack {
    RECT home{};
    int timesLeft = 0;   // moves back this often more
    bool atOnce = false; // while handling the move, not 300 ms later
    bool movingItself = false;
    // > 0: busy for this long whenever anyone else moves it, so that it takes a move in late.
    DWORD busyMs = 0;

    bool Active() const { return timesLeft > 0; }
};
std::map<HWND, MoveBack> g_moveBack; // UI thread only

void MoveHome(HWND window, MoveBack& back) {
    const SelfChange self;
    back.movingItself = true;
    if (IsZoomed(window) || IsIconic(window))
        ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, nullptr, back.home.left, back.home.top, back.home.right - back.home.left,
                 back.home.bottom - back.home.top, SWP_NOZORDER | SWP_NOACTIVATE);
    back.movingItself = false;
    --back.timesLeft;
}

LRESULT CALLBACK MovesBackWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogMessage(window, message, wParam);
    const auto found = g_moveBack.find(window);
    if (found != g_moveBack.end()) {
        MoveBack& back = found->second;
        if (message == WM_WINDOWPOSCHANGING && back.busyMs > 0 && !back.movingItself) {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
            RECT now{};
            GetWindowRect(window, &now);
            if ((position->flags & SWP_NOMOVE) == 0 &&
                (position->x != now.left || position->y != now.top))
                Sleep(back.busyMs);
        } else if (message == WM_WINDOWPOSCHANGED && !back.movingItself && back.Active() &&
                   IsWindowVisible(window)) {
            RECT now{};
            GetWindowRect(window, &now);
            if (!EqualRect(&now, &back.home) || IsZoomed(window)) {
                if (back.atOnce)
                    MoveHome(window, back);
                else
                    SetTimer(window, kMoveBackTimer, kMoveBackDelayMs, nullptr);
            }
        } else if (message == WM_TIMER && wParam == kMoveBackTimer) {
            KillTimer(window, kMoveBackTimer);
            if (back.Active())
                MoveHome(window, back);
            return 0;
        } else if (message == WM_NCDESTROY) {
            g_moveBack.erase(found);
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The number after `name=` among the flags, or 0.
int FlagNumber(const std::string& flags, const std::string& name) {
    const std::size_t at = flags.find(name + "=");
    return at == std::string::npos ? 0 : std::atoi(flags.c_str() + at + name.size() + 1);
}

HWND g_commandWindow = nullptr;
HANDLE g_hungEvent = nullptr;
HANDLE g_hangingForEvent = nullptr; // set once a hang for a while has begun

struct MessageBoxRequest {
    std::wstring caption;
    std::wstring text;
    UINT type = MB_OK;
    HWND owner = nullptr;
};

std::wstring ToWide(std::string_view encoded) {
    std::u16string text = kftarget::DecodeText(encoded);
    return std::wstring(text.begin(), text.end());
}

HWND ParseHandle(const std::string& text) {
    return reinterpret_cast<HWND>(
        static_cast<std::uintptr_t>(std::strtoull(text.c_str(), nullptr, 16)));
}

std::string FormatHandle(HWND window) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
    return buffer;
}

// Runs on the UI thread.
std::string RunCommand(const std::vector<std::string>& fields) {
    const SelfChange self;
    const std::string& verb = fields[0];
    if (verb == "log" && fields.size() == 2) {
        const auto found = g_log.find(ParseHandle(fields[1]));
        return "log " + (found == g_log.end() ? std::string() : found->second);
    }
    if (verb == "open" && fields.size() == 7) {
        const std::string& flags = fields[1];
        int x = std::atoi(fields[2].c_str());
        int y = std::atoi(fields[3].c_str());
        int width = std::atoi(fields[4].c_str());
        int height = std::atoi(fields[5].c_str());
        std::wstring title = ToWide(fields[6]);
        const bool stubborn = flags.find("stubborn") != std::string::npos;
        const int movesBackTimes = FlagNumber(flags, "movesback");
        // "movesback=0": moves back only once told where home is ("movesback" command).
        const bool movesBack = flags.find("movesback=") != std::string::npos;
        const wchar_t* className = stubborn    ? kStubbornClass
                                   : movesBack ? kMovesBackClass
                                               : kWindowClass;
        // "visible": visible from its creation on, as many programs make their windows.
        const DWORD visible = flags.find("visible") != std::string::npos ? WS_VISIBLE : 0;
        const DWORD exStyle = flags.find("tool") != std::string::npos ? WS_EX_TOOLWINDOW : 0;
        HWND window =
            CreateWindowExW(exStyle, className, title.c_str(), WS_OVERLAPPEDWINDOW | visible, x, y,
                            width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window) {
            return "error CreateWindowExW failed";
        }
        if (flags.find("leastsize") != std::string::npos) {
            RECT opened{};
            GetWindowRect(window, &opened);
            g_leastSize[window] = {opened.right - opened.left, opened.bottom - opened.top};
        }
        if (movesBack) {
            MoveBack& back = g_moveBack[window];
            back.home = {x, y, x + width, y + height};
            back.timesLeft = movesBackTimes;
            back.busyMs = static_cast<DWORD>(FlagNumber(flags, "busy"));
        }
        bool activate = flags.find("activate") != std::string::npos;
        if (visible) {
            // Shown by its creation already.
        } else if (flags.find("hidden") != std::string::npos) {
            // Stays hidden.
        } else if (flags.find("minimized") != std::string::npos) {
            ShowWindow(window, activate ? SW_SHOWMINIMIZED : SW_SHOWMINNOACTIVE);
        } else if (flags.find("maximized") != std::string::npos) {
            ShowWindow(window, SW_SHOWMAXIMIZED);
        } else {
            ShowWindow(window, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
        }
        return FormatHandle(window);
    }
    if (verb == "movesback" && fields.size() == 3) {
        const auto found = g_moveBack.find(ParseHandle(fields[1]));
        if (found == g_moveBack.end())
            return "error not a window that moves back";
        GetWindowRect(found->first, &found->second.home);
        found->second.timesLeft = std::atoi(fields[2].c_str());
        found->second.atOnce = true;
        return "ok";
    }
    if (verb == "close" && fields.size() == 2) {
        return DestroyWindow(ParseHandle(fields[1])) ? "ok" : "error DestroyWindow failed";
    }
    if (verb == "show" && fields.size() == 3) {
        ShowWindow(ParseHandle(fields[1]), std::atoi(fields[2].c_str()));
        return "ok";
    }
    if (verb == "title" && fields.size() == 3) {
        std::wstring title = ToWide(fields[2]);
        return SetWindowTextW(ParseHandle(fields[1]), title.c_str())
                   ? "ok"
                   : "error SetWindowTextW failed";
    }
    return "error unknown command";
}

LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kRunCommand: {
        auto* fields = reinterpret_cast<const std::vector<std::string>*>(wParam);
        auto* reply = reinterpret_cast<std::string*>(lParam);
        *reply = RunCommand(*fields);
        return 0;
    }
    case kHang:
        if (wParam)
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWNOACTIVATE);
        SetEvent(g_hungEvent);
        for (;;) {
            Sleep(INFINITE);
        }
    case kHangFor: {
        const auto shown = reinterpret_cast<HWND>(wParam);
        if (shown)
            ShowWindow(shown, SW_HIDE);
        SetEvent(g_hangingForEvent);
        Sleep(static_cast<DWORD>(lParam));
        if (shown)
            ShowWindow(shown, SW_SHOWNOACTIVATE);
        return 0;
    }
    case kShowAndHangFor:
        ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWNOACTIVATE);
        SetEvent(g_hangingForEvent);
        Sleep(static_cast<DWORD>(lParam));
        return 0;
    case kShowMessageBox: {
        auto* request = reinterpret_cast<MessageBoxRequest*>(lParam);
        MessageBoxW(request->owner, request->text.c_str(), request->caption.c_str(), request->type);
        delete request;
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void WriteLine(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

bool ReadLine(std::string& line) {
    line.clear();
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        char c = 0;
        DWORD read = 0;
        if (!ReadFile(input, &c, 1, &read, nullptr) || read == 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        if (c != '\r') {
            line += c;
        }
    }
}

DWORD WINAPI ReaderThread(void*) {
    std::string line;
    while (ReadLine(line)) {
        std::vector<std::string> fields = kftarget::SplitFields(line);
        const std::string& verb = fields[0];
        if (verb == "quit") {
            break;
        }
        if (verb == "hang") {
            PostMessageW(g_commandWindow, kHang,
                         fields.size() == 2 ? reinterpret_cast<WPARAM>(ParseHandle(fields[1])) : 0,
                         0);
            WaitForSingleObject(g_hungEvent, 10000);
            WriteLine("ok");
        } else if (verb == "hangfor" && fields.size() == 3) {
            ResetEvent(g_hangingForEvent);
            PostMessageW(g_commandWindow, kHangFor,
                         fields[1] == "-" ? 0 : reinterpret_cast<WPARAM>(ParseHandle(fields[1])),
                         static_cast<LPARAM>(std::atoi(fields[2].c_str())));
            WaitForSingleObject(g_hangingForEvent, 10000);
            WriteLine("ok");
        } else if (verb == "showhangfor" && fields.size() == 3) {
            ResetEvent(g_hangingForEvent);
            PostMessageW(g_commandWindow, kShowAndHangFor,
                         reinterpret_cast<WPARAM>(ParseHandle(fields[1])),
                         static_cast<LPARAM>(std::atoi(fields[2].c_str())));
            WaitForSingleObject(g_hangingForEvent, 10000);
            WriteLine("ok");
        } else if (verb == "msgbox" && (fields.size() == 4 || fields.size() == 5)) {
            auto* request =
                new MessageBoxRequest{ToWide(fields[2]), ToWide(fields[3]),
                                      static_cast<UINT>(std::atoi(fields[1].c_str())),
                                      fields.size() == 5 ? ParseHandle(fields[4]) : nullptr};
            PostMessageW(g_commandWindow, kShowMessageBox, 0, reinterpret_cast<LPARAM>(request));
            WriteLine("ok");
        } else {
            std::string reply;
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(
                    g_commandWindow, kRunCommand, reinterpret_cast<WPARAM>(&fields),
                    reinterpret_cast<LPARAM>(&reply), SMTO_NORMAL, 10000, &result)) {
                reply = "error the UI thread does not answer";
            }
            WriteLine(reply);
        }
    }
    // The driver went away or asked us to stop: end at once, hung UI thread or not.
    ExitProcess(0);
}

} // namespace

int main() {
    kftarget::MakeDpiAware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    kftarget::RegisterPlainWindowClass(instance, kWindowClass, PlainWindowProc);
    kftarget::RegisterPlainWindowClass(instance, kStubbornClass, StubbornWindowProc);
    kftarget::RegisterPlainWindowClass(instance, kMovesBackClass, MovesBackWindowProc);

    WNDCLASSW commandClass{};
    commandClass.lpfnWndProc = CommandWindowProc;
    commandClass.hInstance = instance;
    commandClass.lpszClassName = L"KfTargetCommands";
    RegisterClassW(&commandClass);
    // A message-only window: not a top-level window, so it never shows in a window list.
    g_commandWindow = CreateWindowExW(0, L"KfTargetCommands", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, instance, nullptr);
    g_hungEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_hangingForEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!g_commandWindow || !g_hungEvent || !g_hangingForEvent) {
        return 1;
    }
    CloseHandle(CreateThread(nullptr, 0, ReaderThread, nullptr, 0, nullptr));

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
