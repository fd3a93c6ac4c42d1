#pragma once
// The monitors as the watcher compares them between runs: each one's rectangle, DPI and identity,
// in the order the system reports them.

#include "watcher_decisions/layout_settler.h"

#include <string>
#include <vector>

namespace kf {

// Reads the layout cheaply enough for every survey: the identities come from the display
// configuration, which is read only when asked (a change is settling, or a run is made) or when
// the monitors' devices or rectangles differ from the last read; otherwise the identities last
// read are kept. Windows announces every change of the monitors (WM_DISPLAYCHANGE, a hint), so
// two docks with monitors of the same sizes are still told apart.
class MonitorLayoutReader {
public:
    MonitorLayout Read(bool identifyAfresh);

private:
    struct Seen {
        std::u16string device; // GDI device name
        WindowRect rect;
        std::u16string identity;
    };
    std::vector<Seen> last_;
};

} // namespace kf
