#pragma once
// The look a run takes, once, at the windows it placed: many programs put their window back at
// their own place shortly after it opens, and a window placed at the start of a run may already
// have done so by its end. Those are placed again, and the report says so.

#include "rules/outcome.h"
#include "rules/placement.h"

#include <functional>
#include <vector>

namespace kf {

// How long after its last placement the run looks again: long enough for a program that
// answers a move within a few hundred milliseconds, and within a second.
constexpr int kRecheckDelayMs = 900;

// The calls of one placement from an ask whose numbers are already read: show normal, place,
// maximize if asked, bring forward.
void PlaceAsAsked(WindowOps& ops, WindowHandle window, const PlacementAsk& ask);

// Looks once at every window that `reports` count as placed (the last report of each window)
// and places again each one that has moved away by itself, judging it anew; one placed then is
// marked `movedBack`. `wait` is called once before the look, and only when some window was
// placed. Returns how many windows were placed again.
int RecheckPlaced(std::vector<WindowReport>& reports, WindowOps& ops,
                  const std::vector<WindowRect>& monitors, const std::function<void()>& wait);

} // namespace kf
