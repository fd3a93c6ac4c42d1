#pragma once
// The invisible borders around a window: on Windows 10 and 11 a window's rectangle (what
// GetWindowRect and SetWindowPos use) includes resize borders nobody sees, and the desktop window
// manager reports the visible frame apart (its extended frame bounds). The margins are how far
// each edge of the rectangle lies outside the visible frame.

#include "core/desktop.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kf {

struct PlacementAsk; // rules/outcome.h

struct FrameMargins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};

// The margins between a window's rectangle and its visible frame; none when there is no frame
// (the system gave none) or the frame does not lie within the rectangle.
std::optional<FrameMargins> MarginsBetween(const WindowRect& window,
                                           const std::optional<WindowRect>& frame);

// `rect` with the margins taken off each edge: the visible frame of a window standing at `rect`.
WindowRect WithoutMargins(const WindowRect& rect, const FrameMargins& margins);

// `frame` with the margins added to each edge: the rectangle that puts the visible frame there.
WindowRect WithMargins(const WindowRect& frame, const FrameMargins& margins);

// What the system says of a window's frame at one moment, in physical pixels.
struct FrameReading {
    WindowRect window;               // its rectangle (GetWindowRect)
    std::optional<WindowRect> frame; // its visible frame; none when the system gives none
    bool maximized = false;
    bool minimized = false;
    // The system's resize border (sizing frame and padded border) at the DPI the window is shown
    // at, the widest an invisible border of a frame the system draws can be.
    std::int32_t sizingFrame = 0;
};

// How much wider than the system's resize border a border may read and still be believed: the
// border figures are rounded differently at fractional scales.
constexpr std::int32_t kBorderSlack = 2;

// The margins that can be relied on, or none where the border cannot be known: a maximized or
// minimized window (its rectangle is not where its frame would stand when restored), no frame
// bounds, or borders wider than the system draws (a program that draws its own frame).
std::optional<FrameMargins> TrustedMargins(const FrameReading& reading);

// Another window standing now, as a source of the margins a window of its program would have
// restored: a maximized or minimized window's own rectangle tells nothing of its borders.
struct MarginPeer {
    FrameReading reading;
    std::uint32_t dpi = 96;   // of the monitor it stands on
    bool sameProgram = false; // the same process as the window asked about
    bool sameFrame = false;   // the same frame styles (caption, resize border, extended styles)
                              // and the same DPI awareness
};

// The margins a window would have restored, in this order of trust: its own trusted margins
// when it stands restored now; else, when it is maximized or minimized, those of the restored
// windows of the same program with the same frame at `dpiThere` (the DPI of the monitor where
// it would be restored), when they all agree; else none (the numbers are used as they are).
// Peers that disagree give none: which of them the window is like cannot be known.
std::optional<FrameMargins> RestoreMargins(const FrameReading& own, std::uint32_t dpiThere,
                                           const std::vector<MarginPeer>& peers);

// What the window is given so that its visible frame stands at `frameAsk`: the asked place with
// the margins added on each edge (kept within 32 bits); `frameAsk` as it is without margins or
// for a maximize (which the maximized state alone decides).
PlacementAsk WindowAskFor(const PlacementAsk& frameAsk, const std::optional<FrameMargins>& margins);

// Where a window standing at `window` shows its visible frame: the rectangle with the margins
// taken off, or the rectangle itself without margins. Capture writes these numbers and the run
// judges by them, so both agree.
WindowRect VisibleFrameOf(const WindowRect& window, const std::optional<FrameMargins>& margins);

// After a placement made with `used`, the margins read where the window ended (`now`) call for
// the placement once more when they can be relied on and differ: the window changed monitor or
// DPI, or was restored from maximized only as it was placed.
bool PlaceAgainForMargins(const std::optional<FrameMargins>& used,
                          const std::optional<FrameMargins>& now);

} // namespace kf
