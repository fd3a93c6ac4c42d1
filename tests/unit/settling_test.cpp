#include <gtest/gtest.h>

#include "watcher_decisions/settling.h"

#include <map>

namespace kf {
namespace {

const PlacementAsk kAsk{100, 50, 300, 200, false};
// The ask is a position and a size, the rectangle is edges: 100, 50, 300 x 200 becomes 100, 50,
// 400, 250.
const WindowRect kAtAsk = AskedRect(kAsk);
const WindowRect kOwnPlace{10, 10, 210, 110};

// Windows by handle, standing where a test puts them; a missing one is gone.
struct Desktop {
    std::map<WindowHandle, WindowRect> at;
    int monitorReads = 0;

    std::int64_t lastInput = INT64_MIN; // the person's last keyboard or mouse input
    WindowHandle foreground = 0;        // the window in front

    std::vector<PlacementDue> Look(SettlingWindows& settling, std::int64_t now) {
        return settling.Look(
            now,
            [&](WindowHandle window) {
                SettledWindow state;
                const auto found = at.find(window);
                state.exists = found != at.end();
                if (state.exists)
                    state.rect = found->second;
                return state;
            },
            [&] {
                ++monitorReads;
                return std::vector<WindowRect>{{0, 0, 1920, 1080}};
            },
            lastInput, foreground);
    }
};

PlacementDue Due(WindowHandle window) {
    return {window, u"Chat", {1}};
}

TEST(SettlingWindows, AWindowPutBackByItsProgramIsPlacedAgainAtMostThreeTimes) {
    SettlingWindows settling;
    Desktop desktop;
    desktop.at[7] = kAtAsk;
    settling.Start(Due(7), kAsk, 0, true);
    EXPECT_EQ(settling.NextLookAt(), SettlingWindows::kLookEveryMs);
    EXPECT_TRUE(desktop.Look(settling, 100).empty()); // still where it was placed

    std::int64_t now = 400;
    for (int attempt = 1; attempt <= SettlingWindows::kMostPlacementsAgain; ++attempt) {
        desktop.at[7] = kOwnPlace; // its program puts it back
        EXPECT_EQ(desktop.Look(settling, now), std::vector<PlacementDue>{Due(7)}) << attempt;
        desktop.at[7] = kAtAsk; // the watcher places it again
        EXPECT_TRUE(desktop.Look(settling, now + 100).empty());
        now += 400;
    }
    desktop.at[7] = kOwnPlace; // a fourth time: left where its program wants it
    EXPECT_TRUE(desktop.Look(settling, now).empty());
    EXPECT_TRUE(settling.Empty());
}

// A slow watcher (a busy machine, a window found by the survey late) answers each move back
// as a fast one does: the period runs from the latest placement.
TEST(SettlingWindows, ThePeriodRunsFromTheLatestPlacementSoASlowAnswerStillCounts) {
    SettlingWindows settling;
    Desktop desktop;
    settling.Start(Due(7), kAsk, 0, true);
    const std::int64_t slow = SettlingWindows::kPeriodMs - 200; // each answer just in time
    std::int64_t now = 0;
    for (int attempt = 1; attempt <= SettlingWindows::kMostPlacementsAgain; ++attempt) {
        now += slow;
        desktop.at[7] = kOwnPlace;
        EXPECT_EQ(desktop.Look(settling, now), std::vector<PlacementDue>{Due(7)}) << attempt;
        desktop.at[7] = kAtAsk;
        settling.PlacedAgain(7, now, true);
    }
    now += slow;
    desktop.at[7] = kOwnPlace;
    EXPECT_TRUE(desktop.Look(settling, now).empty());
    EXPECT_TRUE(settling.Empty());

    // Without a move back, the period ends kPeriodMs after the latest placement.
    settling.Start(Due(8), kAsk, 0, true);
    desktop.at[8] = kOwnPlace;
    EXPECT_EQ(desktop.Look(settling, 100), std::vector<PlacementDue>{Due(8)});
    settling.PlacedAgain(8, 100, true);
    desktop.at[8] = kAtAsk;
    EXPECT_TRUE(desktop.Look(settling, 100 + SettlingWindows::kPeriodMs - 1).empty());
    EXPECT_FALSE(settling.Empty());
    desktop.at[8] = kOwnPlace;
    EXPECT_TRUE(desktop.Look(settling, 100 + SettlingWindows::kPeriodMs).empty());
    EXPECT_TRUE(settling.Empty());
}

// A busy program takes an asynchronous placement in late: until it has, the window standing
// where it was is no move back, and placing it again would spend an attempt on nothing. A
// placement not taken within kTakeInMs is made again, as an attempt.
TEST(SettlingWindows, APlacementTakenInLateIsWaitedForNotMadeAgain) {
    SettlingWindows settling;
    Desktop desktop;
    desktop.at[7] = kOwnPlace;
    settling.Start(Due(7), kAsk, 0, false);
    std::int64_t now = 0;
    for (int attempt = 1; attempt <= SettlingWindows::kMostPlacementsAgain; ++attempt) {
        for (now += 100; now < 1000 * attempt; now += 100)
            EXPECT_TRUE(desktop.Look(settling, now).empty()) << attempt << " at " << now;
        desktop.at[7] = kAtAsk; // taken in at last
        EXPECT_TRUE(desktop.Look(settling, now).empty());
        desktop.at[7] = kOwnPlace; // then put back by its program
        EXPECT_EQ(desktop.Look(settling, now + 100), std::vector<PlacementDue>{Due(7)}) << attempt;
        settling.PlacedAgain(7, now + 100, false);
    }
    desktop.at[7] = kAtAsk;
    EXPECT_TRUE(desktop.Look(settling, now + 200).empty());
    desktop.at[7] = kOwnPlace;
    EXPECT_TRUE(desktop.Look(settling, now + 300).empty()); // a fourth time: left alone
    EXPECT_TRUE(settling.Empty());

    // A placement never taken (a window that refuses it) is made again after kTakeInMs.
    settling.Start(Due(8), kAsk, 0, false);
    desktop.at[8] = kOwnPlace;
    EXPECT_TRUE(desktop.Look(settling, SettlingWindows::kTakeInMs - 1).empty());
    EXPECT_EQ(desktop.Look(settling, SettlingWindows::kTakeInMs),
              std::vector<PlacementDue>{Due(8)});
}

TEST(SettlingWindows, ThePeriodEndsAfterThreeSecondsOnAMoveByThePersonOrWhenTheWindowGoes) {
    SettlingWindows settling;
    Desktop desktop;
    desktop.at = {{1, kOwnPlace}, {2, kOwnPlace}, {3, kOwnPlace}, {4, kOwnPlace}};
    for (WindowHandle window : {1, 2, 3, 4})
        settling.Start(Due(window), kAsk, window == 1 ? -SettlingWindows::kPeriodMs : 0, true);
    settling.MovedByPerson(2);
    desktop.at.erase(3);
    // 1: its period is over, so the move is the person's; 2: moved by the person; 3: gone.
    EXPECT_EQ(desktop.Look(settling, 0), std::vector<PlacementDue>{Due(4)});
    EXPECT_EQ(settling.Count(), 1u);
    settling.Forget(4);
    EXPECT_TRUE(settling.Empty());
}

// The person's keyboard or mouse input after the latest placement, at the window in front, then
// a change of that window: the person's doing (a maximize, a snap, Win+arrow keys), which ends
// the hold. Input before the placement, input while another window is in front (keys typed
// there, the pointer moving anywhere, a window moving under the resting pointer), or no change,
// holds on.
TEST(SettlingWindows, InputByThePersonAtTheWindowSinceThePlacementAndAChangeEndTheHold) {
    constexpr WindowHandle kHeld = 3;
    constexpr WindowHandle kOther = 5;
    const struct {
        const char* name;
        std::int64_t lastInput;
        WindowHandle foreground;
        WindowRect standing;
        bool placedAgain;
        bool stillHeld;
    } cases[] = {
        {"no input since, moved back by its program", 50, kHeld, kOwnPlace, true, true},
        {"input just before the placement", 99, kHeld, kOwnPlace, true, true},
        {"input since at it, then moved", 150, kHeld, kOwnPlace, false, false},
        {"input since at it, maximized elsewhere", 150, kHeld, {-4, -4, 1924, 1084}, false, false},
        {"input since at it, but the window still in place", 150, kHeld, kAtAsk, false, true},
        {"input since into another window, moved back by its program", 150, kOther, kOwnPlace, true,
         true},
        {"input since with no window in front, moved back by its program", 150, 0, kOwnPlace, true,
         true},
    };
    for (const auto& item : cases) {
        SettlingWindows settling;
        Desktop desktop;
        settling.Start(Due(kHeld), kAsk, 100, true);
        desktop.at[kHeld] = item.standing;
        desktop.lastInput = item.lastInput;
        desktop.foreground = item.foreground;
        EXPECT_EQ(desktop.Look(settling, 200).size(), item.placedAgain ? 1u : 0u) << item.name;
        EXPECT_EQ(!settling.Empty(), item.stillHeld) << item.name;
    }
    // Input counts from the latest placement on: input before a placement again is not the
    // person's answer to it.
    SettlingWindows settling;
    Desktop desktop;
    settling.Start(Due(kHeld), kAsk, 100, true);
    desktop.at[kHeld] = kOwnPlace;
    desktop.lastInput = 120;
    desktop.foreground = kHeld;
    settling.PlacedAgain(kHeld, 140, true);
    EXPECT_EQ(desktop.Look(settling, 200), std::vector<PlacementDue>{Due(kHeld)});
    EXPECT_FALSE(settling.Empty());
}

TEST(SettlingWindows, AMaximizeAskIsHeldByTheMaximizedStateAndNothingIsAskedWhileIdle) {
    SettlingWindows settling;
    Desktop desktop;
    EXPECT_TRUE(desktop.Look(settling, 0).empty());
    EXPECT_EQ(desktop.monitorReads, 0);

    PlacementAsk maximize = kAsk;
    maximize.maximize = true;
    settling.Start(Due(9), maximize, 0, true);
    bool maximized = true;
    const auto look = [&](WindowHandle) {
        return SettledWindow{true, true, false, kOwnPlace, maximized};
    };
    const auto monitors = [] { return std::vector<WindowRect>{{0, 0, 1920, 1080}}; };
    EXPECT_TRUE(settling.Look(100, look, monitors).empty());
    maximized = false; // restored by its program
    EXPECT_EQ(settling.Look(200, look, monitors), std::vector<PlacementDue>{Due(9)});
}

} // namespace
} // namespace kf
