#pragma once
// The shapes of the desktop that every part of the program shares: a window's rectangle, a
// monitor's corner, and the longest window title kept.

#include <cstddef>
#include <cstdint>

namespace kf {

// A window's outer edges in virtual-screen pixels, as the window manager reports them.
struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The top and left edge of a monitor's full rectangle.
struct MonitorCorner {
    std::int32_t top = 0;
    std::int32_t left = 0;
};

// The longest window title kept, in UTF-16 code units.
constexpr std::size_t kMaxTitleLength = 255;

} // namespace kf
