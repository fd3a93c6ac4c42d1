#include "platform/window_manager.h"

#include "core/error.h"
#include "platform/enumerate.h"
#include "platform/locale.h"
#include "platform/wide.h"

#include <exception>
#include <string>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// How long a run waits for another program's window to take in a change before it goes on.
constexpr UINT kSettleTimeoutMs = 500;

bool OwnedByThisThread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

// Another program's window is changed with the asynchronous forms of the calls, so a program
// that has stopped answering messages can never freeze the run; after the last call the run
// waits a moment for the changes to be taken in (not at all for a window the system already
// reports as hung).
void WaitUntilSettled(HWND window) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                        kSettleTimeoutMs, &ignored);
}

} // namespace

Win32WindowOps::~Win32WindowOps() {
    if (unsettled_)
        WaitUntilSettled(unsettled_);
}

WindowHandle Win32WindowOps::FindByTitle(std::u16string_view title) {
    const std::u16string whole(title); // never a null pointer: the empty title is ""
    return reinterpret_cast<WindowHandle>(FindWindowW(nullptr, AsWide(whole)));
}

void Win32WindowOps::Show(WindowHandle window, int showCommand) {
    HWND target = AsHwnd(window);
    if (OwnedByThisThread(target)) {
        ShowWindow(target, showCommand);
        return;
    }
    ShowWindowAsync(target, showCommand);
    unsettled_ = target;
}

void Win32WindowOps::Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) {
    HWND target = AsHwnd(window);
    if (OwnedByThisThread(target)) {
        SetWindowPos(target, HWND_TOP, x, y, width, height, 0);
        return;
    }
    // Not activated here: BringToForeground activates it once, where activating it here as well
    // made the target handle a second activation (and the deactivation between) per window.
    SetWindowPos(target, HWND_TOP, x, y, width, height, SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE);
    unsettled_ = target;
}

// The last call for each window: its changes are taken in before the run goes on.
void Win32WindowOps::BringToForeground(WindowHandle window) {
    HWND target = AsHwnd(window);
    SetForegroundWindow(target);
    if (!OwnedByThisThread(target))
        WaitUntilSettled(target);
    unsettled_ = nullptr;
}

std::u16string WindowTitle(HWND window) {
    wchar_t buffer[kMaxTitleLength + 1] = {};
    GetWindowTextW(window, buffer, static_cast<int>(kMaxTitleLength + 1));
    buffer[kMaxTitleLength] = L'\0';
    return FromWide(buffer, std::char_traits<wchar_t>::length(buffer));
}

SortedTitleList SurveyWindowTitles() {
    SortedTitleList list(CompareTitles);
    ForEachTopLevelWindow([&](HWND window) { list.Add(WindowTitle(window)); });
    return list;
}

std::optional<WindowRect> FindWindowRectByTitle(std::u16string_view title) {
    const std::u16string whole(title);
    HWND window = FindWindowW(nullptr, AsWide(whole));
    if (!window)
        return std::nullopt;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return std::nullopt;
    return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace kf
