#pragma once
// A window whose DPI awareness differs from this program's is placed in the coordinates of its
// own awareness: the system scales the asked rectangle to them and back, and each edge may come
// back a pixel off (from 125 % to 300 %, whole scales too: scaling down rounds) or two (350 %,
// 400 %).

#include <cstdint>

namespace kf {

// How many pixels an edge may be off after that round trip on a monitor of `monitorDpi`; 0 when
// the awareness is the same (nothing is scaled) or the scale is 100 %.
std::int32_t DpiRoundingSlack(std::uint32_t monitorDpi, bool awarenessDiffers);

// Where the system puts an edge asked at `physical` for a window that works in 96-DPI pixels on
// a monitor of `monitorDpi`: scaled down, rounded, scaled up, rounded (as the system does).
std::int32_t ScaledRoundTrip(std::int32_t physical, std::uint32_t monitorDpi);

} // namespace kf
