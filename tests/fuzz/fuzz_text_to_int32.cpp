// Checks the number box conversion against a second, plainer reading of the same rules, and that
// every accepted value written back as decimal reads as the same value.

#include <charconv>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/text.h"
#include "fuzz_input.h"
#include "rules/int_convert.h"

namespace {

// The same rules, written the slow way: split the text into its parts, then let from_chars
// judge the digits.
std::optional<std::int32_t> ReferenceParse(const std::u16string& text) {
    std::string ascii;
    for (const char16_t unit : text) {
        if (unit > 0x7F) {
            return std::nullopt; // every accepted character is ASCII
        }
        ascii.push_back(static_cast<char>(unit));
    }
    const std::size_t start = ascii.find_first_not_of(' ');
    if (start == std::string::npos) {
        return std::nullopt;
    }
    std::string rest = ascii.substr(start);
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    bool hex = false;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        hex = true;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        hex = true;
        rest.erase(0, 1);
    }
    const std::string digitSet = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(digitSet) != std::string::npos) {
        return std::nullopt;
    }
    // Leading zeros carry no value; what is left must fit.
    const std::size_t firstSignificant = rest.find_first_not_of('0');
    const std::string significant =
        firstSignificant == std::string::npos ? "0" : rest.substr(firstSignificant);
    if (significant.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(
        significant.data(), significant.data() + significant.size(), value, hex ? 16 : 10);
    if (error != std::errc() || end != significant.data() + significant.size()) {
        kf::fuzz::Fail("from_chars refused digits the reference had checked");
    }
    if (hex) {
        // A 32-bit pattern; "-" negates the pattern.
        std::uint32_t bits = static_cast<std::uint32_t>(value);
        if (negative) {
            bits = 0u - bits;
        }
        return static_cast<std::int32_t>(bits);
    }
    if (negative) {
        value = -value;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    const std::optional<std::int32_t> parsed = kf::TryParseInt32(text);
    if (parsed != ReferenceParse(text)) {
        kf::fuzz::Fail("TryParseInt32 disagrees with the reference reading");
    }
    try {
        const std::int32_t value = kf::TextToInt32(text);
        if (!parsed || value != *parsed) {
            kf::fuzz::Fail("TextToInt32 accepted what TryParseInt32 refused, or differs");
        }
    } catch (const kf::Error& error) {
        if (parsed) {
            kf::fuzz::Fail("TextToInt32 refused an integer");
        }
        if (error.message() != u"'" + text + u"' is not a valid integer value") {
            kf::fuzz::Fail("the error text does not name the whole text");
        }
    }
    if (parsed) {
        // Decimal written by the capture must always read back.
        const std::u16string written = kf::IntToText(*parsed);
        if (kf::TryParseInt32(written) != parsed) {
            kf::fuzz::Fail("decimal text of a value does not read back as that value");
        }
    }
    return 0;
}
