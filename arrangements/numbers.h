#pragma once
// Which numbers each rule row runs with in the display arrangement present: the place
// remembered for that arrangement, or the row's own. The run itself stays as it is; only the
// rows it is given change.

#include "arrangements/record.h"
#include "rules/outcome.h"
#include "settings/stored_rules.h"

#include <vector>

namespace kf {

struct RowsForArrangement {
    std::vector<StoredRow> rows;
    std::vector<NumbersFrom> numbers; // per row; all Unsaid when nothing is remembered
};

// With no record (nothing remembered for `present`), the rows as they are. Otherwise a row gets
// its remembered place (moved along with its monitor, should that have moved) when it has one
// and its title text is still the one it had when the place was remembered (A-Z folded); a row
// that cannot be read keeps its problem. `record` must be for `present`.
RowsForArrangement UseRememberedPlaces(std::vector<StoredRow> rows, const PlacesRecord* record,
                                       const Arrangement& present);

// The place that `remembered` stands for in `present`, the same arrangement as `record`'s; none
// when it would fall outside the numbers a window can be given.
std::optional<WindowPlace> PlaceInArrangement(const StoodWindow& remembered,
                                              const PlacesRecord& record,
                                              const Arrangement& present);

} // namespace kf
