#include "rules/dpi_rounding.h"

namespace kf {
namespace {

// value * numerator / denominator, rounded half away from zero (MulDiv's rounding).
std::int64_t MulDivRounded(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = value * numerator;
    const std::int64_t half = denominator / 2;
    return product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
}

} // namespace

std::int32_t DpiRoundingSlack(std::uint32_t monitorDpi, bool awarenessDiffers) {
    if (!awarenessDiffers || monitorDpi <= 96)
        return 0;
    // One logical pixel covers s = dpi / 96 physical ones: rounding to the nearest logical
    // pixel lands at most s / 2 away, and scaling back up rounds once more, by half a pixel at
    // most, unless s is whole (200 %, 300 %), where it is exact. So floor(s / 2) for a whole
    // scale, floor(s / 2 + 1 / 2) otherwise; every edge the round trip can move lands within it,
    // and some edge lands that far (measured for 125 % to 400 %).
    return static_cast<std::int32_t>(monitorDpi % 96 == 0 ? monitorDpi / 192
                                                          : (monitorDpi + 96) / 192);
}

std::int32_t ScaledRoundTrip(std::int32_t physical, std::uint32_t monitorDpi) {
    const std::int64_t logical = MulDivRounded(physical, 96, monitorDpi);
    return static_cast<std::int32_t>(MulDivRounded(logical, monitorDpi, 96));
}

} // namespace kf
