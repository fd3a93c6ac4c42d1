// A stored record of remembered window places, as anyone could have left it in the registry.
// Decoding either gives a record or throws kf::Error; a record it gives is written back to the
// same text (the form is canonical) and reads back equal.

#include "arrangements/record.h"
#include "core/error.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    kf::ArrangementRecord record;
    try {
        record = kf::DecodeRecord(text);
    } catch (const kf::Error&) {
        return 0;
    }
    const std::u16string written = kf::EncodeRecord(record);
    const kf::ArrangementRecord again = kf::DecodeRecord(written);
    if (again.places != record.places ||
        again.arrangement.monitors != record.arrangement.monitors ||
        again.lastPresent != record.lastPresent)
        kf::fuzz::Fail("a record does not read back as it was written");
    if (record.places.size() > 8)
        kf::fuzz::Fail("more places than rows");
    for (const kf::RememberedPlace& place : record.places)
        if (place.monitor && *place.monitor >= record.arrangement.monitors.size())
            kf::fuzz::Fail("a place on a monitor the record does not have");
    return 0;
}
