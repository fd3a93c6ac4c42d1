// `/watch` and `/autostart`: the watcher in the notification area.

#include "app/modes.h"
#include "apply/stored_run.h"

namespace kf {

int RunWatchMode() {
    ShowUsage(u"The watcher is not built yet.");
    return kBadCommandLine;
}

int RunAutostart(bool) {
    ShowUsage(u"The watcher is not built yet.");
    return kBadCommandLine;
}

} // namespace kf
