/*
 * Keeps records of window places as pairs of copies in a store of numbered slots and works out
 * which copy of each pair is current. ReadMemory decodes both copies of each arrangement and keeps
 * the one with the higher lastPresent. WriteMemoryRecord takes the records read that way, writes
 * the copy not in use and updates them to match. The records passed to a write must mirror the
 * store, or the current copy could be the one overwritten.
 */
#include "desktop_memory/memory_store.h"

#include "core/error.h"
#include "core/text.h"

#include <algorithm>
#include <optional>

namespace kf {
namespace {

// Slots count from 1, and integer division joins a pair: slots 5 and 6 both give arrangement 3.
int ArrangementOf(int slot) {
    return (slot + 1) / 2;
}

int OtherCopy(int slot) {
    return slot % 2 == 1 ? slot + 1 : slot - 1;
}

} // namespace

std::u16string MemoryValueName(int slot) {
    return u"Arrangement " + IntToText(ArrangementOf(slot)) + (slot % 2 == 1 ? u" a" : u" b");
}

const PlacesRecord* MemoryRecords::Find(const Arrangement& present) const {
    for (const Kept& item : kept)
        if (SameArrangement(item.record.arrangement, present))
            return &item.record;
    return nullptr;
}

MemoryRecords ReadMemory(PlacesStore& store) {
    MemoryRecords records;
    for (int arrangement = 1; arrangement <= kMemoryArrangements; ++arrangement) {
        std::optional<MemoryRecords::Kept> newer;
        for (const int slot : {2 * arrangement - 1, 2 * arrangement}) {
            std::u16string text;
            try {
                text = store.Read(slot);
            } catch (const Error& error) {
                records.problems.push_back(u"Window memory \"" + MemoryValueName(slot) +
                                           u"\" ignored: " + error.message());
                continue;
            }
            if (text.empty())
                continue;
            try {
                PlacesRecord record = DecodeRecord(text);
                // On equal lastPresent the first copy read, the odd slot, stays.
                if (!newer || record.lastPresent > newer->record.lastPresent)
                    newer = MemoryRecords::Kept{arrangement, slot, std::move(record)};
            } catch (const Error& error) {
                records.problems.push_back(u"Window memory \"" + MemoryValueName(slot) +
                                           u"\" ignored: " + error.message());
            }
        }
        if (newer)
            records.kept.push_back(std::move(*newer));
    }
    return records;
}

void WriteMemoryRecord(PlacesStore& store, MemoryRecords& records, PlacesRecord record) {
    // lastPresent is a counter over all arrangements: with 4 and 9 kept, the new record gets 10.
    // That makes it win over its own older copy in ReadMemory and puts it last in line to be given
    // up.
    std::uint64_t newest = 0;
    for (const MemoryRecords::Kept& item : records.kept)
        newest = std::max(newest, item.record.lastPresent);
    record.lastPresent = newest + 1;
    auto own = std::find_if(records.kept.begin(), records.kept.end(), [&](const auto& item) {
        return SameArrangement(item.record.arrangement, record.arrangement);
    });
    if (own == records.kept.end()) {
        int arrangement = 0;
        for (int candidate = 1; candidate <= kMemoryArrangements && arrangement == 0; ++candidate)
            if (std::none_of(records.kept.begin(), records.kept.end(),
                             [&](const auto& item) { return item.arrangement == candidate; }))
                arrangement = candidate;
        if (arrangement == 0) {
            // Every number is taken here, so kept is not empty and min_element yields a real item.
            own = std::min_element(records.kept.begin(), records.kept.end(),
                                   [](const auto& a, const auto& b) {
                                       return a.record.lastPresent < b.record.lastPresent;
                                   });
            // Given up: the new record, newer than its copies, is the one read from now on.
        } else {
            // A slot no whole record holds: its copies may be damaged, or empty. Known as the
            // arrangement's only once written, so that a store that refuses leaves no record of
            // no monitors behind.
            const int slot = 2 * arrangement - 1;
            store.Write(slot, EncodeRecord(record));
            records.kept.push_back({arrangement, slot, std::move(record)});
            return;
        }
    }
    // Encoding comes before the store is touched, and the kept item changes only after Write
    // returns. If either throws, own still names the copy that was current, and the next attempt
    // goes to the same other slot.
    const std::u16string text = EncodeRecord(record);
    const int slot = OtherCopy(own->slot);
    store.Write(slot, text);
    own->slot = slot;
    own->record = std::move(record);
}

} // namespace kf
