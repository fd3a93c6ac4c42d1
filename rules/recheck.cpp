/*
 * Gives each placed window one second look and corrects the reports in place. RecheckPlaced
 * gathers the reports worth checking, waits once for them all, then compares each window with its
 * ask. One that no longer meets it goes through PlaceAsAsked, is left to settle, and is judged
 * anew.
 */
#include "rules/recheck.h"

#include "rules/settle.h"

#include <map>

namespace kf {

// The rectangle is set while the window is shown normal; maximizing comes after it.
void PlaceAsAsked(WindowOps& ops, WindowHandle window, const PlacementAsk& ask) {
    ops.Show(window, kShowNormal);
    ops.Place(window, ask.x, ask.y, ask.width, ask.height);
    if (ask.maximize)
        ops.Show(window, kShowMaximized);
    ops.BringToForeground(window);
}

int RecheckPlaced(std::vector<WindowReport>& reports, WindowOps& ops,
                  const std::vector<WindowRect>& monitors, const std::function<void()>& wait) {
    // The last report of each window decides where it was meant to be.
    std::map<WindowHandle, std::size_t> lastReport;
    // Later reports overwrite earlier ones: with reports 0 and 2 on one window, 2 stays, so an
    // overridden ask is not replayed.
    for (std::size_t index = 0; index < reports.size(); ++index)
        if (reports[index].window != 0)
            lastReport[reports[index].window] = index;
    std::vector<std::size_t> placed;
    for (std::size_t index = 0; index < reports.size(); ++index) {
        const WindowReport& report = reports[index];
        // A window left as it stood (already in place) was not placed: nothing to look again at.
        if (report.window != 0 && lastReport[report.window] == index && report.ask &&
            CountsAsPlaced(report.outcome) && report.outcome != PlacementOutcome::AlreadyInPlace)
            placed.push_back(index);
    }
    if (placed.empty())
        return 0;
    wait();
    int placedAgain = 0;
    for (std::size_t index : placed) {
        WindowReport& report = reports[index];
        const SettledWindow now = ops.Look(report.window);
        // This window keeps its old outcome and is not counted.
        if (!now.exists)
            continue; // closed since: what the run did stands
        if (MeetsAsk(*report.ask, {true, now.rect, now.maximized, 0, now.slack}, monitors))
            continue;
        PlaceAsAsked(ops, report.window, *report.ask);
        const SettledWindow settled = ops.Settle(report.window);
        // The new verdict replaces the old, so a window reported as placed may end as refused or
        // otherwise failed.
        report.outcome = JudgePlacement(*report.ask, settled, monitors);
        report.refusedFor = settled.refusedFor;
        report.opensUnmaximized = settled.opensUnmaximized && CountsAsPlaced(report.outcome);
        report.settledRect =
            settled.exists ? std::optional<WindowRect>(settled.rect) : std::nullopt;
        // Only an outcome of exactly Placed sets the mark, yet the count below rises whatever the
        // outcome.
        report.movedBack = report.outcome == PlacementOutcome::Placed;
        ++placedAgain;
    }
    return placedAgain;
}

} // namespace kf
