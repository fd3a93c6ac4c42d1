#include "watcher_decisions/quiet_maximize.h"

namespace kf {

bool GiveForegroundBack(const AfterQuietMaximize& after) {
    return after.anotherHadForeground && after.tookForeground;
}

bool PutZOrderBack(const AfterQuietMaximize& after, bool foregroundBack) {
    if (!after.lifted)
        return false;
    return !after.tookForeground || foregroundBack;
}

} // namespace kf
