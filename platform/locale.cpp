/*
 * Reads the user's decimal separator from Windows and reduces case-insensitive equality to a zero
 * result from CompareTitles.
 */
#include "platform/locale.h"

#include "platform/window_manager.h"

#include <windows.h>

namespace kf {

char16_t UserDecimalSeparator() {
    wchar_t separator[8] = {};
    // The returned count includes the terminating zero, so "," gives 2 and an empty separator
    // gives 1.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1)
        return static_cast<char16_t>(separator[0]);
    return u'.';
}

bool EqualsIgnoringCaseInLocale(std::u16string_view a, std::u16string_view b) {
    return CompareTitles(a, b) == 0;
}

} // namespace kf
