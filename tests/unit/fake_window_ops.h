#pragma once
// A window manager in memory: windows by title (compared with A-Z folded, like the real one
// ignores case), and a log of every call in the order it was made.

#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "rules/placement.h"

namespace kf::test_support {

struct FakeWindow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    int showCommand = 0;
};

class FakeWindowOps : public WindowOps {
public:
    // `program`: the file name of the window's program; empty: it cannot be read.
    WindowHandle AddWindow(std::u16string title, std::u16string program = {}) {
        const WindowHandle handle = nextHandle_++;
        titles_.try_emplace(FoldAsciiCase(title), handle); // the first of a title is found
        all_.emplace_back(FoldAsciiCase(title), handle);
        programs[handle] = std::move(program);
        return handle;
    }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        log.push_back("find of " + ToUtf8(target.foldedProgram) + " " + ToUtf8(title));
        for (const auto& [folded, handle] : all_)
            if (folded == FoldAsciiCase(title) && IsRowProgram(target, programs[handle]))
                return handle;
        return 0;
    }
    std::u16string ProgramOf(WindowHandle window) override { return programs[window]; }

    WindowHandle FindByTitle(std::u16string_view title) override {
        log.push_back("find " + ToUtf8(title));
        const auto found = titles_.find(FoldAsciiCase(title));
        return found == titles_.end() ? 0 : found->second;
    }
    void Show(WindowHandle window, int showCommand) override {
        log.push_back("show " + std::to_string(window) + " " + std::to_string(showCommand));
        windows[window].showCommand = showCommand;
    }
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override {
        log.push_back("place " + std::to_string(window) + " " + std::to_string(x) + " " +
                      std::to_string(y) + " " + std::to_string(width) + " " +
                      std::to_string(height));
        windows[window] = {x, y, width, height, windows[window].showCommand};
    }
    void BringToForeground(WindowHandle window) override {
        log.push_back("foreground " + std::to_string(window));
    }
    // Where the window went, unless a test said how it settles.
    SettledWindow Settle(WindowHandle window) override {
        log.push_back("settle " + std::to_string(window));
        if (const auto found = settled.find(window); found != settled.end())
            return found->second;
        const FakeWindow& at = windows[window];
        return {true, true, false, WindowRect{at.x, at.y, at.x + at.width, at.y + at.height},
                at.showCommand == kShowMaximized};
    }

    // How the window stands now: as a test said it stands, else as it was last placed.
    SettledWindow Look(WindowHandle window) override {
        log.push_back("look " + std::to_string(window));
        if (const auto found = standing.find(window);
            found != standing.end() && !windows.count(window))
            return found->second;
        const FakeWindow& at = windows[window];
        return {true, true, false, WindowRect{at.x, at.y, at.x + at.width, at.y + at.height},
                at.showCommand == kShowMaximized};
    }

    // Windows whose program runs with higher rights: asked before any call.
    bool Refuses(WindowHandle window) override {
        log.push_back("refuses? " + std::to_string(window));
        return refusing.count(window) != 0;
    }

    std::vector<std::string> log;
    std::map<WindowHandle, bool> refusing;
    std::map<WindowHandle, FakeWindow> windows;
    std::map<WindowHandle, SettledWindow> settled;
    std::map<WindowHandle, SettledWindow> standing; // before the run's first call on it
    std::map<WindowHandle, std::u16string> programs;

private:
    std::map<std::u16string, WindowHandle> titles_;
    std::vector<std::pair<std::u16string, WindowHandle>> all_;
    WindowHandle nextHandle_ = 101;
};

// Monitors whose work areas are their whole rectangles, at 96 DPI.
inline std::vector<MonitorArea> WholeMonitors(const std::vector<WindowRect>& rects) {
    std::vector<MonitorArea> areas;
    for (const WindowRect& rect : rects)
        areas.push_back({rect, rect, 96});
    return areas;
}

} // namespace kf::test_support
