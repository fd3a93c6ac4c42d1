#include "watcher_decisions/window_kind.h"

namespace kf {

WindowTreatment TreatmentFor(const WindowFacts& facts) {
    if (!facts.visible || facts.ownerShown)
        return WindowTreatment::Leave;
    if (facts.toolWindow && !facts.appWindow)
        return WindowTreatment::Leave;
    if (facts.cloaked)
        return WindowTreatment::WaitUntilShown;
    // A minimized window's rectangle is its icon's (or nothing, off screen): its size says
    // nothing about the window the person restores.
    if (facts.minimized)
        return WindowTreatment::SetRestoredPlace;
    if (facts.emptyRect)
        return WindowTreatment::Leave;
    return WindowTreatment::Place;
}

} // namespace kf
