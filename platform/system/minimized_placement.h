#pragma once
// A minimized window placed without being restored, for the runs nobody watches (the watcher,
// `/apply /quiet`): the rule's place becomes the one the window opens at when the person
// restores it (maximized there, for a maximize rule), and it stays minimized.

#include "rules/placement.h"

#include <windows.h>

#include <optional>
#include <unordered_map>

namespace kf {

// Passes every call on, except for a window that is minimized when the run comes to it:
// that one's calls are gathered, and its last one sets its restored place instead.
class KeepMinimizedOps final : public ForwardingWindowOps {
public:
    explicit KeepMinimizedOps(WindowOps& inner) : ForwardingWindowOps(inner) {}

    void Show(WindowHandle window, int showCommand) override;
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override;
    void BringToForeground(WindowHandle window) override;
    SettledWindow Settle(WindowHandle window) override;
    SettledWindow Look(WindowHandle window) override;

private:
    WindowHandle minimized_ = 0; // the window at hand, when it was minimized
    std::optional<PlacementAsk> ask_;
    // Every window of the run given its restored place, with how it stood then.
    std::unordered_map<WindowHandle, SettledWindow> settled_;
};

// The place a window restores to, in screen coordinates, and (as `maximized`) whether it
// restores to maximized; not `exists` when it cannot be read. Under Wine, for another
// program's minimized window, that is the rectangle it shows while minimized.
SettledWindow ReadRestoredPlace(HWND window);

// Makes `ask` the restored place of the minimized `window` and leaves it minimized. Where the
// system does not let this program set another program's placement (Wine), the window is
// restored without activation, placed through `fallback` (maximized for a moment for a maximize
// rule), and minimized again; the foreground window stays what it was.
SettledWindow SetRestoredPlace(HWND window, const PlacementAsk& ask, WindowOps& fallback);

} // namespace kf
