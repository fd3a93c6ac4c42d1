// kf_farm.exe: opens many hidden top-level windows at once for the end-to-end fault tests.
//
//   kf_farm.exe COUNT READY_EVENT
//
// Opens COUNT windows titled as farm_titles.h says, all hidden at kFarmRect, sets the named
// event READY_EVENT and then pumps messages until it is ended, so that other programs can
// show, move and activate its windows.

#include "farm_titles.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr wchar_t kWindowClass[] = L"KfFarmWindow";

void MakeDpiAware() {
    // Physical pixels, as the program under test sees them.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
        SetProcessDPIAware();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    MakeDpiAware();
    const int count = std::atoi(argv[1]);
    const std::string eventName = argv[2];

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);

    for (const std::u16string& title : kffarm::FarmTitles(count)) {
        const std::wstring wide(title.begin(), title.end());
        if (!CreateWindowExW(0, kWindowClass, wide.c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 200, 150,
                             nullptr, nullptr, instance, nullptr)) {
            return 1;
        }
    }
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName.c_str());
    if (!ready) {
        return 3;
    }
    SetEvent(ready);
    CloseHandle(ready);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
