#pragma once
// Where a shortcut menu was asked for, read from WM_CONTEXTMENU's lParam: a right click gives
// the pointer's place in screen coordinates (negative left of or above the main display), the
// keyboard (Shift+F10, the menu key) gives -1 for both coordinates. The coordinates are the two
// signed 16-bit halves of the low 32 bits; the rest of a 64-bit lParam is no part of them, so
// the keyboard's (-1, -1) comes as 0xFFFFFFFF as well as -1.

#include <cstdint>
#include <optional>

namespace kf {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The click's place, or none when the menu was asked for from the keyboard.
inline std::optional<ScreenPoint> ContextMenuPoint(std::int64_t lParam) {
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(lParam));
    const int x = static_cast<std::int16_t>(low & 0xFFFF);
    const int y = static_cast<std::int16_t>(low >> 16);
    if (x == -1 && y == -1)
        return std::nullopt;
    return ScreenPoint{x, y};
}

} // namespace kf
