#pragma once
// What is remembered for one display arrangement: its monitors, when it was last present, and
// for each rule row the place of the window that row matched. Kept as one text in the store.

#include "arrangements/arrangement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// A window's restored place and size, and whether it was maximized.
struct WindowPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct RememberedPlace {
    int row = 0;          // 1 to 8
    std::u16string title; // the row's title text when it was remembered
    // The monitor of the record's arrangement the place lies on; it moves with that monitor.
    std::optional<std::size_t> monitor;
    WindowPlace place;

    friend bool operator==(const RememberedPlace&, const RememberedPlace&) = default;
};

struct ArrangementRecord {
    Arrangement arrangement;
    // Larger is more recent: the record whose arrangement was present least recently is the one
    // given up when no room is left.
    std::uint64_t lastPresent = 0;
    std::vector<RememberedPlace> places; // by row, at most one per row

    const RememberedPlace* PlaceForRow(int row) const;
};

// The stored text of a record.
std::u16string EncodeRecord(const ArrangementRecord& record);

// Reads a stored text back. Throws kf::Error saying what is wrong when the text is not a
// record this program wrote (or wrote and someone changed since).
ArrangementRecord DecodeRecord(std::u16string_view text);

} // namespace kf
