/*
 * Checks the text lines that describe monitor corners: two coordinate lines and a separator for
 * each monitor, in input order.
 */
#include <gtest/gtest.h>

#include "survey/monitor_lines.h"

namespace kf {
namespace {

using Lines = std::vector<std::u16string>;

// A corner is written top first, so {0, -1920} gives Top 0 and Left -1920.
TEST(MonitorLines, ThreeLinesPerMonitorNumberedFromZero) {
    EXPECT_EQ(MonitorLines({{0, 0}}),
              (Lines{u"Monitor 0: Top  = 0", u"Monitor 0: Left = 0", u"------------"}));
    EXPECT_EQ(MonitorLines({{0, 0}, {0, -1920}, {-1080, 3840}}),
              (Lines{u"Monitor 0: Top  = 0", u"Monitor 0: Left = 0", u"------------",
                     u"Monitor 1: Top  = 0", u"Monitor 1: Left = -1920", u"------------",
                     u"Monitor 2: Top  = -1080", u"Monitor 2: Left = 3840", u"------------"}));
}

TEST(MonitorLines, NoMonitorGivesNoLine) {
    EXPECT_TRUE(MonitorLines({}).empty());
}

TEST(MonitorLines, IndexesPastNineHaveNoPadding) {
    // Eleven monitors at three lines each give 33 lines, so monitor 10 starts at index 30.
    const Lines lines = MonitorLines(std::vector<MonitorCorner>(11));
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[30], u"Monitor 10: Top  = 0");
}

} // namespace
} // namespace kf
