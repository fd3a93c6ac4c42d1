/*
 * Checks two pure decisions about the notification icon, which call to make next and what its
 * tooltip says, without touching the shell.
 */
#include <gtest/gtest.h>

#include "watcher_decisions/icon_presence.h"

namespace kf {
namespace {

// A failed add can mean that the icon exists or that there is no taskbar; the modify tells them
// apart, and only its failure leads to a later retry.
TEST(NextIconCall, AFailedAddIsFollowedByAModifyThenATryLater) {
    const struct {
        const char* when;
        IconCall made;
        bool succeeded;
        IconCall next;
    } cases[] = {
        {"first add, taskbar up", IconCall::Add, true, IconCall::Shown},
        {"TaskbarCreated after a restart of the shell", IconCall::Add, true, IconCall::Shown},
        {"TaskbarCreated while the icon still exists", IconCall::Add, false, IconCall::Modify},
        {"... and the modify takes", IconCall::Modify, true, IconCall::Shown},
        {"sign-in: no taskbar yet, nothing to modify", IconCall::Modify, false,
         IconCall::RetryLater},
    };
    for (const auto& item : cases)
        EXPECT_EQ(NextIconCall(item.made, item.succeeded), item.next) << item.when;
}

TEST(RuleCountTooltip, SaysRuleForOne) {
    EXPECT_EQ(RuleCountTooltip(0), u"Kestrafold: 0 rules");
    EXPECT_EQ(RuleCountTooltip(1), u"Kestrafold: 1 rule");
    EXPECT_EQ(RuleCountTooltip(8), u"Kestrafold: 8 rules");
}

} // namespace
} // namespace kf
