// kf_farm.exe: opens many hidden top-level windows at once for the end-to-end fault tests.
//
//   kf_farm.exe COUNT READY_EVENT
//
// Opens COUNT windows titled as farm_titles.h says, all hidden at kFarmRect, sets the named
// event READY_EVENT and then pumps messages until it is ended, so that other programs can
// show, move and activate its windows.

#include "farm_titles.h"
#include "target_window.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr wchar_t kWindowClass[] = L"KfFarmWindow";

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    kftarget::MakeDpiAware();
    const int count = std::atoi(argv[1]);
    const std::string eventName = argv[2];

    HINSTANCE instance = GetModuleHandleW(nullptr);
    kftarget::RegisterPlainWindowClass(instance, kWindowClass);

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
