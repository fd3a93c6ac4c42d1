// Started without a console (a shortcut, Win+R): `/list` shows its lines in a window to read and
// copy, `/version` the version in a message box.

#include "harness/harness.h"

#include <gtest/gtest.h>

namespace kfe2e {
namespace {

// Kestrafold.exe started as a shortcut starts it: no standard handles, no console.
class StartedWithoutConsole {
public:
    explicit StartedWithoutConsole(const std::wstring& arguments) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        std::wstring commandLine = L"\"" + Settings().kestrafoldPath + L"\" " + arguments;
        if (!CreateProcessW(Settings().kestrafoldPath.c_str(), commandLine.data(), nullptr, nullptr,
                            FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &info_))
            throw HarnessError("Kestrafold.exe could not be started");
        CloseHandle(info_.hThread);
    }
    StartedWithoutConsole(const StartedWithoutConsole&) = delete;
    StartedWithoutConsole& operator=(const StartedWithoutConsole&) = delete;
    ~StartedWithoutConsole() {
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 1);
        CloseHandle(info_.hProcess);
    }
    DWORD Pid() const { return info_.dwProcessId; }
    // The exit code once it has ended within `timeout`; STILL_ACTIVE otherwise.
    DWORD ExitCode(DWORD timeout) const {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(info_.hProcess, timeout) == WAIT_OBJECT_0)
            GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION info_{};
};

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST(ListWithoutAConsole, ShowsTheLinesInAResizableWindowToReadAndCopyFrom) {
    TargetProcess target;
    const Window listed = target.Open(L"Listed - Target", Rect::FromSize(120, 80, 400, 300));
    const StartedWithoutConsole list(L"/list");
    Window window;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const Window& each : TopLevelWindowsOf(list.Pid()))
                if (each.ClassName() == L"KestrafoldText" && each.Visible())
                    window = each;
            return static_cast<bool>(window);
        },
        20s))
        << "no window with the lines";
    if (const char* folder = std::getenv("KF_E2E_SCREENSHOTS"); folder && *folder) {
        Sleep(700); // drawn
        CreateDirectoryW(Widen(folder).c_str(), nullptr);
        SaveScreenshot(Widen(folder) + L"\\list-window.bmp");
    }
    EXPECT_NE(window.Style() & WS_THICKFRAME, 0u) << "not resizable";
    std::vector<Window> children = window.Children();
    ASSERT_EQ(children.size(), 1u);
    const Window box = children.front();
    EXPECT_EQ(box.ClassName(), L"Edit");
    EXPECT_NE(box.Style() & ES_READONLY, 0u);
    EXPECT_NE(box.Style() & ES_MULTILINE, 0u);
    // The line of the target's window, as /list writes it to a console.
    const std::wstring text = box.Text();
    EXPECT_NE(text.find(L"kf_target.exe \"Listed - Target\": 120, 80, 400 x 300"),
              std::wstring::npos)
        << Narrow(text);

    // Resized, the box fills the window still.
    SetWindowPos(window.Handle(), nullptr, 50, 50, 600, 300, SWP_NOZORDER);
    EXPECT_TRUE(WaitUntil([&] {
        return box.ClientRect().Width() > 0 &&
               box.ScreenRect().Width() == window.ClientRect().Width();
    })) << box.ScreenRect()
        << " in " << window.ClientRect();

    // Moved to a display of 144 DPI, as the system tells it: the window takes the size it is
    // offered, and the text a font for that density (a character's place half as far again).
    const auto placeOf = [&](int index) {
        return static_cast<int>(static_cast<short>(LOWORD(box.Send(EM_POSFROMCHAR, index))));
    };
    const int before = placeOf(10);
    ASSERT_GT(before, 0);
    {
        const RECT proposed{80, 60, 80 + 900, 60 + 450};
        HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, list.Pid());
        ASSERT_NE(process, nullptr);
        void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
        ASSERT_NE(remote, nullptr);
        ASSERT_TRUE(WriteProcessMemory(process, remote, &proposed, sizeof(RECT), nullptr));
        window.Send(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(remote));
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        CloseHandle(process);
        EXPECT_EQ(window.ScreenRect().left, proposed.left);
        EXPECT_EQ(window.ScreenRect().top, proposed.top);
    }
    const int after = placeOf(10);
    EXPECT_GE(after * 10, before * 13) << before << " at 96 DPI, " << after << " at 144";

    // Copied: the whole text on the clipboard.
    box.Send(EM_SETSEL, 0, -1);
    box.Send(WM_COPY);
    EXPECT_EQ(ClipboardText(), text);

    // Closed, the program ends with 0.
    window.Post(WM_CLOSE);
    EXPECT_EQ(list.ExitCode(10000), 0u);
    static_cast<void>(listed);
}

TEST(ListWithoutAConsole, VersionIsAMessageBox) {
    const StartedWithoutConsole version(L"/version");
    std::optional<MessageBoxInfo> box = WaitForMessageBox(version.Pid());
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(box->caption, L"Kestrafold");
    EXPECT_EQ(box->text.rfind(L"Kestrafold ", 0), 0u) << Narrow(box->text);
    DismissMessageBox(*box);
    EXPECT_EQ(version.ExitCode(5000), 0u);
}

} // namespace
} // namespace kfe2e
