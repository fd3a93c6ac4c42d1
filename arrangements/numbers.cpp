/*
 * Swaps the numbers of stored rows for the places remembered for the present display arrangement,
 * before the rows are run. UseRememberedPlaces decides row by row whether a remembered place
 * applies, and PlaceInArrangement shifts that place by as much as its monitor has moved. A row for
 * which either step finds nothing keeps its own numbers.
 */
#include "arrangements/numbers.h"

#include "core/text.h"

#include <cstdint>
#include <limits>

namespace kf {
namespace {

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// One index serves both monitor lists, which holds only while both arrangements are the same one
// in the same fixed order. A place without a monitor is returned unshifted.
std::optional<WindowPlace> PlaceInArrangement(const StoodWindow& remembered,
                                              const PlacesRecord& record,
                                              const Arrangement& present) {
    WindowPlace place = remembered.place;
    if (!remembered.monitor)
        return place;
    const std::size_t monitor = *remembered.monitor;
    if (monitor >= record.arrangement.monitors.size() || monitor >= present.monitors.size())
        return std::nullopt;
    const WindowRect& then = record.arrangement.monitors[monitor].rect;
    const WindowRect& now = present.monitors[monitor].rect;
    // Summed in 64 bits so that the range check sees the true result. With x 2000 on a monitor
    // whose left edge went from 1920 to -1920, the new x is -1840.
    const std::int64_t x = std::int64_t{place.x} + now.left - then.left;
    const std::int64_t y = std::int64_t{place.y} + now.top - then.top;
    if (!FitsInt32(x) || !FitsInt32(y))
        return std::nullopt;
    place.x = static_cast<std::int32_t>(x);
    place.y = static_cast<std::int32_t>(y);
    return place;
}

RowsForArrangement UseRememberedPlaces(std::vector<StoredRow> rows, const PlacesRecord* record,
                                       const Arrangement& present) {
    RowsForArrangement result;
    // Starts every row as running on its own numbers; only a row whose place is really used below
    // becomes Remembered.
    result.numbers.assign(rows.size(), record ? NumbersFrom::RuleOwn : NumbersFrom::Unsaid);
    if (record) {
        for (std::size_t index = 0; index < rows.size(); ++index) {
            StoredRow& row = rows[index];
            const StoodWindow* remembered = record->PlaceForRow(row.row);
            if (row.problem || !remembered || row.title.empty() ||
                FoldAsciiCase(row.title) != FoldAsciiCase(remembered->title))
                continue;
            const std::optional<WindowPlace> place =
                PlaceInArrangement(*remembered, *record, present);
            if (!place)
                continue;
            row.first = IntToText(place->x);
            row.second = IntToText(place->y);
            row.third = IntToText(place->width);
            row.fourth = IntToText(place->height);
            row.maximize = place->maximized;
            result.numbers[index] = NumbersFrom::Remembered;
        }
    }
    result.rows = std::move(rows);
    return result;
}

} // namespace kf
