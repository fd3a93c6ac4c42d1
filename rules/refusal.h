#pragma once
// Whether the system keeps this program from changing a window: a program running with a higher
// integrity level (as administrator, or as the system) cannot be moved, sized or shown by a
// program with normal rights, and its window may not even answer a message sent to it.

#include <cstdint>
#include <optional>
#include <string>

namespace kf {

// The mandatory integrity levels (the last sub-authority of the token's label).
constexpr std::uint32_t kIntegrityLow = 0x1000;
constexpr std::uint32_t kIntegrityMedium = 0x2000;
constexpr std::uint32_t kIntegrityHigh = 0x3000;
constexpr std::uint32_t kIntegritySystem = 0x4000;

// `windowLevel`: the integrity level of the window's process, none when its process or token
// could not be opened; `ownLevel`: this program's; `callDenied`: a call on the window (the
// answer check among them) failed with ERROR_ACCESS_DENIED. Refused when the window's level is
// above this program's, or, whatever is known of its level, the system denied a call on it.
bool RefusedForRights(const std::optional<std::uint32_t>& windowLevel, std::uint32_t ownLevel,
                      bool callDenied);

// Why, as far as it can be read: the window's program runs as the system (integrity level
// System or above), with UI access (its token's TokenUIAccess: the system shields its windows
// from every program without it, whatever the levels), as administrator (level High), or with
// higher rights of another kind or unknown ones (its process could not be opened, or only a call
// was denied).
enum class RefusalReason { HigherRights, Administrator, UiAccess, System };

RefusalReason ReasonForRefusal(const std::optional<std::uint32_t>& windowLevel, bool windowUiAccess,
                               std::uint32_t ownLevel);

// "refused: it runs as administrator", "refused: it runs with UI access", "refused: it runs as
// the system", "refused: it runs with higher rights".
std::u16string RefusedText(RefusalReason reason);

} // namespace kf
