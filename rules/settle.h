#pragma once
// Waiting for a placement to take: a window of another program takes in a move when its own
// thread gets round to it, which may be after it has answered a message sent after the move.
// So the outcome is read from what the window does, polled until it matches the ask or the
// bound runs out. A program that applies the size Windows suggests on a DPI change ends a move
// onto a monitor with another DPI scaled: such a window is given the same placement once more.

#include "rules/outcome.h"

#include <cstdint>
#include <vector>

namespace kf {

// How long a placement is given to take, from the first answer on.
constexpr std::int64_t kSettleBoundMs = 500;
// The pause between two looks at a window that has not yet matched.
constexpr int kSettlePollMs = 10;

// What a look at a window shows, without sending it anything.
struct WindowState {
    bool exists = true;
    WindowRect rect;
    bool maximized = false;
    std::uint32_t dpi = 96;
    std::int32_t slack = 0; // pixels each edge may be off the ask (DpiRoundingSlack)
};

// The calls the wait makes on the one window it waits for.
class SettleProbe {
public:
    virtual ~SettleProbe() = default;
    // Sends the window a message and waits, bounded, for the answer. False: no answer in time.
    virtual bool RoundTrip() = 0;
    virtual WindowState Look() = 0;
    // The same placement once more, asynchronously.
    virtual void PlaceAgain() = 0;
    virtual std::int64_t NowMs() = 0;
    virtual void Pause(int milliseconds) = 0;
    // The monitors' full rectangles, asked only when the window does not match at once.
    virtual const std::vector<WindowRect>& Monitors() = 0;
};

struct SettleResult {
    bool responded = true;
    WindowState state;
    bool placedAgain = false; // given the placement a second time after a DPI change
};

// Whether a window in `state` is where `ask` wanted it: maximized when that was asked, else at
// the asked rectangle (each edge within the state's slack), and not maximized; a place on no
// monitor counts as taken when the window is on no monitor either (the system cuts such numbers
// down).
bool MeetsAsk(const PlacementAsk& ask, const WindowState& state,
              const std::vector<WindowRect>& monitors);

// Waits until the window has taken the placement `ask` (made while it had `dpiBefore`), or the
// bound has run out, or it does not answer. When its DPI has changed with the move and it is
// not where asked once it has answered again, the placement is made once more (not for a
// maximize ask, which is judged by the maximized state alone).
SettleResult AwaitPlacement(SettleProbe& probe, const PlacementAsk& ask, std::uint32_t dpiBefore);

} // namespace kf
