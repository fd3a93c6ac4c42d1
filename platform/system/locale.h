#pragma once
// The user's locale: the window list's title comparison and the reading of stored check box
// texts.

#include <string_view>

namespace kf {

// The first character of the user's decimal separator ("." when it cannot be read).
char16_t UserDecimalSeparator();

// The window list's order: the user's locale, case-insensitive: <0, 0, >0.
int CompareTitles(std::u16string_view a, std::u16string_view b);

// Case-insensitive equality under the user's locale.
bool EqualsIgnoringCaseInLocale(std::u16string_view a, std::u16string_view b);

} // namespace kf
