#pragma once
// The monitor list: three lines per monitor, in the order the system reports the monitors.

#include <cstdint>
#include <string>
#include <vector>

namespace kf {

struct MonitorCorner {
    std::int32_t top = 0;
    std::int32_t left = 0;
};

// "Monitor i: Top  = t", "Monitor i: Left = l", "------------" for each monitor i from 0.
std::vector<std::u16string> MonitorLines(const std::vector<MonitorCorner>& monitors);

} // namespace kf
