/*
 * Waits for a window to take a placement and decides whether it has. AwaitPlacement looks through
 * the probe until the ask is met, the window is gone or silent, or the time is up. It returns the
 * last look in each case, so a result with responded true may still be off the ask.
 */
#include "rules/settle.h"

namespace kf {

bool MeetsAsk(const PlacementAsk& ask, const WindowState& state,
              const std::vector<WindowRect>& monitors) {
    if (ask.maximize)
        return state.maximized;
    if (state.maximized)
        return false;
    if (NearlyAt(state.rect, AskedRect(ask), state.slack))
        return true;
    // Both must be off the monitors: a window out of sight does not meet an ask for a visible
    // place.
    return !MeetsAnyMonitor(state.rect, monitors) && !AskMeetsAnyMonitor(ask, monitors);
}

SettleResult AwaitPlacement(SettleProbe& probe, const PlacementAsk& ask, std::uint32_t dpiBefore) {
    SettleResult result;
    if (!probe.RoundTrip()) {
        result.responded = false;
        result.state = probe.Look();
        return result;
    }
    // Set once: with the first answer at 1000 ms the limit is 1500 ms, and a second placement does
    // not extend it.
    const std::int64_t deadline = probe.NowMs() + kSettleBoundMs;
    for (;;) {
        result.state = probe.Look();
        if (!result.state.exists)
            return result;
        // The common case, a window that took the move at once, asks for nothing more.
        const bool atAsk = !ask.maximize && !result.state.maximized &&
                           NearlyAt(result.state.rect, AskedRect(ask), result.state.slack);
        const bool dpiChanged = result.state.dpi != dpiBefore;
        if (dpiChanged && !ask.maximize && !result.placedAgain) {
            // The program may still be taking in its new DPI: its next answer comes after that.
            if (!probe.RoundTrip()) {
                result.responded = false;
                result.state = probe.Look();
                return result;
            }
            result.state = probe.Look();
            if (!result.state.exists || MeetsAsk(ask, result.state, probe.Monitors()))
                return result;
            probe.PlaceAgain();
            // The DPI still differs from dpiBefore on the next turn, so without this flag the
            // window could be placed again and again.
            result.placedAgain = true;
            if (!probe.RoundTrip()) {
                result.responded = false;
                result.state = probe.Look();
                return result;
            }
            continue;
        }
        if (atAsk || (ask.maximize && result.state.maximized))
            return result;
        if (MeetsAsk(ask, result.state, probe.Monitors()) || probe.NowMs() >= deadline)
            return result;
        probe.Pause(kSettlePollMs);
    }
}

} // namespace kf
