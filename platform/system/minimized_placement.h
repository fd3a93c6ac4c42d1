#pragma once
// A minimized window placed without being restored, for the runs nobody watches (the watcher,
// `/apply /quiet`): the rule's place becomes the one the window opens at when the person
// restores it, and it stays minimized. Windows documents a window made to open maximized only
// with a show command that activates it, so a maximize rule's window opens at the rule's place
// unmaximized; the watcher, which is still there when it is restored, maximizes it then
// (watcher_decisions/restore_maximize.h).

#include "rules/placement.h"
#include "watcher_decisions/restore_maximize.h"

#include <windows.h>

#include <optional>
#include <unordered_map>

namespace kf {

// Passes every call on, except for a window that is minimized when the run comes to it:
// that one's calls are gathered, and its last one sets its restored place instead. A maximize
// asked of it is marked in `marks` (the watcher's, to be maximized once restored), and the run
// judges it maximized; with no marks (a run that ends before anyone restores the window) the
// run judges the place alone and its report says the window opens there unmaximized
// (SettledWindow::opensUnmaximized).
class KeepMinimizedOps final : public ForwardingWindowOps {
public:
    explicit KeepMinimizedOps(WindowOps& inner, MaximizeOnRestore* marks = nullptr)
        : ForwardingWindowOps(inner), marks_(marks) {}

    void Show(WindowHandle window, int showCommand) override;
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override;
    void BringToForeground(WindowHandle window) override;
    SettledWindow Settle(WindowHandle window) override;
    SettledWindow Look(WindowHandle window) override;

private:
    MaximizeOnRestore* marks_;
    WindowHandle minimized_ = 0; // the window at hand, when it was minimized
    // The window the run has just looked at, and whether it was minimized then, while no call
    // has been made since: its turn's first call takes that rather than asking again.
    WindowHandle looked_ = 0;
    bool lookedMinimized_ = false;
    std::optional<PlacementAsk> ask_;
    // Every window of the run given its restored place, with how it stood then.
    std::unordered_map<WindowHandle, SettledWindow> settled_;
};

// The place a window restores to, in screen coordinates, and (as `maximized`) whether it
// restores to maximized; not `exists` when it cannot be read. Under Wine, for another
// program's minimized window, that is the rectangle it shows while minimized.
SettledWindow ReadRestoredPlace(HWND window);

// How a minimized `window` (as `now` says it stands) opens: one that opens maximized counts as
// maximized on the monitor of its restored place. For a maximize rule it is then in place and
// left alone: any placement set without WPF_RESTORETOMAXIMIZED (which Windows documents only
// with an activating show command) makes Windows open it unmaximized.
SettledWindow StandsAsItOpens(HWND window, SettledWindow now);

// Makes the rectangle of `ask` the restored place of the minimized `window` and leaves it
// minimized, restoring unmaximized (`ask.maximize` is not carried out: see above); with
// SW_SHOWMINNOACTIVE, so it takes no focus. Where the system does not let this program set
// another program's placement (Wine), the window is restored without activation, placed through
// `fallback`, and minimized again; the foreground window stays what it was.
SettledWindow SetRestoredPlace(HWND window, const PlacementAsk& ask, WindowOps& fallback);

} // namespace kf
