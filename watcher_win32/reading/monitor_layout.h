#pragma once
// The monitors as the watcher compares them between runs: each one's rectangle and DPI, in the
// order the system reports them.

#include "watcher_decisions/layout_settler.h"

namespace kf {

MonitorLayout ReadMonitorLayout();

} // namespace kf
