#include <gtest/gtest.h>

#include "watcher_decisions/restore_maximize.h"

#include <map>

namespace kf {
namespace {

// A window marked to be maximized once restored: kept while it waits, maximized once it stands
// restored, forgotten once there is nothing left to do.
TEST(MaximizeOnRestore, DecidesByHowTheWindowStands) {
    const struct {
        const char* name;
        RestoreLook look;
        OnRestore step;
    } cases[] = {
        {"closed", {false, false, false, false}, OnRestore::Forget},
        {"still minimized", {true, true, true, false}, OnRestore::Keep},
        {"minimized and hidden", {true, false, true, false}, OnRestore::Keep},
        // Kept in the notification area by its program: hidden, not minimized.
        {"hidden, not minimized", {true, false, false, false}, OnRestore::Keep},
        {"restored by someone", {true, true, false, false}, OnRestore::Maximize},
        {"maximized already (restored to maximized)", {true, true, false, true}, OnRestore::Forget},
    };
    for (const auto& item : cases)
        EXPECT_EQ(DecideOnRestore(item.look), item.step) << item.name;
}

TEST(MaximizeOnRestore, MaximizesEachRestoredWindowOnceAndKeepsThoseStillMinimized) {
    MaximizeOnRestore marks;
    std::map<WindowHandle, RestoreLook> desktop{{1, {true, true, true, false}},
                                                {2, {true, true, true, false}},
                                                {3, {true, true, true, false}}};
    const auto look = [&](WindowHandle window) { return desktop[window]; };
    marks.Mark(1);
    marks.Mark(2);
    marks.Mark(3);
    marks.Mark(2); // marked again by a later run: still once
    EXPECT_TRUE(marks.TakeRestored(look).empty());

    desktop[2] = {true, true, false, false};   // restored
    desktop[3] = {false, false, false, false}; // closed
    EXPECT_EQ(marks.TakeRestored(look), std::vector<WindowHandle>{2});
    EXPECT_TRUE(marks.Contains(1));
    EXPECT_FALSE(marks.Contains(2));
    EXPECT_FALSE(marks.Contains(3));
    // Restored to normal again by the person after the maximize: not maximized a second time.
    EXPECT_TRUE(marks.TakeRestored(look).empty());

    marks.Forget(1);
    EXPECT_TRUE(marks.Empty());
}

} // namespace
} // namespace kf
