// The first byte picks the registry type, the rest is the value's data. Checks that decoding
// never reads past the data, and gives the text up to the first zero unit or the type error.

#include <string>

#include "core/error.h"
#include "fuzz_input.h"
#include "settings/stored_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Types 0 to 11 as the registry numbers them, and one unknown number.
    const std::uint32_t type = data[0] % 13 == 12 ? 0xFFFFu : data[0] % 13;
    // A copy of exactly the data, so that ASan sees any read beyond its end.
    const std::vector<std::uint8_t> value(data + 1, data + size);
    const bool isText = type == kf::kRegSz || type == kf::kRegExpandSz;
    try {
        const std::u16string text = kf::DecodeStoredText(u"Text", type, value.data(), value.size());
        if (!isText && !value.empty()) {
            kf::fuzz::Fail("accepted data of a type that is no text");
        }
        if (text.size() > value.size() / 2) {
            kf::fuzz::Fail("more text than data");
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto unit = static_cast<char16_t>(value[2 * i] | (value[2 * i + 1] << 8));
            if (unit == 0 || text[i] != unit) {
                kf::fuzz::Fail("text differs from the data");
            }
        }
        // The text ends at a zero unit or where the whole units of the data end.
        const std::size_t next = 2 * text.size();
        if (next + 1 < value.size() && (value[next] | value[next + 1]) != 0) {
            kf::fuzz::Fail("text stops before the first zero unit");
        }
    } catch (const kf::Error& error) {
        if (isText || value.empty()) {
            kf::fuzz::Fail("refused a text value or empty data");
        }
        if (error.message() != u"Invalid data type for 'Text'") {
            kf::fuzz::Fail("wrong message for a wrong type");
        }
    }
    return 0;
}
