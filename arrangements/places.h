#pragma once
// The remembered window places of up to 16 display arrangements, one record per slot of the
// store, and the three things done with them: remember the places for the arrangement present,
// forget them, and find them for a run.

#include "arrangements/record.h"
#include "rules/outcome.h"
#include "rules/placement.h"
#include "settings/stored_rules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

constexpr int kMostArrangements = 16;

// The key of the records, beside the rule rows' keys ("Software\Quorvell\Kestrafold" and a
// control name, which never holds a space) and never one of them.
inline constexpr std::u16string_view kPlacesKey = u"Software\\Quorvell\\Kestrafold Places";

// Where the records are kept: one text per slot, 1 to kMostArrangements.
class PlacesStore {
public:
    virtual ~PlacesStore() = default;
    // The slot's text; empty when the slot is empty. Throws kf::Error for data it cannot read.
    virtual std::u16string Read(int slot) = 0;
    // Throws kf::Error when the store refuses.
    virtual void Write(int slot, std::u16string_view text) = 0;
    virtual void Remove(int slot) = 0;
};

// How many of the record's places are rows' places.
std::size_t RowPlaces(const PlacesRecord& record);

// The value name of a slot: "Arrangement 1" to "Arrangement 16".
std::u16string SlotName(int slot);

struct StoredSlot {
    int slot = 0;
    std::optional<PlacesRecord> record; // none when it cannot be read
    std::u16string problem;             // why it cannot be read
    std::u16string text;                // as read
};

// Every slot that holds something, readable or not.
std::vector<StoredSlot> ReadSlots(PlacesStore& store);

// What is remembered for the arrangement present, as a run uses it.
struct PresentPlaces {
    std::optional<PlacesRecord> record; // none when nothing is remembered for it
    int slot = 0;
    // A line for each record that cannot be read (and is therefore ignored).
    std::vector<std::u16string> problems;
};

// Finds the record of `present`. With `markPresent`, a record found is marked as the most
// recently present one (written only when it is not already, and only over the record as it
// was read: places remembered meanwhile by another process are kept, and found).
PresentPlaces FindPresentPlaces(PlacesStore& store, const Arrangement& present, bool markPresent);

// What remembering needs of the windows: the window a row meets under a title (as the run looks
// it up), and its restored place, none for a window that is gone or not visible.
class PlaceFinder : public WindowFinder {
public:
    virtual std::optional<WindowPlace> PlaceOf(WindowHandle window) = 0;
};

struct PlacesCommandResult {
    std::vector<std::u16string> lines;
    int exitCode = 0; // 0 done, 1 the store refused
};

// Records, for every row with a title text, the place of the first window in `titles` (the
// window list's order) that the row matches (by title, or by program: see RunRule) and that is
// visible; rows with none keep what was
// remembered for them before. Writes the record into the present arrangement's slot, else an
// empty one (or one that cannot be read), else the slot of the arrangement least recently
// present. Nothing is remembered when no monitor is present.
PlacesCommandResult RememberPlaces(PlacesStore& store, const std::vector<StoredRow>& rows,
                                   const std::vector<std::u16string>& titles, PlaceFinder& windows,
                                   const Arrangement& present);

// Removes the record of the arrangement present, if there is one.
PlacesCommandResult ForgetPlaces(PlacesStore& store, const Arrangement& present);

} // namespace kf
