// Checks that the boolean reading either gives a value or fails with its message, and that a
// number's truth agrees with strtod where the value is in ordinary range.

#include <cstdlib>
#include <string>

#include "core/error.h"
#include "core/text.h"
#include "fuzz_input.h"
#include "settings/stored_value.h"

namespace {

bool IsNumberCharacter(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || unit == u' ' || unit == u'+' || unit == u'-' ||
           unit == u'.' || unit == u'e' || unit == u'E';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    bool result = false;
    try {
        result = kf::TextToBool(text);
    } catch (const kf::Error& error) {
        if (error.message() != u"'" + text + u"' is not a valid boolean value") {
            kf::fuzz::Fail("the error text does not name the whole text");
        }
        const std::u16string folded = kf::FoldAsciiCase(text);
        if (folded == u"true" || folded == u"false") {
            kf::fuzz::Fail("True or False refused");
        }
        return 0;
    }

    const std::u16string folded = kf::FoldAsciiCase(text);
    if (folded == u"true" || folded == u"false") {
        if (result != (folded == u"true")) {
            kf::fuzz::Fail("True or False read the wrong way");
        }
        return 0;
    }
    std::string ascii;
    for (const char16_t unit : text) {
        if (!IsNumberCharacter(unit)) {
            kf::fuzz::Fail("accepted a text with a character no number has");
        }
        ascii.push_back(static_cast<char>(unit));
    }
    // Away from overflow and underflow, strtod decides zero the same way.
    if (ascii.find_first_of("eE") == std::string::npos && ascii.size() < 200) {
        char* end = nullptr;
        const double value = std::strtod(ascii.c_str(), &end);
        if (end == ascii.c_str()) {
            kf::fuzz::Fail("accepted a number that strtod cannot read");
        }
        if (result != (value != 0.0)) {
            kf::fuzz::Fail("truth of a number differs from strtod");
        }
    }
    return 0;
}
