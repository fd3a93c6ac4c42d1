#pragma once
// Where the memory of every window's place is kept: up to kMemoryArrangements records (one per
// display arrangement, the least recently present given up first), each in two copies that are
// written in turn. A write that is cut off half-way damages only the copy it was writing; the
// other, the state before it, stays whole and is read instead, and a damaged copy is replaced
// only by a whole record.

#include "arrangements/places.h"
#include "arrangements/record.h"

#include <string>
#include <string_view>
#include <vector>

namespace kf {

constexpr int kMemoryArrangements = 16;

inline constexpr std::u16string_view kMemoryKey = u"Software\\Quorvell\\Kestrafold Memory";

// The store's slots are the copies: 2N-1 and 2N hold arrangement N's, named "Arrangement N a"
// and "Arrangement N b".
std::u16string MemoryValueName(int slot);

struct MemoryRecords {
    struct Kept {
        int arrangement = 0; // 1 to kMemoryArrangements
        int slot = 0;        // the store slot of the newer whole copy
        PlacesRecord record;
    };
    std::vector<Kept> kept;
    // A line for each copy that cannot be read (and is therefore ignored).
    std::vector<std::u16string> problems;

    // The record of `present`, if one is kept.
    const PlacesRecord* Find(const Arrangement& present) const;
};

// Every record kept: of each arrangement the newer whole copy. Throws kf::Error only when the
// store itself refuses.
MemoryRecords ReadMemory(PlacesStore& store);

// Writes `record`, made newer than every record kept (its lastPresent), over the other copy of
// its arrangement; a new arrangement takes a free slot, else one whose copies are both damaged,
// else the arrangement least recently present. `records` is brought up to date. Throws kf::Error
// when the store refuses.
void WriteMemoryRecord(PlacesStore& store, MemoryRecords& records, PlacesRecord record);

} // namespace kf
