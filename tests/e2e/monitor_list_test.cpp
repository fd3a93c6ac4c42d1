// The monitor list against the monitors that Wine reports, on one display and on several.

#include "settings_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kfe2e {
namespace {

// On the ordinary one-monitor display.
TEST(MonitorList, OneMonitorGivesThreeLinesAndNoSelection) {
    ASSERT_EQ(EnumeratedMonitors().size(), 1u) << "this test needs a display with one monitor";
    Kestrafold kf(StartOptions{});
    const Window list = kf.Control("ListBox2");
    const std::vector<std::wstring> expected = {L"Monitor 0: Top  = 0", L"Monitor 0: Left = 0",
                                                L"------------"};
    EXPECT_EQ(list.Lines(), expected);
    EXPECT_EQ(list.SelectedLine(), -1);
}

// On a display whose monitors lie left of and above the primary one.
TEST(MonitorListMulti, LinesFollowTheEnumeratedMonitorsWithNegativeCorners) {
    const std::vector<MonitorCorner> monitors = EnumeratedMonitors();
    ASSERT_GE(monitors.size(), 2u) << "this test needs a display with several monitors";
    const auto hasCorner = [&](auto negative) {
        return std::any_of(monitors.begin(), monitors.end(), negative);
    };
    ASSERT_TRUE(hasCorner([](const MonitorCorner& m) { return m.left < 0; }))
        << "the display has no monitor left of the primary one";
    ASSERT_TRUE(hasCorner([](const MonitorCorner& m) { return m.top < 0; }))
        << "the display has no monitor above the primary one";

    Kestrafold kf(StartOptions{});
    const Window list = kf.Control("ListBox2");
    EXPECT_EQ(list.Lines(), MonitorLines(monitors));
    EXPECT_EQ(list.SelectedLine(), -1);
}

} // namespace
} // namespace kfe2e
