#pragma once
// A display arrangement: the set of monitors present, each known by the identity the system
// gives it (a device path) and its rectangle. The arrangement is what window places are
// remembered for.

#include "core/desktop.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kf {

struct DisplayMonitor {
    // The monitor's device identity, A-Z folded; empty where the system gives none.
    std::u16string identity;
    WindowRect rect; // its full rectangle in virtual-screen pixels

    friend bool operator==(const DisplayMonitor&, const DisplayMonitor&) = default;
};

// The monitors in one fixed order (identity, size, then position), so that two arrangements of
// the same monitors list them alike whatever order the system reported them in.
struct Arrangement {
    std::vector<DisplayMonitor> monitors;

    friend bool operator==(const Arrangement&, const Arrangement&) = default;
};

Arrangement MakeArrangement(std::vector<DisplayMonitor> monitors);

// Two arrangements are the same when their monitors are: a monitor with an identity is the same
// monitor when its identity and its size are, wherever it now stands in the desktop; a monitor
// without one is known by its whole rectangle.
bool SameArrangement(const Arrangement& left, const Arrangement& right);

// The monitor of `arrangement` that `rect` lies on: the one it overlaps most, none when it
// overlaps none.
std::optional<std::size_t> MonitorOf(const Arrangement& arrangement, const WindowRect& rect);

} // namespace kf
