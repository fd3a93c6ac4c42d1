#pragma once
// The memory of every window's place for each display arrangement, in the one record of where
// windows stood (arrangements/record.h): how a kept place is taken into the record of the
// arrangement present. Which open window goes back to which remembered place when that
// arrangement returns is the one plan of every record's restore (layouts/layouts.h).

#include "arrangements/record.h"
#include "arrangements/window_match.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kf {

// Windows remembered per arrangement: beyond them, the windows longest closed are given up
// first (then the first remembered).
constexpr std::size_t kMemoryWindows = 100;

// Takes the place `kept` of an open window into `record`, the record of the arrangement present.
// The same window's entry is replaced. A window that took a remembered window's place (the same
// program and title, else class, as MatchWindows pairs `open`, every window open now, with the
// record) replaces that entry once it has been moved (`moved`): until then the place it opened
// at does not replace where its predecessor stood, so a restart leaves the places from before it
// to be put back. Any other window is added at the end.
void KeepPlace(PlacesRecord& record, const StoodWindow& kept, bool moved,
               const std::vector<OpenWindow>& open);

// The same for several windows kept at one look, each judged against the record as it was
// before the look (a window that took a remembered place keeps taking that one).
struct KeptWindow {
    StoodWindow stood;
    bool moved = false;
};
void KeepPlaces(PlacesRecord& record, const std::vector<KeptWindow>& kept,
                const std::vector<OpenWindow>& open);

// The record of an arrangement present again, whose monitors may stand elsewhere in the desktop
// now: its places moved along with their monitors and its arrangement the present one, so that
// the places kept from now on are in the same numbers as those from before.
void MoveToPresent(PlacesRecord& record, const Arrangement& present);

} // namespace kf
