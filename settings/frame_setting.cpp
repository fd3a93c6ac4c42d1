/*
 * Turns the stored text into the flag, falling back on whether rule rows exist.
 */
#include "settings/frame_setting.h"

#include "core/error.h"

namespace kf {

bool NumbersAreVisibleFrame(const std::optional<std::u16string>& stored, bool rowsStored,
                            char16_t decimalSeparator,
                            const CaseInsensitiveEquals& equalsIgnoringCase) {
    // An empty text counts as missing, since TextToBool takes only non-empty text.
    if (!stored || stored->empty())
        return !rowsStored;
    try {
        return TextToBool(*stored, decimalSeparator, equalsIgnoringCase);
    } catch (const Error&) {
        return false;
    }
}

} // namespace kf
