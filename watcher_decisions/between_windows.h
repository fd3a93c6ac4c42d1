#pragma once
// A full run that other work can get into. A run over many windows takes a while (every window
// placed is waited for until it has taken its place), and a window that opens meanwhile must not
// wait for its end, nor an exit: before each window's turn, `between` is called, where the
// watcher places the windows that have just opened and takes in its requests. Once `between`
// answers Stop (the watcher is ending), no later window gets any call, while every window
// already begun has had all of its calls: none is left restored but not maximized again. Calls
// left out never reach the layers below, so those windows are in no undo record either.

#include "rules/placement.h"

#include <functional>
#include <unordered_set>
#include <utility>

namespace kf {

enum class BetweenWindows { GoOn, Stop };

class BreakableRunOps final : public ForwardingWindowOps {
public:
    BreakableRunOps(WindowOps& inner, std::function<BetweenWindows()> between)
        : ForwardingWindowOps(inner), between_(std::move(between)) {}

    // A window's turn begins with the run's first look at it, before any call that changes it.
    SettledWindow Look(WindowHandle window) override;
    void Show(WindowHandle window, int showCommand) override;
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override;
    void BringToForeground(WindowHandle window) override;
    // A window left out is not waited for: how it stands now.
    SettledWindow Settle(WindowHandle window) override;

    // `between` answered Stop: the windows not begun by then were left untouched.
    bool Stopped() const { return stopped_; }

private:
    // True when the window's calls go through.
    bool Begin(WindowHandle window);

    std::function<BetweenWindows()> between_;
    bool stopped_ = false;
    std::unordered_set<WindowHandle> begun_;
    std::unordered_set<WindowHandle> leftOut_;
};

} // namespace kf
