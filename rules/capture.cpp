#include "rules/capture.h"

#include "core/text.h"

namespace kf {

std::array<std::u16string, 4> CaptureNumberTexts(const std::optional<WindowRect>& rect) {
    if (!rect) {
        return {};
    }
    // Width and height rather than the right and bottom edges, so that a run with these numbers
    // leaves the window where it is. Computed in 64 bits: edges far apart cannot overflow.
    const std::int64_t width = std::int64_t{rect->right} - rect->left;
    const std::int64_t height = std::int64_t{rect->bottom} - rect->top;
    return {IntToText(rect->left), IntToText(rect->top), IntToText(width), IntToText(height)};
}

} // namespace kf
