// kf_stand_in.exe: one top-level window standing in for a running Kestrafold (or its watcher) in
// the installation test, to show how the installer treats a program that closes when asked and
// one that does not.
//
//   kf_stand_in.exe CLASS TITLE [hidden] [stubborn]
//
// The window has class CLASS and title TITLE and is shown unless "hidden". WM_CLOSE ends the
// process; with "stubborn" it is ignored instead, like a program that will not close. Once the
// window exists, "ready" is written to standard output (a hidden window cannot be seen from X).

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

bool g_stubborn = false;

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (!g_stubborn)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3)
        return 2;
    const std::wstring className = args[1];
    const std::wstring title = args[2];
    bool hidden = false;
    for (int i = 3; i < count; ++i) {
        const std::wstring flag = args[i];
        hidden = hidden || flag == L"hidden";
        g_stubborn = g_stubborn || flag == L"stubborn";
    }
    LocalFree(args);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = StandInProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.c_str();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassW(&windowClass))
        return 1;
    HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 100,
                                  100, 400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return 1;
    if (!hidden)
        ShowWindow(window, SW_SHOWNOACTIVATE);
    const char ready[] = "ready\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), ready, sizeof ready - 1, &written, nullptr);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
