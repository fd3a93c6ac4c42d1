#pragma once
// Which places of the windows are kept for the display arrangement present: a place a window has
// stood at for kSteadyMs while the monitors were settled. Windows moves the windows off a
// monitor that is going away before any notice of the change reaches the watcher, and programs
// move theirs as they hear of it; none of those places has stood that long before the first
// sign of the change, and while the monitors change (from the first sign until they have
// settled) nothing is kept at all, so what stays kept for the arrangement that was present is
// where the windows stood before the change began.
//
// Plain decisions on times: the place itself is whatever the caller compares (`Place` needs
// ==), and times are milliseconds on a steady clock.

#include "rules/outcome.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kf {

// How often the watcher looks at where the windows stand (a look costs a question per main
// window). With kSteadyMs, a window that has stood at a place for 5 s is kept at the latest by
// then: the look that first sees it there comes at most kPlacesLookMs after it got there, and
// the look that keeps it kSteadyMs later.
inline constexpr std::int64_t kPlacesLookMs = 2500;

template <typename Place> class PlaceHistory {
public:
    // How long a window stands at a place, with the monitors settled, before the place is kept.
    static constexpr std::int64_t kSteadyMs = 2500;

    struct Kept {
        WindowHandle window = 0;
        Place place;
        std::int64_t sinceMs = 0; // when the window was first seen there
        // The window stood at another place before, since this history first saw it: moved by
        // the person, by its program or by a restore, rather than where it opened (or stood when
        // the watcher started).
        bool moved = false;
    };

    // The monitors are settled at `nowMs` (the watcher's start, or a change has settled).
    explicit PlaceHistory(std::int64_t nowMs) : settledMs_(nowMs) {}

    // A look at the windows at `nowMs`: each visible main window and where it stands. A window
    // not in `windows` is gone (closed, hidden, no longer a main window) and starts afresh if it
    // comes back. Returns the places newly kept by this look, in the order of `windows`.
    std::vector<Kept> Look(std::int64_t nowMs,
                           const std::vector<std::pair<WindowHandle, Place>>& windows) {
        std::vector<Kept> kept;
        ++look_;
        for (const auto& [window, place] : windows) {
            auto found = tracks_.find(window);
            if (found == tracks_.end()) {
                tracks_.emplace(window, Track{place, nowMs, false, false, look_});
                continue;
            }
            Track& track = found->second;
            track.look = look_;
            if (!(track.place == place)) {
                track.place = place;
                track.sinceMs = nowMs;
                track.kept = false;
                track.moved = true;
                continue;
            }
            if (track.kept || changing_ || nowMs - std::max(track.sinceMs, settledMs_) < kSteadyMs)
                continue;
            track.kept = true;
            kept.push_back({window, track.place, track.sinceMs, track.moved});
        }
        if (tracks_.size() != windows.size())
            std::erase_if(tracks_, [&](const auto& item) { return item.second.look != look_; });
        return kept;
    }

    // The first sign that the monitors change (a notice, or a look at them that found them
    // changed): nothing is kept until they have settled again.
    void MonitorsChanging() { changing_ = true; }
    // The monitors have settled (into the arrangement now present) at `nowMs`: a place counts
    // from then, and every window's place is kept anew for that arrangement once it has stood.
    void Settled(std::int64_t nowMs) {
        changing_ = false;
        settledMs_ = nowMs;
        for (auto& [window, track] : tracks_)
            track.kept = false;
    }
    bool Unsettled() const { return changing_; }

    // Where the window stands as last seen, and since when; none for a window not seen.
    const Place* Latest(WindowHandle window) const {
        const auto found = tracks_.find(window);
        return found == tracks_.end() ? nullptr : &found->second.place;
    }

private:
    struct Track {
        Place place;
        std::int64_t sinceMs = 0;
        bool kept = false;  // kept for the arrangement present
        bool moved = false; // seen at another place before
        std::uint64_t look = 0;
    };
    std::unordered_map<WindowHandle, Track> tracks_;
    std::int64_t settledMs_ = 0;
    bool changing_ = false;
    std::uint64_t look_ = 0;
};

} // namespace kf
