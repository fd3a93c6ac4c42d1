#include "watcher_decisions/icon_presence.h"

namespace kf {

IconCall NextIconCall(IconCall made, bool succeeded) {
    if (succeeded)
        return IconCall::Shown;
    return made == IconCall::Add ? IconCall::Modify : IconCall::RetryLater;
}

} // namespace kf
