#pragma once
// The setting "numbers are the visible frame", kept beside the rule rows. Its key has a blank
// in its name, which no control's name has, so it can never be taken for a control's key.

#include "settings/stored_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace kf {

inline constexpr std::u16string_view kProgramSettingsKey =
    u"Software\\Quorvell\\Kestrafold Settings";
inline constexpr std::u16string_view kVisibleFrameValue = u"Numbers are the visible frame";

// Whether numbers are the visible frame, from the stored text ("-1" or "0", as a check box is
// stored; none when the value is not there) and whether the store already holds rule rows. A
// store with rows from before the setting existed keeps the numbers they were made with, the
// window rectangle; a new store starts with the visible frame. A text that cannot be read as a
// boolean leaves the window rectangle.
bool NumbersAreVisibleFrame(const std::optional<std::u16string>& stored, bool rowsStored,
                            char16_t decimalSeparator = u'.',
                            const CaseInsensitiveEquals& equalsIgnoringCase = {});

} // namespace kf
