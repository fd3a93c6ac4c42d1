#pragma once
// The invisible borders around a window: on Windows 10 and 11 a window's rectangle (what
// GetWindowRect and SetWindowPos use) includes resize borders nobody sees, and the desktop window
// manager reports the visible frame apart (its extended frame bounds). The margins are how far
// each edge of the rectangle lies outside the visible frame.

#include "core/desktop.h"

#include <cstdint>
#include <optional>

namespace kf {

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

} // namespace kf
