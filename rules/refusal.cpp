/*
 * Tells whether a window is out of this program's reach, and puts the reason into words.
 * RefusedForRights gives the verdict; ReasonForRefusal assumes a refusal and only classifies it,
 * falling back to HigherRights when nothing more exact is known.
 */
#include "rules/refusal.h"

namespace kf {

bool RefusedForRights(const std::optional<std::uint32_t>& windowLevel, std::uint32_t ownLevel,
                      bool callDenied) {
    // An unknown level alone is no refusal; it takes a denied call.
    return callDenied || (windowLevel && *windowLevel > ownLevel);
}

RefusalReason ReasonForRefusal(const std::optional<std::uint32_t>& windowLevel, bool windowUiAccess,
                               std::uint32_t ownLevel) {
    // Levels count only when above this program's own: 0x3000 against 0x2000 gives Administrator,
    // against 0x3000 HigherRights.
    const bool above = windowLevel && *windowLevel > ownLevel;
    if (above && *windowLevel >= kIntegritySystem)
        return RefusalReason::System;
    if (windowUiAccess)
        return RefusalReason::UiAccess;
    if (above && *windowLevel >= kIntegrityHigh)
        return RefusalReason::Administrator;
    return RefusalReason::HigherRights;
}

std::u16string RefusedText(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::Administrator:
        return u"refused: it runs as administrator";
    case RefusalReason::UiAccess:
        return u"refused: it runs with UI access";
    case RefusalReason::System:
        return u"refused: it runs as the system";
    case RefusalReason::HigherRights:
        break;
    }
    return u"refused: it runs with higher rights";
}

} // namespace kf
