#include <gtest/gtest.h>

#include "watcher_decisions/cloaked_windows.h"

#include <limits>

namespace kf {
namespace {

// A cloaked window is looked at again at its own pace, not by every survey: every second where
// no event would report it uncloaked, every five where events are relied on (the report comes
// first); once due it is handed out once, and one forgotten (gone, reported uncloaked) never.
TEST(CloakedWindows, LookedAtAgainAtTheirOwnPaceAndHandedOutOnce) {
    CloakedWindows cloaked;
    EXPECT_EQ(cloaked.NextMs(), std::numeric_limits<std::int64_t>::max());
    cloaked.Add(1, 100, false);
    cloaked.Add(2, 100, true);
    cloaked.Add(3, 300, false);
    EXPECT_TRUE(cloaked.Contains(2));
    EXPECT_EQ(cloaked.NextMs(), 1100);
    EXPECT_TRUE(cloaked.TakeDue(1099).empty()) << "the surveys in between do not ask";
    EXPECT_EQ(cloaked.TakeDue(1300), (std::vector<WindowHandle>{1, 3}));
    EXPECT_TRUE(cloaked.TakeDue(1300).empty()) << "handed out twice";
    EXPECT_FALSE(cloaked.Contains(1));
    EXPECT_EQ(cloaked.NextMs(), 5100);
    cloaked.Add(4, 2000, false);
    cloaked.Forget(4);
    EXPECT_EQ(cloaked.TakeDue(10000), (std::vector<WindowHandle>{2}));
    EXPECT_TRUE(cloaked.Empty());
}

} // namespace
} // namespace kf
