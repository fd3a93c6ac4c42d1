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

bool TreatmentLasts(const WindowFacts& facts) {
    const WindowTreatment treatment = TreatmentFor(facts);
    if (treatment == WindowTreatment::WaitUntilShown)
        return false;
    if (treatment == WindowTreatment::Leave && facts.emptyRect) {
        WindowFacts sized = facts;
        sized.emptyRect = false;
        return TreatmentFor(sized) == WindowTreatment::Leave;
    }
    return true;
}

} // namespace kf

namespace kf {

bool ShowNormalChanges(const ShowState& state) {
    return !state.visible || state.minimized || state.maximized || state.arranged;
}

} // namespace kf
