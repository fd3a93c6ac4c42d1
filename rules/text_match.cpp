#include "rules/text_match.h"

namespace kf {

bool ContainsText(std::u16string_view haystack, std::u16string_view needle) {
    // An empty needle would be found everywhere; a rule with no title text matches nothing.
    if (needle.empty() || haystack.empty() || needle.size() > haystack.size()) {
        return false;
    }
    return haystack.find(needle) != std::u16string_view::npos;
}

} // namespace kf
