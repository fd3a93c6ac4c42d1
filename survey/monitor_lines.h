#pragma once
// The monitor list: three lines per monitor, in the order the system reports the monitors.

#include "core/desktop.h"

#include <string>
#include <vector>

namespace kf {

// "Monitor i: Top  = t", "Monitor i: Left = l", "------------" for each monitor i from 0.
std::vector<std::u16string> MonitorLines(const std::vector<MonitorCorner>& monitors);

} // namespace kf
