#pragma once
// Every visible main window as `/list` shows it, in the order a run meets them: by the window
// list's order of titles, and the windows that share a title in the system's z-order.

#include "survey/window_lines.h"

#include <vector>

namespace kf {

std::vector<ListedWindow> ListVisibleMainWindows();

} // namespace kf
