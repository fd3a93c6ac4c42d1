#pragma once
// The window list: every distinct title once, in ascending order under a caller-given comparison
// (the user's locale, case-insensitive, on Windows). Of titles that compare equal the first one
// added stays.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// <0, 0 or >0 like a three-way comparison.
using TitleCompare = std::function<int(std::u16string_view, std::u16string_view)>;

class SortedTitleList {
public:
    explicit SortedTitleList(TitleCompare compare);
    // Binary search for the place; a title equal to one already held is dropped.
    // Returns true when the title was inserted.
    bool Add(std::u16string title);
    const std::vector<std::u16string>& Lines() const noexcept { return lines_; }
    std::vector<std::u16string> TakeLines() { return std::move(lines_); }

private:
    TitleCompare compare_;
    std::vector<std::u16string> lines_;
};

} // namespace kf
