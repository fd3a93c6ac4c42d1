#pragma once
// The window places remembered for the display arrangement present, as `/apply`, the watcher
// and its menu use them.

#include "arrangements/numbers.h"

#include <optional>
#include <string>
#include <vector>

namespace kf {

// The rows with the places remembered for the arrangement present put in; `problems` gets a
// line for each record that cannot be read. With `markPresent` the record used is marked as
// the most recently present. Anything that fails leaves the rows their own numbers.
RowsForArrangement RowsForPresentArrangement(std::vector<StoredRow> rows, bool markPresent,
                                             std::vector<std::u16string>* problems = nullptr);

// How many rows have a place remembered for the arrangement present; none when nothing is.
std::optional<std::size_t> RememberedRowsHere();

// The menu's and the command line's remember and forget, for the arrangement present. Each
// returns the lines of its report and sets `exitCode` (0 done, 1 the store refused).
std::vector<std::u16string> RememberPlacesHere(int& exitCode);
std::vector<std::u16string> ForgetPlacesHere(int& exitCode);

} // namespace kf
