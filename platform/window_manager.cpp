#include "platform/window_manager.h"

#include "core/error.h"
#include "platform/wide.h"

#include <exception>
#include <string>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

// Holds the list and any exception the callback had to swallow (none may cross into user32).
struct TitleSurvey {
    SortedTitleList* list;
    std::exception_ptr failure;
};

} // namespace

WindowHandle Win32WindowOps::FindByTitle(std::u16string_view title) {
    const std::u16string whole(title); // never a null pointer: the empty title is ""
    return reinterpret_cast<WindowHandle>(FindWindowW(nullptr, AsWide(whole)));
}

void Win32WindowOps::Show(WindowHandle window, int showCommand) {
    ShowWindow(AsHwnd(window), showCommand);
}

void Win32WindowOps::Place(WindowHandle window, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height) {
    SetWindowPos(AsHwnd(window), HWND_TOP, x, y, width, height, 0);
}

void Win32WindowOps::BringToForeground(WindowHandle window) {
    SetForegroundWindow(AsHwnd(window));
}

BOOL CALLBACK EnumWindowTitleProc(HWND window, LPARAM param) {
    auto* survey = reinterpret_cast<TitleSurvey*>(param);
    try {
        wchar_t buffer[kMaxTitleLength + 1] = {};
        GetWindowTextW(window, buffer, static_cast<int>(kMaxTitleLength + 1));
        buffer[kMaxTitleLength] = L'\0';
        survey->list->Add(FromWide(buffer, std::char_traits<wchar_t>::length(buffer)));
        return TRUE;
    } catch (...) {
        // Out of memory is the only way here; stop the walk and report it after EnumWindows.
        survey->failure = std::current_exception();
        return FALSE;
    }
}

SortedTitleList SurveyWindowTitles() {
    SortedTitleList list(CompareTitles);
    TitleSurvey survey{&list, nullptr};
    EnumWindows(EnumWindowTitleProc, reinterpret_cast<LPARAM>(&survey));
    if (survey.failure)
        std::rethrow_exception(survey.failure);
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

int CompareTitles(std::u16string_view a, std::u16string_view b) {
    const int result = CompareStringW(
        LOCALE_USER_DEFAULT, NORM_IGNORECASE, reinterpret_cast<const wchar_t*>(a.data()),
        static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
        static_cast<int>(b.size()));
    if (result == 0) // only for malformed arguments; keep a stable order all the same
        return a.compare(b);
    return result - CSTR_EQUAL;
}

} // namespace kf
