// The undo record read back from the store, which anyone can edit: any text is either a record
// or refused with a reason, never a crash; a record read back is written out and read again
// unchanged.

#include "core/error.h"
#include "fuzz_input.h"
#include "undo/undo_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    kf::UndoRecord record;
    try {
        record = kf::DecodeUndoRecord(text);
    } catch (const kf::Error& error) {
        if (error.message().empty())
            kf::fuzz::Fail("a record refused without a reason");
        return 0;
    }
    for (const kf::UndoEntry& entry : record.entries)
        if (entry.identity.window == 0)
            kf::fuzz::Fail("a window without a handle was read");
    if (kf::DecodeUndoRecord(kf::EncodeUndoRecord(record)) != record)
        kf::fuzz::Fail("a record changed on its way out and back");
    return 0;
}
