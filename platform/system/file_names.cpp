#include "platform/system/file_names.h"

#include <windows.h>

#include <limits>

namespace kf {

bool SameFileName(std::u16string_view a, std::u16string_view b) noexcept {
    constexpr std::size_t kMost = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (a.size() != b.size() || a.size() > kMost)
        return false; // one unit upper-cases to one unit: names of other lengths differ
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()),
                                static_cast<int>(a.size()),
                                reinterpret_cast<const wchar_t*>(b.data()),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace kf
