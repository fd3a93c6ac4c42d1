#include <gtest/gtest.h>

#include "watcher_decisions/quiet_maximize.h"

namespace kf {
namespace {

// After a window was maximized in the background: the foreground is given back only when it was
// taken from another window, and the z-order is put back when the window was lifted, unless it
// kept the foreground (the person's keys go there: it stays where the person sees it).
TEST(QuietMaximize, GivesTheForegroundBackOnlyWhenTakenAndPutsTheZOrderBackWhenLifted) {
    const struct {
        const char* name;
        AfterQuietMaximize after;
        bool foregroundBackAfterAsking; // what the check after giving it back finds
        bool giveBack;
        bool putBack;
    } cases[] = {
        {"taken, given back, lifted", {true, true, true}, true, true, true},
        {"taken, the system refused to give it back, lifted",
         {true, true, true},
         false,
         true,
         false},
        {"not taken, lifted (the system's usual case)", {true, false, true}, false, false, true},
        {"not taken, not lifted", {true, false, false}, false, false, false},
        {"taken, given back, not lifted", {true, true, false}, true, true, false},
        {"nobody had it before", {false, true, true}, false, false, false},
        {"nobody had it, not taken, lifted", {false, false, true}, false, false, true},
    };
    for (const auto& item : cases) {
        const bool giveBack = GiveForegroundBack(item.after);
        EXPECT_EQ(giveBack, item.giveBack) << item.name;
        const bool foregroundBack =
            giveBack ? item.foregroundBackAfterAsking : !item.after.tookForeground;
        EXPECT_EQ(PutZOrderBack(item.after, foregroundBack), item.putBack) << item.name;
    }
}

} // namespace
} // namespace kf
