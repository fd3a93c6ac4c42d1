#pragma once
// What the "<===" button writes into a row's four number boxes.

#include "core/desktop.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kf {

// X, Y, width and height as decimal texts, so that a run puts the window back where it was.
// With no window, four empty texts: an empty box makes the run pass the row over.
std::array<std::u16string, 4> CaptureNumberTexts(const std::optional<WindowRect>& rect);

} // namespace kf
