#pragma once
// The user's locale, for reading stored check box texts.

#include <string_view>

namespace kf {

// The first character of the user's decimal separator ("." when it cannot be read).
char16_t UserDecimalSeparator();

// Case-insensitive equality under the user's locale.
bool EqualsIgnoringCaseInLocale(std::u16string_view a, std::u16string_view b);

} // namespace kf
