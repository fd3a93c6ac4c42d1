/*
 * Wraps the Windows locale calls that supply the user's decimal separator and compare texts
 * without regard to case; equality is the comparison's zero result.
 */
#include "platform/system/locale.h"

#include <windows.h>

namespace kf {

char16_t UserDecimalSeparator() {
    wchar_t separator[8] = {};
    // The count includes the terminating zero, so a value above 1 means there is a first character
    // to return.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1)
        return static_cast<char16_t>(separator[0]);
    return u'.';
}

int CompareTitles(std::u16string_view a, std::u16string_view b) {
    // The lengths are passed explicitly because a view need not end in a zero.
    const int result =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                       reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                       reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()));
    if (result == 0) // only for malformed arguments; keep a stable order all the same
        return a.compare(b);
    // CompareStringW returns 1, 2 or 3, and CSTR_EQUAL is 2, so the result becomes -1, 0 or 1.
    return result - CSTR_EQUAL;
}

bool EqualsIgnoringCaseInLocale(std::u16string_view a, std::u16string_view b) {
    return CompareTitles(a, b) == 0;
}

} // namespace kf
