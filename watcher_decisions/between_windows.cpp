/*
 * Lets the calls of a run through, or holds them back, one window at a time. The overrides ask
 * Begin, which decides once per window and remembers the answer in begun_ or leftOut_. Look is
 * forwarded whatever the answer.
 */
#include "watcher_decisions/between_windows.h"

namespace kf {

bool BreakableRunOps::Begin(WindowHandle window) {
    // Tested before stopped_, so a window already begun keeps its calls after a stop.
    if (begun_.count(window) != 0)
        return true;
    if (leftOut_.count(window) != 0)
        return false;
    // Without a between_ every window begins; after a Stop it is not called again.
    if (!stopped_ && between_ && between_() == BetweenWindows::Stop)
        stopped_ = true;
    (stopped_ ? leftOut_ : begun_).insert(window);
    return !stopped_;
}

SettledWindow BreakableRunOps::Look(WindowHandle window) {
    Begin(window);
    return inner_.Look(window);
}

void BreakableRunOps::Show(WindowHandle window, int showCommand) {
    if (Begin(window))
        inner_.Show(window, showCommand);
}

void BreakableRunOps::Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
    if (Begin(window))
        inner_.Place(window, x, y, width, height);
}

void BreakableRunOps::BringToForeground(WindowHandle window) {
    if (Begin(window))
        inner_.BringToForeground(window);
}

SettledWindow BreakableRunOps::Settle(WindowHandle window) {
    return Begin(window) ? inner_.Settle(window) : inner_.Look(window);
}

} // namespace kf
