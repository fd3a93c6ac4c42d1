#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop_memory/place_history.h"

namespace kf {
namespace {

// A place is a letter here: the history only compares places.
using History = PlaceHistory<char>;

// One step of a made-up timeline: at `ms`, a look at the windows (each window's place, by
// handle), or the first sign of a change of monitors, or the monitors settled.
struct Step {
    enum Kind { Look, Changing, Settled } kind;
    std::int64_t ms;
    std::map<WindowHandle, char> windows;
};

Step At(std::int64_t ms, std::map<WindowHandle, char> windows) {
    return {Step::Look, ms, std::move(windows)};
}
Step ChangingAt(std::int64_t ms) {
    return {Step::Changing, ms, {}};
}
Step SettledAt(std::int64_t ms) {
    return {Step::Settled, ms, {}};
}

// What was kept for each arrangement present in turn (0 the first, 1 after the first settling,
// ...): each window's last kept place, as the memory takes them.
using Kept = std::vector<std::map<WindowHandle, char>>;

Kept Drive(const std::vector<Step>& steps) {
    History history(0);
    Kept kept(1);
    for (const Step& step : steps) {
        if (step.kind == Step::Changing) {
            history.MonitorsChanging();
        } else if (step.kind == Step::Settled) {
            history.Settled(step.ms);
            kept.emplace_back();
        } else {
            std::vector<std::pair<WindowHandle, char>> windows(step.windows.begin(),
                                                               step.windows.end());
            for (const History::Kept& place : history.Look(step.ms, windows))
                kept.back()[place.window] = place.place;
        }
    }
    return kept;
}

TEST(PlaceHistory, TimelinesAroundAChangeOfMonitors) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Kept kept;
    };
    const Case cases[] = {
        {"a place stood for the steady time is kept; one left sooner is not",
         {At(0, {{1, 'A'}, {2, 'A'}}), At(2'000, {{1, 'A'}, {2, 'B'}}),
          At(3'000, {{1, 'A'}, {2, 'B'}}), At(4'900, {{1, 'A'}, {2, 'C'}}),
          At(7'000, {{1, 'A'}, {2, 'C'}})},
         {{{1, 'A'}}}},
        {"counted from the first look that saw it there",
         {At(0, {{1, 'A'}}), At(1'000, {{1, 'B'}}), At(3'400, {{1, 'B'}})},
         {{}}},
        // Windows piles the windows onto the monitor left a moment before the first notice:
        // the docked arrangement keeps where they stood before, the undocked one the pile once
        // it has stood there with the monitors settled.
        {"moves before the first notice are not kept for the arrangement that was",
         {At(0, {{1, 'A'}, {2, 'B'}}), At(5'000, {{1, 'A'}, {2, 'B'}}),
          At(10'000, {{1, 'P'}, {2, 'Q'}}), ChangingAt(10'400), At(10'900, {{1, 'P'}, {2, 'Q'}}),
          SettledAt(11'500), At(13'000, {{1, 'P'}, {2, 'Q'}}), At(14'600, {{1, 'P'}, {2, 'Q'}})},
         {{{1, 'A'}, {2, 'B'}}, {{1, 'P'}, {2, 'Q'}}}},
        {"moved by the person just before the change: the place before is kept",
         {At(0, {{1, 'A'}}), At(4'000, {{1, 'A'}}), At(8'500, {{1, 'H'}}), ChangingAt(10'000),
          At(10'500, {{1, 'P'}})},
         {{{1, 'A'}}}},
        {"places changed while the monitors change are not kept, nor counted before the settling",
         {At(0, {{1, 'A'}}), ChangingAt(5'000), At(5'500, {{1, 'C'}}), At(6'000, {{1, 'D'}}),
          At(9'500, {{1, 'D'}}), SettledAt(9'600), At(12'000, {{1, 'D'}}), At(12'600, {{1, 'D'}})},
         {{}, {{1, 'D'}}}},
        {"a window that stays put through a change is kept anew for the new arrangement",
         {At(0, {{1, 'A'}}), At(3'000, {{1, 'A'}}), ChangingAt(5'000), SettledAt(6'000),
          At(8'000, {{1, 'A'}}), At(9'000, {{1, 'A'}})},
         {{{1, 'A'}}, {{1, 'A'}}}},
        {"a window gone and back (the handle reused) starts afresh",
         {At(0, {{1, 'A'}}), At(2'000, {}), At(2'500, {{1, 'A'}}), At(4'500, {{1, 'A'}})},
         {{}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drive(c.steps), c.kept) << c.name;
}

TEST(PlaceHistory, KeptOncePerPlaceAndSaysWhetherTheWindowWasMoved) {
    History history(0);
    const std::vector<std::pair<WindowHandle, char>> opened{{1, 'A'}, {2, 'B'}};
    EXPECT_TRUE(history.Look(0, opened).empty());
    const auto first = history.Look(3'000, opened);
    ASSERT_EQ(first.size(), 2U);
    // Where a window opened (or stood when the watcher started) is not where the person put it.
    EXPECT_FALSE(first[0].moved);
    EXPECT_EQ(first[1].sinceMs, 0);
    EXPECT_TRUE(history.Look(6'000, opened).empty()); // kept already
    EXPECT_TRUE(history.Look(7'000, {{1, 'A'}, {2, 'C'}}).empty());
    const auto moved = history.Look(10'000, {{1, 'A'}, {2, 'C'}});
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(moved[0].window, 2U);
    EXPECT_EQ(moved[0].place, 'C');
    EXPECT_TRUE(moved[0].moved);
    EXPECT_EQ(moved[0].sinceMs, 7'000);
    ASSERT_NE(history.Latest(2), nullptr);
    EXPECT_EQ(*history.Latest(2), 'C');
    EXPECT_EQ(history.Latest(3), nullptr);
}

} // namespace
} // namespace kf
