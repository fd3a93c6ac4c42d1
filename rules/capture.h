#pragma once
// What the "<===" button writes into a row's four number boxes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kf {

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// X, Y, width and height as decimal texts, so that a run puts the window back where it was.
// With no window, four empty texts: an empty box makes the run pass the row over.
std::array<std::u16string, 4> CaptureNumberTexts(const std::optional<WindowRect>& rect);

} // namespace kf
