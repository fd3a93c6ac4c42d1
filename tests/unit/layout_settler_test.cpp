#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "watcher_decisions/layout_settler.h"

namespace kf {
namespace {

MonitorLayout OneMonitor(std::int32_t width = 1920, std::uint32_t dpi = 96) {
    return {{{{0, 0, width, 1080}, dpi, {}}}};
}

const MonitorLayout kTwoMonitors{{{{0, 0, 1920, 1080}, 96, {}}, {{1920, 0, 3840, 1080}, 96, {}}}};
const MonitorLayout kTwoMonitorsSwapped{
    {{{1920, 0, 3840, 1080}, 96, {}}, {{0, 0, 1920, 1080}, 96, {}}}};

TEST(MonitorLayout, EveryPartOfAMonitorCounts) {
    EXPECT_EQ(OneMonitor(), OneMonitor());
    EXPECT_FALSE(OneMonitor() == OneMonitor(1280));
    EXPECT_FALSE(OneMonitor() == OneMonitor(1920, 144));
    EXPECT_FALSE(OneMonitor() == kTwoMonitors);
    EXPECT_FALSE(kTwoMonitors == kTwoMonitorsSwapped);
    EXPECT_FALSE(OneMonitor() == MonitorLayout{});
}

// Drives the settler the way the watcher's timer does: each sample at the time the settler
// asked for, reading the layout `at` that time, with hints delivered at their times.
struct Drive {
    std::vector<std::int64_t> applies;
    std::vector<std::int64_t> samples;
};

Drive DriveSettler(const std::function<MonitorLayout(std::int64_t)>& at,
                   std::vector<std::int64_t> hints, std::int64_t untilMs) {
    Drive drive;
    LayoutSettler settler(at(0));
    std::int64_t now = 0;
    std::size_t nextHint = 0;
    for (;;) {
        const std::int64_t next = now + settler.MillisecondsUntilNextSample(now);
        if (nextHint < hints.size() && hints[nextHint] <= next) {
            // A message wakes the watcher early.
            now = hints[nextHint++];
            settler.Hint(now);
            continue;
        }
        if (next > untilMs) {
            return drive;
        }
        now = next;
        drive.samples.push_back(now);
        if (settler.Sample(now, at(now))) {
            drive.applies.push_back(now);
        }
    }
}

using Times = std::vector<std::int64_t>;

TEST(LayoutSettler, NothingChangesNothingApplied) {
    const Drive drive = DriveSettler([](std::int64_t) { return kTwoMonitors; }, {}, 10'000);
    EXPECT_TRUE(drive.applies.empty());
    // Idle: two samples a second.
    EXPECT_EQ(drive.samples.size(), 20U);
}

TEST(LayoutSettler, IntermediateLayoutsGiveOneApplyOnTheLast) {
    // 1920 wide, then three intermediate layouts within 0.6 s, then the final one.
    const auto at = [](std::int64_t ms) {
        if (ms < 2'100) {
            return OneMonitor(1920);
        }
        if (ms < 2'300) {
            return OneMonitor(800);
        }
        if (ms < 2'500) {
            return MonitorLayout{};
        }
        if (ms < 2'700) {
            return OneMonitor(1024, 120);
        }
        return kTwoMonitors;
    };
    const Drive drive = DriveSettler(at, {}, 10'000);
    // Samples at 2500 (seen: 1024 @ 120 dpi) and 3000 (seen: two monitors), quiet until 4000.
    EXPECT_EQ(drive.applies, (Times{4'000}));
}

TEST(LayoutSettler, ChangedAndBackWithinTheSecondStillAppliesOnce) {
    // The system may have moved windows while the monitor was away.
    const auto at = [](std::int64_t ms) {
        return ms >= 1'000 && ms < 1'400 ? OneMonitor() : kTwoMonitors;
    };
    EXPECT_EQ(DriveSettler(at, {}, 10'000).applies, (Times{2'500}));
}

// A resume, an unlock, a DPI or work-area change with the same monitors: the windows the
// person has moved since stay where they are.
TEST(LayoutSettler, AHintWithTheSameMonitorsAppliesNothing) {
    const auto same = [](std::int64_t) { return kTwoMonitors; };
    EXPECT_TRUE(DriveSettler(same, {3'200}, 10'000).applies.empty());
    EXPECT_TRUE(DriveSettler(same, {3'200, 3'700, 4'100}, 10'000).applies.empty());
}

// The layout seen while a hint settles decides: monitors that changed apply once, a second after
// the last hint or change; monitors that went away and came back before the hint settled too.
TEST(LayoutSettler, AHintAppliesWhenTheMonitorsChangedSinceTheLastRun) {
    const auto undocked = [](std::int64_t ms) { return ms < 3'300 ? kTwoMonitors : OneMonitor(); };
    const Drive undock = DriveSettler(undocked, {3'200, 3'700, 4'100}, 10'000);
    ASSERT_EQ(undock.applies.size(), 1U);
    EXPECT_GE(undock.applies[0], 5'100);
    const auto awayAndBack = [](std::int64_t ms) {
        return ms >= 3'300 && ms < 4'000 ? OneMonitor() : kTwoMonitors;
    };
    EXPECT_EQ(DriveSettler(awayAndBack, {3'200}, 10'000).applies.size(), 1U);
}

// Two docks with monitors of the same sizes at the same places: only the identities differ.
MonitorLayout Dock(const std::u16string& left, const std::u16string& right) {
    return {{{{0, 0, 1920, 1080}, 96, left}, {{1920, 0, 3840, 1080}, 96, right}}};
}

TEST(LayoutSettler, AnotherDockWithMonitorsOfTheSameSizesIsAChange) {
    const MonitorLayout home = Dock(u"display#dela0f1#home-left", u"display#dela0f1#home-right");
    const MonitorLayout office = Dock(u"display#gsm5b09#office-l", u"display#gsm5b09#office-r");
    EXPECT_FALSE(home == office);
    struct Case {
        const char* name;
        MonitorLayout after; // the layout once the laptop is in its new dock
        std::size_t applies; // when it went straight there, with a hint
    };
    const Case cases[] = {
        {"another dock", office, 1},
        {"the same dock again", home, 0},
        // The same two monitors, cabled the other way round: they swap places and identities.
        {"the same monitors swapped",
         Dock(u"display#dela0f1#home-right", u"display#dela0f1#home-left"), 1},
    };
    for (const Case& c : cases) {
        const auto straight = [&](std::int64_t ms) { return ms < 3'000 ? home : c.after; };
        EXPECT_EQ(DriveSettler(straight, {3'000}, 10'000).applies.size(), c.applies) << c.name;
        // By way of the laptop's own screen for a moment: the system may have moved windows
        // meanwhile, so even the same dock again is put right, once.
        const auto byTheLaptop = [&](std::int64_t ms) {
            if (ms < 3'000)
                return home;
            return ms < 3'800 ? OneMonitor() : c.after;
        };
        EXPECT_EQ(DriveSettler(byTheLaptop, {3'000}, 10'000).applies.size(), 1U) << c.name;
    }
}

TEST(LayoutSettler, ARunForAnotherReasonIsTheLayoutToCompareWith) {
    LayoutSettler settler(kTwoMonitors);
    EXPECT_FALSE(settler.Sample(100, OneMonitor()));
    settler.Applied(OneMonitor()); // "Apply rules now" on the new layout
    settler.Hint(200);
    EXPECT_FALSE(settler.Sample(1'300, OneMonitor()));
    EXPECT_FALSE(settler.ApplyPending());
    // Back to two monitors: a change since that run.
    EXPECT_FALSE(settler.Sample(1'400, kTwoMonitors));
    EXPECT_TRUE(settler.Sample(2'400, kTwoMonitors));
}

TEST(LayoutSettler, ChangeAfterAHintRestartsTheQuietTime) {
    const auto at = [](std::int64_t ms) { return ms < 3'400 ? kTwoMonitors : OneMonitor(); };
    // Hint at 3200; the sample at 3700 sees the new layout.
    EXPECT_EQ(DriveSettler(at, {3'200}, 10'000).applies, (Times{4'700}));
}

TEST(LayoutSettler, AsksForNoMoreThanFourSamplesASecondWhileSettling) {
    // The layout changes every 300 ms for three seconds, then stays.
    const auto at = [](std::int64_t ms) {
        return ms < 1'000 || ms >= 4'000 ? OneMonitor(1920) : OneMonitor(1000 + ms / 300);
    };
    const Drive drive = DriveSettler(at, {}, 10'000);
    ASSERT_EQ(drive.applies.size(), 1U);
    EXPECT_GE(drive.applies[0], 5'000);
    EXPECT_LE(drive.applies[0], 5'000 + LayoutSettler::kIdleSampleIntervalMs);
    for (std::size_t index = 4; index < drive.samples.size(); ++index) {
        EXPECT_GT(drive.samples[index] - drive.samples[index - 4], 1'000) << index;
    }
}

TEST(LayoutSettler, PollIntervalFollowsWhatIsPending) {
    LayoutSettler settler(OneMonitor());
    EXPECT_EQ(settler.MillisecondsUntilNextSample(0), LayoutSettler::kIdleSampleIntervalMs);
    EXPECT_FALSE(settler.Sample(100, kTwoMonitors));
    EXPECT_TRUE(settler.ApplyPending());
    EXPECT_EQ(settler.MillisecondsUntilNextSample(100), LayoutSettler::kIdleSampleIntervalMs);
    EXPECT_EQ(settler.MillisecondsUntilNextSample(850), 250);
    EXPECT_EQ(settler.MillisecondsUntilNextSample(1'100), 0);
    EXPECT_EQ(settler.MillisecondsUntilNextSample(5'000), 0);
    EXPECT_FALSE(settler.Sample(1'099, kTwoMonitors));
    EXPECT_TRUE(settler.Sample(1'100, kTwoMonitors));
    EXPECT_FALSE(settler.ApplyPending());
    EXPECT_FALSE(settler.Sample(1'100, kTwoMonitors));
    EXPECT_EQ(settler.MillisecondsUntilNextSample(1'100), LayoutSettler::kIdleSampleIntervalMs);
}

} // namespace
} // namespace kf
