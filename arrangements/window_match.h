#pragma once
// Which open window a window of a record is, and where its place lies among the monitors
// present. Plain decisions on tables, shared by everything that puts windows back where they
// stood (a saved layout, the memory of an arrangement).

#include "arrangements/record.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kf {

// An open window as the matching needs it: who it is, its program and its title now.
struct OpenWindow {
    WindowIdentity identity; // handle, process, class
    std::u16string program;  // file name; empty where it cannot be read
    std::u16string title;

    friend bool operator==(const OpenWindow&, const OpenWindow&) = default;
};

// The record's entry for an open window standing at `place` (in the record's numbers) in the
// arrangement `present`: who it is, and the monitor it overlaps most (none when it meets none).
StoodWindow StoodFrom(const OpenWindow& who, const WindowPlace& place, const Arrangement& present);

enum class MatchedBy {
    SameWindow,      // the very window, still open (handle, process and class)
    ProgramAndTitle, // another window of the same program with the same title
    ProgramAndClass, // another window of the same program with the same class
};

struct WindowMatch {
    std::size_t stood = 0; // index in the record's windows
    std::size_t open = 0;  // index in the open windows
    MatchedBy by = MatchedBy::SameWindow;

    friend bool operator==(const WindowMatch&, const WindowMatch&) = default;
};

// Pairs the record's windows (those known by who they were, not the rows' places) with the open
// windows, each with at most one: first every window still open; then, of those left, a window
// of the same program with the same title; then of the same program and class. Within each step
// in order of appearance: the record's windows in their order take the open windows in theirs,
// so several windows of one program each get a place of their own. Programs and classes are
// compared with A-Z folded, titles exactly; a window whose program is unknown is matched only
// as the same window. The result is in the order of the record's windows.
std::vector<WindowMatch> MatchWindows(const std::vector<StoodWindow>& stood,
                                      const std::vector<OpenWindow>& open);

// Where a stood window's place lies now, when the monitors present may differ from those of the
// record: on the present monitor that is its monitor (the same identity, else for a monitor with
// none the same rectangle), moved along with it.
struct PresentPlace {
    std::optional<WindowPlace> place;   // none when its monitor is missing or it cannot be moved
    bool monitorMissing = false;        // its monitor is not present
    std::optional<std::size_t> monitor; // the present monitor it is on (index in `present`)
};

// A place on no monitor when it was taken stays as it was (the run's reach test judges it).
// Where a monitor's identity appears more than once, the one of the same size is taken first.
PresentPlace LocatePlace(const StoodWindow& stood, const Arrangement& recorded,
                         const Arrangement& present);

} // namespace kf
