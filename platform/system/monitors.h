#pragma once
// The display monitors in the system's enumeration order.

#include "core/desktop.h"
#include "rules/reach.h"

#include <vector>

namespace kf {

// The top and left edge of each monitor's full rectangle, in virtual-screen pixels.
std::vector<MonitorCorner> EnumerateMonitorCorners();

// Each monitor's full rectangle, in virtual-screen pixels.
std::vector<WindowRect> EnumerateMonitorRects();

// Each monitor's full rectangle, work area and DPI, for judging whether a window can be reached.
std::vector<MonitorArea> EnumerateMonitorAreas();

} // namespace kf
