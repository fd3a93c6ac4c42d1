// A window farm for the benchmarks: opens N top-level windows with distinct titles that all
// contain "kfbench", signals a named event when every window is up, and pumps messages until
// it is told to quit (WM_QUIT posted to its thread). Asked to settle (kSettleRequest posted to
// any of its windows), it signals the second event once it has handled everything queued
// after the request, paints included: the benchmark starts its clock only on a farm at rest.
// Usage: kf_window_farm.exe COUNT READY_EVENT_NAME SETTLED_EVENT_NAME

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

constexpr wchar_t kFarmClass[] = L"KfBenchFarmWindow";
constexpr UINT kSettleRequest = WM_APP + 1;

LRESULT CALLBACK FarmWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Handles every queued message; false once WM_QUIT has come.
bool HandleQueue(bool& settleRequested) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        if (message.message == kSettleRequest) {
            settleRequested = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: kf_window_farm COUNT READY_EVENT_NAME SETTLED_EVENT_NAME\n");
        return 2;
    }
    const int count = _wtoi(argv[1]);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE settled = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = FarmWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kFarmClass;
    if (!RegisterClassExW(&windowClass))
        return 1;

    // Make sure the thread has a message queue before anyone posts WM_QUIT to it.
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);

    bool settleRequested = false;
    for (int index = 0; index < count; ++index) {
        wchar_t title[64];
        std::swprintf(title, 64, L"kfbench window %05d", index);
        // Spread over the screen like ordinary program windows.
        const int x = (index * 37) % 1600;
        const int y = (index * 23) % 900;
        HWND window = CreateWindowExW(0, kFarmClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                                      200, 120, nullptr, nullptr, instance, nullptr);
        if (!window)
            return 1;
        // Keep the queue drained while creating many windows.
        if (!HandleQueue(settleRequested))
            return 0;
    }
    if (ready)
        SetEvent(ready);

    for (;;) {
        if (!HandleQueue(settleRequested))
            return 0;
        // The queue is empty, paints included.
        if (settleRequested) {
            settleRequested = false;
            if (settled)
                SetEvent(settled);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    }
}
