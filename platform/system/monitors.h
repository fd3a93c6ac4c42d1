#pragma once
// The display monitors in the system's enumeration order.

#include "core/desktop.h"

#include <vector>

namespace kf {

// The top and left edge of each monitor's full rectangle, in virtual-screen pixels.
std::vector<MonitorCorner> EnumerateMonitorCorners();

// Each monitor's full rectangle, in virtual-screen pixels.
std::vector<WindowRect> EnumerateMonitorRects();

} // namespace kf
