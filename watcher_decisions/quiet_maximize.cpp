/*
 * Pure decisions on facts the caller has gathered: nothing here asks the system or keeps state, so
 * each answer is only as fresh as its arguments.
 */
#include "watcher_decisions/quiet_maximize.h"

namespace kf {

bool ForegroundLockLetsThrough(const ForegroundLockFacts& facts) {
    if (facts.locked || facts.menuOpen)
        return false;
    return facts.callerHasForeground || facts.noForegroundWindow || facts.timeOutPassed ||
           facts.callerHadLastInput || facts.startedByForeground || facts.debugged;
}

bool GiveForegroundBack(const AfterQuietMaximize& after) {
    return after.anotherHadForeground && after.tookForeground && after.mayGiveBack;
}

bool PutZOrderBack(const AfterQuietMaximize& after, bool foregroundBack) {
    if (!after.lifted)
        return false;
    // When the window took the foreground, only a confirmed give-back allows the move; otherwise
    // foregroundBack does not matter.
    return !after.tookForeground || foregroundBack;
}

ZOrderPlace WhereToPutBack(bool anchorTopmost, bool windowTopmost) {
    if (anchorTopmost == windowTopmost)
        return ZOrderPlace::BelowAnchor;
    return anchorTopmost ? ZOrderPlace::TopOfOrdinary : ZOrderPlace::Leave;
}

ZOrderAnchor ChooseZOrderAnchor(const PersonsWindow& persons, bool windowAboveBefore) {
    // A person's window owned by the maximized one ends in None even if windowAboveBefore is true;
    // that fallback serves only a missing or shell window.
    if (persons.exists && !persons.shell)
        return persons.ownedByWindow ? ZOrderAnchor::None : ZOrderAnchor::PersonsWindow;
    return windowAboveBefore ? ZOrderAnchor::WindowAbove : ZOrderAnchor::None;
}

} // namespace kf
