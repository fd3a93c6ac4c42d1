#include <gtest/gtest.h>

#include "watcher_decisions/restore_maximize.h"

#include <map>

namespace kf {
namespace {

// A window marked to be maximized once restored: kept while it waits, maximized once it stands
// restored, forgotten once there is nothing left to do.
TEST(MaximizeOnRestore, DecidesByHowTheWindowStands) {
    constexpr std::uint32_t kMarked = 40;
    const struct {
        const char* name;
        RestoreLook look;
        OnRestore step;
    } cases[] = {
        {"closed", {false, 0, false, false, false}, OnRestore::Forget},
        {"still minimized", {true, kMarked, true, true, false}, OnRestore::Keep},
        {"minimized and hidden", {true, kMarked, false, true, false}, OnRestore::Keep},
        // Kept in the notification area by its program: hidden, not minimized.
        {"hidden, not minimized", {true, kMarked, false, false, false}, OnRestore::Keep},
        {"restored by someone", {true, kMarked, true, false, false}, OnRestore::Maximize},
        {"maximized already (restored to maximized)",
         {true, kMarked, true, false, true},
         OnRestore::Forget},
        // Closed unseen, and its handle given to a window of another program, shown normal.
        {"another window with its handle", {true, 41, true, false, false}, OnRestore::Forget},
    };
    for (const auto& item : cases)
        EXPECT_EQ(DecideOnRestore(item.look, kMarked), item.step) << item.name;
}

TEST(MaximizeOnRestore, MaximizesEachRestoredWindowOnceAndKeepsThoseStillMinimized) {
    MaximizeOnRestore marks;
    std::map<WindowHandle, RestoreLook> desktop{{1, {true, 7, true, true, false}},
                                                {2, {true, 7, true, true, false}},
                                                {3, {true, 7, true, true, false}}};
    const auto look = [&](WindowHandle window) { return desktop[window]; };
    marks.Mark(1, 7);
    marks.Mark(2, 7);
    marks.Mark(3, 7);
    marks.Mark(2, 7); // marked again by a later run: still once
    EXPECT_TRUE(marks.TakeRestored(look).empty());

    desktop[2] = {true, 7, true, false, false};   // restored
    desktop[3] = {false, 0, false, false, false}; // closed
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
