#pragma once
// Turning what the registry holds for a control back into the control's state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kf {

// Registry value types that matter here (winnt.h numbering).
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;

// The reading rules for one value's raw data: empty data is the empty text whatever its type;
// otherwise REG_SZ or REG_EXPAND_SZ taken literally up to the first zero code unit (an odd
// trailing byte is ignored); any other type throws "Invalid data type for '<valueName>'".
std::u16string DecodeStoredText(std::u16string_view valueName, std::uint32_t type,
                                const std::uint8_t* data, std::size_t size);

// How the locale compares "True"/"False" without regard to case; the default folds A-Z only.
using CaseInsensitiveEquals = std::function<bool(std::u16string_view, std::u16string_view)>;

// Reads a non-empty "Checked" text: a decimal number (optional blanks, sign, digits, optional
// decimal separator and digits, optional exponent, optional blanks) is true when not zero;
// otherwise "True" or "False" regardless of case; otherwise throws
// "'<text>' is not a valid boolean value".
bool TextToBool(std::u16string_view text, char16_t decimalSeparator = u'.',
                const CaseInsensitiveEquals& equalsIgnoringCase = {});

// The "Checked" text written for a check box.
std::u16string BoolToStoredText(bool checked);

// Registry key of a stored control: "Software\Quorvell\Kestrafold" + control name.
std::u16string SettingsKeyFor(std::u16string_view controlName);
inline constexpr std::u16string_view kSettingsKeyPrefix = u"Software\\Quorvell\\Kestrafold";

// Which components the settings passes keep, by class name folded to lower case.
enum class StoredKind { None, Text, Checked };
StoredKind StoredKindOfClass(std::u16string_view className);

} // namespace kf
