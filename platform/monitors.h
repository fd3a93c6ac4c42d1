#pragma once
// The display monitors in the system's enumeration order.

#include "survey/monitor_lines.h"

#include <vector>

namespace kf {

// The top and left edge of each monitor's full rectangle, in virtual-screen pixels.
std::vector<MonitorCorner> EnumerateMonitorCorners();

} // namespace kf
