#include "rules/refusal.h"

namespace kf {

bool RefusedForRights(const std::optional<std::uint32_t>& windowLevel, std::uint32_t ownLevel,
                      bool callDenied) {
    return callDenied || (windowLevel && *windowLevel > ownLevel);
}

} // namespace kf
