#pragma once
// Keeping the notification-area icon there. The shell announces a new taskbar ("TaskbarCreated")
// after it restarts, but also after a DPI change or a remote-desktop connection while the icon
// still exists, when adding it again fails; and at sign-in the taskbar may not be up yet when
// the icon is first added. So an add that fails is followed by a modify, and when both fail the
// icon is tried again a little later.

#include <cstddef>
#include <string>

namespace kf {

// The icon's tooltip: how many rules can run, "Kestrafold: 1 rule", "Kestrafold: 3 rules".
std::u16string RuleCountTooltip(std::size_t rules);

enum class IconCall {
    Add,        // NIM_ADD
    Modify,     // NIM_MODIFY with everything NIM_ADD gives
    RetryLater, // no notification area to take it now: start again with Add after a while
    Shown,      // the icon is there
};

// What to do after `made` (Add or Modify) succeeded or failed.
IconCall NextIconCall(IconCall made, bool succeeded);

} // namespace kf
