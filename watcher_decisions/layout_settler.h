#pragma once
// Waits for the monitor layout to settle before the watcher applies all rules again: monitors
// that are added, removed, moved or changed often pass through several layouts in a row, and
// the rules should run once, on the last one. They run again only when the monitors changed
// since the last run: a resume, an unlock, a DPI or work-area change with the same monitors
// leaves every window where the person has it. A monitor is known by its identity as well as its
// geometry: two docks with monitors of the same sizes are two arrangements.

#include <cstdint>
#include <string>
#include <vector>

#include "core/desktop.h"

namespace kf {

struct MonitorInfo {
    WindowRect rect; // in virtual-screen pixels
    std::uint32_t dpi = 96;
    // The device identity the system gives the monitor, A-Z folded (as a display arrangement
    // knows it); empty where it gives none.
    std::u16string identity;
};

// The monitors in the order the system reports them; a different order counts as a change.
struct MonitorLayout {
    std::vector<MonitorInfo> monitors;
};

bool operator==(const MonitorInfo& left, const MonitorInfo& right);
bool operator==(const MonitorLayout& left, const MonitorLayout& right);

// Times are milliseconds on a steady clock (GetTickCount64 on Windows).
class LayoutSettler {
public:
    // How long the layout must stay the same before the rules are applied.
    static constexpr std::int64_t kQuietMs = 1000;
    // How often to read the layout while nothing is pending. Wine sends no message when the
    // monitors change, so reading it now and then is the only way to notice.
    static constexpr std::int64_t kIdleSampleIntervalMs = 500;

    // `current` is the layout the rules were last applied on (at start).
    explicit LayoutSettler(MonitorLayout current);

    // The rules were applied on `layout` for another reason (the person asked for it).
    void Applied(const MonitorLayout& layout);

    // Something may have changed: a display-change message, a DPI or work-area change, the
    // machine resumed or the session was unlocked or reconnected. The layout is then sampled
    // until it has been quiet for kQuietMs, as after a change seen by a sample.
    void Hint(std::int64_t nowMs);

    // The layout as read at `nowMs`. True exactly once per settled change: when the layout has
    // stayed the same for kQuietMs after a change or a hint, and it differs from the layout the
    // rules were last applied on, or some sample since that run saw it differ (monitors that
    // went away and came back: the system may have moved windows meanwhile). The caller then
    // applies all rules.
    [[nodiscard]] bool Sample(std::int64_t nowMs, const MonitorLayout& layout);

    // How long the caller may wait before the next Sample: kIdleSampleIntervalMs while nothing
    // is pending, otherwise no longer than until the quiet time is over (0: sample now).
    std::int64_t MillisecondsUntilNextSample(std::int64_t nowMs) const;

    bool ApplyPending() const { return pending_; }

private:
    MonitorLayout latest_;
    MonitorLayout applied_;        // the layout of the last run
    bool changedSinceRun_ = false; // some sample since the last run saw another layout
    bool pending_ = false;
    std::int64_t quietSinceMs_ = 0; // when the latest layout, or the latest hint, was first seen
};

} // namespace kf
