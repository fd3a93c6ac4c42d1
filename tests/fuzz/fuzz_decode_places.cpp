// A stored record of window places, as anyone could have left it in the registry (either form:
// the rows' places of before, or the one record of every window). Decoding either gives a record
// or throws kf::Error; a record it gives is written back and reads back equal, within its bounds.

#include "arrangements/record.h"
#include "arrangements/window_match.h"
#include "core/error.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    kf::PlacesRecord record;
    try {
        record = kf::DecodeRecord(text);
    } catch (const kf::Error&) {
        return 0;
    }
    const std::u16string written = kf::EncodeRecord(record);
    if (kf::DecodeRecord(written) != record)
        kf::fuzz::Fail("a record does not read back as it was written");
    if (record.windows.size() > kf::kMostRecordWindows ||
        record.arrangement.monitors.size() > kf::kMostRecordMonitors)
        kf::fuzz::Fail("a record beyond its bounds");
    int rowPlaces = 0;
    for (const kf::StoodWindow& stood : record.windows) {
        if (stood.monitor && *stood.monitor >= record.arrangement.monitors.size())
            kf::fuzz::Fail("a place on a monitor the record does not have");
        if (stood.row != 0 && record.PlaceForRow(stood.row) != &stood)
            kf::fuzz::Fail("two places for one row");
        rowPlaces += stood.row != 0;
        // Wherever the monitors went, a place is found or said to be missing, never out of them.
        const kf::PresentPlace present =
            kf::LocatePlace(stood, record.arrangement, kf::Arrangement{});
        if (stood.monitor && (present.place || !present.monitorMissing))
            kf::fuzz::Fail("a place on a monitor that is gone");
    }
    if (rowPlaces > 8)
        kf::fuzz::Fail("more places than rows");
    return 0;
}
