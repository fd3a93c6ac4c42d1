#include "rules/text_match.h"

namespace kf {

std::u16string FoldAsciiCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& unit : folded) {
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        }
    }
    return folded;
}

bool ContainsText(std::u16string_view haystack, std::u16string_view needle) {
    // An empty needle would be found everywhere; a rule with no title text matches nothing.
    if (needle.empty() || haystack.empty() || needle.size() > haystack.size()) {
        return false;
    }
    return haystack.find(needle) != std::u16string_view::npos;
}

} // namespace kf
