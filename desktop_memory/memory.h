#pragma once
// The memory of every window's place for each display arrangement, in the one record of where
// windows stood (arrangements/record.h): how a kept place is taken into the record of the
// arrangement present, and which open window goes back to which remembered place when that
// arrangement returns.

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

// One open window to put back.
struct RestoreStep {
    std::size_t open = 0;  // index in the open windows
    std::size_t stood = 0; // index in the record's windows
    WindowPlace place;     // in the present monitors' pixels, in the record's numbers
    MatchedBy by = MatchedBy::SameWindow;
};

struct RestorePlan {
    std::vector<RestoreStep> steps; // in the order of the record's windows
    // Remembered windows matched to an open one whose monitor is not present now (left alone).
    std::vector<std::size_t> monitorMissing; // indices in the record's windows
};

// Which open window goes back where: every remembered window (not a row's place) matched to an
// open one by MatchWindows, on its monitor as present now (LocatePlace). An open window that a
// rule row matches (`ruled`, per open window) is left to its row: the rules win.
RestorePlan PlanRestore(const PlacesRecord& record, const Arrangement& present,
                        const std::vector<OpenWindow>& open, const std::vector<bool>& ruled);

} // namespace kf
