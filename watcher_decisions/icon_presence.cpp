/*
 * Words the tooltip and picks the next icon call: a failed Add leads to Modify, a failed Modify to
 * RetryLater.
 */
#include "watcher_decisions/icon_presence.h"

#include "core/text.h"

namespace kf {

std::u16string RuleCountTooltip(std::size_t rules) {
    return u"Kestrafold: " + IntToText(static_cast<std::int64_t>(rules)) +
           (rules == 1 ? u" rule" : u" rules");
}

IconCall NextIconCall(IconCall made, bool succeeded) {
    if (succeeded)
        return IconCall::Shown;
    return made == IconCall::Add ? IconCall::Modify : IconCall::RetryLater;
}

} // namespace kf
