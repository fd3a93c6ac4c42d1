#include "rules/outcome.h"

namespace kf {
namespace {

// The comparisons are strict, so rectangles that merely share an edge do not meet: a window
// starting at x 1920 is not on a monitor whose right edge is 1920.
bool Meets(const WindowRect& a, const WindowRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::int64_t Overlap(const WindowRect& a, const WindowRect& b) {
    // For rectangles that lie apart both differences below could be negative, and their product
    // would pass for a real area.
    if (!Meets(a, b))
        return 0;
    const std::int64_t width =
        std::int64_t{a.right < b.right ? a.right : b.right} - (a.left > b.left ? a.left : b.left);
    const std::int64_t height =
        std::int64_t{a.bottom < b.bottom ? a.bottom : b.bottom} - (a.top > b.top ? a.top : b.top);
    return width * height;
}

// The monitor `rect` is mostly on, or none.
std::optional<std::size_t> MostlyOn(const WindowRect& rect,
                                    const std::vector<WindowRect>& monitors) {
    std::optional<std::size_t> best;
    std::int64_t bestArea = 0;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const std::int64_t area = Overlap(rect, monitors[index]);
        // A tie keeps the earlier monitor, and an area of 0 is no match, so a rectangle on no
        // monitor yields no index.
        if (area > bestArea) {
            bestArea = area;
            best = index;
        }
    }
    return best;
}

} // namespace

bool MeetsAnyMonitor(const WindowRect& rect, const std::vector<WindowRect>& monitors) {
    for (const WindowRect& monitor : monitors)
        if (Meets(rect, monitor))
            return true;
    return false;
}

WindowRect AskedRect(const PlacementAsk& ask) {
    // In 64 bits: 2147483647 + 500 must not wrap round onto the screen.
    const auto clamp = [](std::int64_t value) {
        return static_cast<std::int32_t>(
            value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : value));
    };
    // An ask at x 2147483647 with width 500 gets equal left and right edges, and so meets no
    // monitor.
    return {ask.x, ask.y, clamp(std::int64_t{ask.x} + ask.width),
            clamp(std::int64_t{ask.y} + ask.height)};
}

bool AskMeetsAnyMonitor(const PlacementAsk& ask, const std::vector<WindowRect>& monitors) {
    return MeetsAnyMonitor(AskedRect(ask), monitors);
}

bool NearlyAt(const WindowRect& rect, const WindowRect& asked, std::int32_t slack) {
    const auto near = [slack](std::int32_t a, std::int32_t b) {
        const std::int64_t difference = std::int64_t{a} - b;
        return difference <= slack && -difference <= slack;
    };
    return near(rect.left, asked.left) && near(rect.top, asked.top) &&
           near(rect.right, asked.right) && near(rect.bottom, asked.bottom);
}

// OffScreen belongs here because the window did go where it was sent. RunSummary and RecheckPlaced
// count by this same test.
bool CountsAsPlaced(PlacementOutcome outcome) {
    return outcome == PlacementOutcome::Placed || outcome == PlacementOutcome::OffScreen ||
           outcome == PlacementOutcome::AlreadyInPlace;
}

std::u16string OutcomeText(PlacementOutcome outcome) {
    switch (outcome) {
    case PlacementOutcome::Placed:
        return u"placed";
    case PlacementOutcome::OffScreen:
        return u"off screen";
    case PlacementOutcome::NotTaken:
        return u"did not take its place";
    case PlacementOutcome::NotResponding:
        return u"not responding";
    case PlacementOutcome::Gone:
        return u"gone";
    case PlacementOutcome::Refused:
        return u"refused: it runs as administrator";
    case PlacementOutcome::AlreadyInPlace:
        return u"already in place";
    case PlacementOutcome::NoMonitor:
        return u"its place is on no monitor now";
    case PlacementOutcome::Overridden:
        return u"overridden by a later row";
    }
    return u"";
}

PlacementOutcome JudgePlacement(const PlacementAsk& ask, const SettledWindow& settled,
                                const std::vector<WindowRect>& monitors,
                                const std::vector<MonitorArea>& areas) {
    if (!settled.exists)
        return PlacementOutcome::Gone;
    if (settled.refused)
        return PlacementOutcome::Refused;
    if (!settled.responded)
        return PlacementOutcome::NotResponding;
    const WindowRect asked = AskedRect(ask);
    bool where = false;
    if (ask.maximize) {
        // The system maximizes a window on the monitor it stands mostly on: maximized on
        // another one, it is not where the rule wants it.
        const std::optional<std::size_t> askedOn = MostlyOn(asked, monitors);
        where = settled.maximized && (!askedOn || MostlyOn(settled.rect, monitors) == askedOn);
    } else {
        where = !settled.maximized && NearlyAt(settled.rect, asked, settled.slack);
    }
    const bool onNone =
        !MeetsAnyMonitor(settled.rect, monitors) && !MeetsAnyMonitor(asked, monitors);
    // Coordinates past what the system keeps are cut down (2147483647 lands at 32767): a window
    // sent off every monitor and found off every monitor went where it was sent.
    if (!where && !ask.maximize && onNone)
        where = true;
    if (!where)
        return PlacementOutcome::NotTaken;
    const bool offScreen =
        areas.empty() ? onNone
                      : !ask.maximize && !IsReachable(settled.rect, settled.margins, areas);
    return offScreen ? PlacementOutcome::OffScreen : PlacementOutcome::Placed;
}

PlacementOutcome JudgeWhatIf(const PlacementAsk& ask, const SettledWindow& now,
                             const std::vector<WindowRect>& monitors,
                             const std::vector<MonitorArea>& areas) {
    if (!now.exists)
        return PlacementOutcome::Gone;
    if (now.refused)
        return PlacementOutcome::Refused;
    if (!now.responded)
        return PlacementOutcome::NotResponding;
    const WindowRect asked = AskedRect(ask);
    const bool onNoMonitor = !areas.empty()
                                 ? !IsReachable(asked, now.margins, areas)
                                 : !monitors.empty() && !MeetsAnyMonitor(asked, monitors);
    if (onNoMonitor)
        return PlacementOutcome::NoMonitor;
    bool inPlace = false;
    if (ask.maximize) {
        // The system maximizes a window on the monitor it was placed on.
        inPlace = now.visible && now.maximized &&
                  (monitors.empty() || MostlyOn(now.rect, monitors) == MostlyOn(asked, monitors));
    } else {
        inPlace =
            now.visible && !now.maximized && !now.minimized && NearlyAt(now.rect, asked, now.slack);
    }
    return inPlace ? PlacementOutcome::AlreadyInPlace : PlacementOutcome::Placed;
}

} // namespace kf
