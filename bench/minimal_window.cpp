// The smallest useful Win32 program: one empty window, shown, and a message loop. The baseline
// for start-up time and memory.

#include "bare_window.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    if (!kfbench::RegisterBareWindowClass(instance, L"KfBenchMinimal"))
        return 1;
    HWND window =
        CreateWindowExW(0, L"KfBenchMinimal", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return kfbench::RunMessageLoop();
}
