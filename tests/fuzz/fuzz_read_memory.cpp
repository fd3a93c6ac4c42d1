// The memory of every window's place as anyone could have left it in the registry: the two
// copies of one arrangement cut from the input at a zero code unit. Reading gives the newer
// whole copy or names each damaged one, never a part of a record; writing a record over it and
// reading again gives that record, whatever the copies held.

#include "core/error.h"
#include "desktop_memory/memory_store.h"
#include "fuzz_input.h"

#include <map>

namespace {

class Store final : public kf::PlacesStore {
public:
    std::u16string Read(int slot) override {
        const auto found = slots.find(slot);
        return found == slots.end() ? std::u16string() : found->second;
    }
    void Write(int slot, std::u16string_view text) override { slots[slot] = std::u16string(text); }
    void Remove(int slot) override { slots.erase(slot); }
    std::map<int, std::u16string> slots;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    const std::size_t cut = text.find(u'\0');
    Store store;
    store.slots[1] = text.substr(0, cut);
    if (cut != std::u16string::npos)
        store.slots[2] = text.substr(cut + 1);
    kf::MemoryRecords records = kf::ReadMemory(store);
    if (records.kept.size() > 1)
        kf::fuzz::Fail("two records from the copies of one arrangement");
    if (records.kept.size() + records.problems.size() > 2)
        kf::fuzz::Fail("more than two copies read");
    kf::PlacesRecord record;
    record.arrangement = kf::MakeArrangement({{u"fuzz", {0, 0, 100, 100}}});
    kf::WriteMemoryRecord(store, records, record);
    const kf::MemoryRecords again = kf::ReadMemory(store);
    const kf::PlacesRecord* found = again.Find(record.arrangement);
    if (!found || !found->windows.empty())
        kf::fuzz::Fail("the record written is not the one read");
    return 0;
}
