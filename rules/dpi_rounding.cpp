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
    // One logical pixel covers dpi / 96 physical ones; rounding to the nearest logical pixel
    // and back lands at most half of that away, and never more than the whole of it.
    return static_cast<std::int32_t>((monitorDpi + 191) / 192);
}

std::int32_t ScaledRoundTrip(std::int32_t physical, std::uint32_t monitorDpi) {
    const std::int64_t logical = MulDivRounded(physical, 96, monitorDpi);
    return static_cast<std::int32_t>(MulDivRounded(logical, monitorDpi, 96));
}

} // namespace kf
