#pragma once
// The watcher's memory of every window's place for each display arrangement: fed by the survey
// (where the main windows stand, read every kPlacesLookMs), told when the monitors begin to
// change and when they have settled. Which places are kept is desktop_memory/'s decision; this
// side reads what a kept place needs of its window.

#include "desktop_memory/place_history.h"
#include "watcher_win32/reading/window_reader.h"

#include <cstdint>
#include <vector>

namespace kf {

class MemoryKeeper {
public:
    explicit MemoryKeeper(std::int64_t nowMs) : history_(nowMs) {}

    // The setting, read with the rules. Off, the survey reads no places.
    void SetOn(bool on) { on_ = on; }
    bool On() const { return on_; }

    // Whether the survey due at `nowMs` is to read where the windows stand.
    bool LookDue(std::int64_t nowMs) const { return on_ && nowMs - lastLookMs_ >= kPlacesLookMs; }
    void Looked(std::int64_t nowMs, const std::vector<StandingWindow>& standings);

    void MonitorsChanging() { history_.MonitorsChanging(); }
    void MonitorsSettled(std::int64_t nowMs) { history_.Settled(nowMs); }

private:
    bool on_ = false;
    std::int64_t lastLookMs_ = INT64_MIN / 2;
    PlaceHistory<WindowRect> history_;
};

} // namespace kf
