#pragma once
// Where these windows stood: one display arrangement's monitors, when it was last present, and
// for each window its place, size and state, the monitor it was on and what identifies it. The
// one record of window places: the rule rows' remembered places (a window known by its row), the
// memory of every window per arrangement, and the layouts saved by name are all kept in it, as
// one text in the store.

#include "arrangements/arrangement.h"
#include "undo/undo_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// A window's restored place and outer size, in the record's numbers (see PlacesRecord), and its
// state: normal; maximized; minimized, then `maximized` says whether it returns maximized.
struct WindowPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false;
    bool minimized = false;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// One window and where it stood.
struct StoodWindow {
    // 1 to 8 for the place a rule row remembered: `title` is then the row's title text and the
    // window is found by the row, not by who it was. 0 for a window known by who it was.
    int row = 0;
    std::u16string title; // the window's title then (a row's text, for a row's place)
    // The monitor of the record's arrangement the place lies on; it moves with that monitor.
    // None for a place on no monitor.
    std::optional<std::size_t> monitor;
    WindowPlace place;
    std::u16string program = {}; // its program's file name; empty where it could not be read
    // The window and its process (handle, process id and start, class): the same window is
    // found again while it lives; the class also tells a program's windows apart after it ends.
    WindowIdentity identity = {};

    friend bool operator==(const StoodWindow&, const StoodWindow&) = default;
};

// The bounds of a record, kept by whoever makes one and checked by the reader: a text beyond
// them is damaged.
constexpr std::size_t kMostRecordMonitors = 64;
constexpr std::size_t kMostRecordWindows = 2000;
// Longer titles, classes and program names are cut to this many code units when written.
constexpr std::size_t kMostRecordTextUnits = 1024;
// Room for the most windows with the longest texts, escaped.
constexpr std::size_t kMostRecordUnits = 16 * 1024 * 1024;

struct PlacesRecord {
    Arrangement arrangement;
    // Larger is more recent: the record whose arrangement was present least recently is the one
    // given up when no room is left.
    std::uint64_t lastPresent = 0;
    // When the places were taken: seconds since 1970-01-01 UTC; 0 where unknown.
    std::int64_t savedAt = 0;
    // The numbers the places are in: the visible frame's (the setting Numbers are the visible
    // frame on) or the outer rectangle's. A row's place is in the numbers its row runs with.
    bool visibleFrame = false;
    // In the order they were met, which is the order windows of one program are matched in;
    // at most one per row among the rows' places.
    std::vector<StoodWindow> windows = {};

    const StoodWindow* PlaceForRow(int row) const;

    friend bool operator==(const PlacesRecord&, const PlacesRecord&) = default;
};

// The stored text of a record. Texts longer than kMostRecordTextUnits are cut; throws kf::Error
// for a record beyond the other bounds, which no reader would take back.
std::u16string EncodeRecord(const PlacesRecord& record);

// Reads a stored text back: this format, or the one the rows' remembered places were written in
// before (those records hold only rows' places). Throws kf::Error saying what is wrong when the
// text is not a whole record this program wrote (or wrote and someone changed since): a damaged
// record is never read in part.
PlacesRecord DecodeRecord(std::u16string_view text);

} // namespace kf
