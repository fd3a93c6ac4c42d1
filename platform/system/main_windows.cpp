#include "platform/system/main_windows.h"

#include "core/text.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/monitors.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_places.h"
#include "platform/system/window_program.h"

namespace kf {
namespace {

bool IsVisibleMainWindow(HWND window) {
    const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(window));
    return treatment == WindowTreatment::Place || treatment == WindowTreatment::SetRestoredPlace;
}

// The monitor the place lies mostly on (the nearest where it meets none), by its index in the
// system's order; none when the monitors cannot be read.
std::optional<std::size_t> MonitorIndex(const WindowPlace& place,
                                        const std::vector<WindowRect>& monitors) {
    const RECT rect{place.x, place.y, place.x + place.width, place.y + place.height};
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info))
        return std::nullopt;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const WindowRect& monitor = monitors[index];
        if (monitor.left == info.rcMonitor.left && monitor.top == info.rcMonitor.top &&
            monitor.right == info.rcMonitor.right && monitor.bottom == info.rcMonitor.bottom)
            return index;
    }
    return std::nullopt;
}

} // namespace

std::vector<ListedWindow> ListVisibleMainWindows() {
    const std::vector<WindowRect> monitors = EnumerateMonitorRects();
    const SortedTitleList titles = SurveyWindowTitles();
    WindowPrograms programs;
    // The numbers a rule takes, in the setting's terms, so that a line can be typed into a row.
    Win32PlaceFinder places(ReadNumbersAreVisibleFrame());
    std::vector<ListedWindow> listed;
    for (const std::u16string& title : titles.Lines()) {
        for (HWND window : programs.WindowsTitled(FoldAsciiCase(title))) {
            if (!IsVisibleMainWindow(window))
                continue;
            const std::optional<WindowPlace> place =
                places.PlaceOf(reinterpret_cast<WindowHandle>(window));
            if (!place)
                continue;
            ListedWindow line;
            line.program = programs.ProgramOf(window);
            line.title = WindowTitle(window); // the window's own spelling of the title
            line.x = place->x;
            line.y = place->y;
            line.width = place->width;
            line.height = place->height;
            line.maximized = place->maximized;
            line.minimized = IsIconic(window) != FALSE;
            line.monitor = MonitorIndex(*place, monitors);
            listed.push_back(std::move(line));
        }
    }
    return listed;
}

} // namespace kf
