#include "survey/title_list.h"

#include <utility>

namespace kf {

SortedTitleList::SortedTitleList(TitleCompare compare) : compare_(std::move(compare)) {}

bool SortedTitleList::Add(std::u16string title) {
    // Binary search for the first held title that does not sort before the new one.
    std::size_t low = 0;
    std::size_t high = lines_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (compare_(lines_[middle], title) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Titles that compare equal count as one; the one added first stays.
    if (low < lines_.size() && compare_(lines_[low], title) == 0) {
        return false;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(low), std::move(title));
    return true;
}

} // namespace kf
