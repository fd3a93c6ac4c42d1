#pragma once
// Windows that have ended up where nobody can reach them (a monitor unplugged or turned off, an
// undock, a program that remembers a place on a screen that is gone) and where each is brought
// back to. A window is lost when the reach test of the runs (rules/reach.h) finds no caption-high
// strip of its top on any monitor's work area: a window put partly off screen on purpose, with
// enough of its title bar in sight to be taken by it, is not lost and stays where it is.

#include "core/desktop.h"
#include "rules/frame_margins.h"
#include "rules/outcome.h"
#include "rules/reach.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kf {

// How a window stands, as the rescue judges it. All rectangles are in one set of numbers (the
// window's rectangle, or its visible frame with `margins` none or zero).
struct LostWindowLook {
    // Where it shows now; a minimized window: where it shows once restored.
    WindowRect standing{};
    // Its invisible borders around `standing`; none where they cannot be known (maximized or
    // minimized, or no desktop window manager).
    std::optional<FrameMargins> margins{};
    // A maximized window (or a minimized one that restores to maximized): the place it restores
    // to, whose size is kept. None: `standing` is that place.
    std::optional<WindowRect> restored{};
    bool maximized = false; // it is maximized again where it is brought back
};

// The monitor nearest to `rect`: the one its rectangle overlaps most, or where it overlaps none,
// the one whose full rectangle is closest to it (the first of equals, in the monitors' order).
// None when there is no monitor.
std::optional<std::size_t> NearestMonitor(const WindowRect& rect,
                                          const std::vector<MonitorArea>& monitors);

// Where a lost window is put: its visible frame moved the least distance that brings it whole
// into the work area of the monitor nearest to where it shows, its size kept unless the work
// area is smaller (then it is shrunk to the work area's width or height), its invisible borders
// added back around it. None when the window is not lost (or no monitor is known: a list that
// could not be read is no reason to move every window).
std::optional<PlacementAsk> RescuePlace(const LostWindowLook& look,
                                        const std::vector<MonitorArea>& monitors);

} // namespace kf
