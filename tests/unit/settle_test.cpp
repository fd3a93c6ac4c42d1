#include <gtest/gtest.h>

#include "rules/settle.h"

namespace kf {
namespace {

// A window of another program, seen from outside: a placement reaches it only once it has
// answered the round trip and a few looks have passed (a queued move); on the monitor right of
// x = 1000 it works at 144 DPI and, as a DPI-aware program does, scales its size by 1.5 when
// a move takes it there.
class QueuedWindow final : public SettleProbe {
public:
    QueuedWindow(WindowRect start, PlacementAsk ask) : ask_(ask) { state_.rect = start; }

    int looksBeforeMove = 3;      // looks after the first round trip before the move lands
    bool refuses = false;         // keeps its place whatever it is asked
    bool scalesEveryMove = false; // applies a DPI-suggested size on every move, not once
    bool answers = true;

    bool RoundTrip() override {
        ++roundTrips;
        if (answers && roundTrips == 1)
            pending_ = true;
        return answers;
    }
    WindowState Look() override {
        ++looks;
        if (pending_ && --looksBeforeMove < 0) {
            pending_ = false;
            Move(AskedRect(ask_));
        }
        return state_;
    }
    void PlaceAgain() override {
        ++placedAgain;
        Move(AskedRect(ask_));
    }
    std::int64_t NowMs() override { return now_; }
    void Pause(int milliseconds) override { now_ += milliseconds; }
    const std::vector<WindowRect>& Monitors() override { return monitors_; }

    int roundTrips = 0;
    int looks = 0;
    int placedAgain = 0;

private:
    void Move(WindowRect rect) {
        if (refuses)
            return;
        const std::uint32_t dpi = rect.left >= 1000 ? 144 : 96;
        if (dpi != state_.dpi || (scalesEveryMove && dpi != 96)) {
            rect.right = rect.left + (rect.right - rect.left) * 3 / 2;
            rect.bottom = rect.top + (rect.bottom - rect.top) * 3 / 2;
        }
        state_.rect = rect;
        state_.dpi = dpi;
    }

    PlacementAsk ask_;
    WindowState state_;
    bool pending_ = false;
    std::int64_t now_ = 0;
    std::vector<WindowRect> monitors_{{0, 0, 1000, 800}, {1000, 0, 2000, 800}};
};

const WindowRect kStart{10, 10, 210, 110};

TEST(AwaitPlacement, AQueuedMoveIsWaitedForInsteadOfJudgedFromTheFirstRead) {
    const PlacementAsk ask{100, 50, 300, 200, false};
    QueuedWindow window(kStart, ask);
    const SettleResult result = AwaitPlacement(window, ask, 96);
    EXPECT_TRUE(result.responded);
    EXPECT_EQ(result.state.rect, AskedRect(ask));
    EXPECT_FALSE(result.placedAgain);
    EXPECT_EQ(window.roundTrips, 1);
    EXPECT_EQ(window.looks, 4); // one read would have seen it where it was
}

TEST(AwaitPlacement, AWindowThatKeepsItsPlaceIsJudgedWhenTheBoundRunsOut) {
    const PlacementAsk ask{100, 50, 300, 200, false};
    QueuedWindow window(kStart, ask);
    window.refuses = true;
    const SettleResult result = AwaitPlacement(window, ask, 96);
    EXPECT_TRUE(result.responded);
    EXPECT_EQ(result.state.rect, kStart);
    EXPECT_GE(window.NowMs(), kSettleBoundMs);
    EXPECT_LT(window.NowMs(), kSettleBoundMs + 2 * kSettlePollMs);
    EXPECT_EQ(window.placedAgain, 0);
}

TEST(AwaitPlacement, AWindowThatDoesNotAnswerIsNotPolled) {
    const PlacementAsk ask{100, 50, 300, 200, false};
    QueuedWindow window(kStart, ask);
    window.answers = false;
    const SettleResult result = AwaitPlacement(window, ask, 96);
    EXPECT_FALSE(result.responded);
    EXPECT_EQ(window.looks, 1);
    EXPECT_EQ(window.NowMs(), 0);
}

TEST(AwaitPlacement, AMoveOntoAnotherDpiIsPlacedOnceMoreOnlyWhenItEndedScaled) {
    struct Case {
        const char* what;
        PlacementAsk ask;
        bool scalesEveryMove;
        int placedAgain;
        WindowRect ends;
    };
    const Case cases[] = {
        {"same DPI: nothing more", {100, 50, 300, 200, false}, false, 0, {100, 50, 400, 250}},
        {"scaled by the DPI change: placed once more",
         {1100, 50, 300, 200, false},
         false,
         1,
         {1100, 50, 1400, 250}},
        {"scales again: still only once more",
         {1100, 50, 300, 200, false},
         true,
         1,
         {1100, 50, 1550, 350}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QueuedWindow window(kStart, test.ask);
        window.scalesEveryMove = test.scalesEveryMove;
        const SettleResult result = AwaitPlacement(window, test.ask, 96);
        EXPECT_EQ(window.placedAgain, test.placedAgain);
        EXPECT_EQ(result.placedAgain, test.placedAgain == 1);
        EXPECT_EQ(result.state.rect, test.ends);
    }
}

TEST(MeetsAsk, MaximizedForAMaximizeAskAndTheExactRectangleOtherwise) {
    const std::vector<WindowRect> monitors{{0, 0, 1000, 800}};
    const PlacementAsk plain{100, 50, 300, 200, false};
    EXPECT_TRUE(MeetsAsk(plain, {true, AskedRect(plain), false, 96}, monitors));
    EXPECT_FALSE(MeetsAsk(plain, {true, AskedRect(plain), true, 96}, monitors));
    EXPECT_FALSE(MeetsAsk(plain, {true, kStart, false, 96}, monitors));
    EXPECT_TRUE(MeetsAsk({100, 50, 300, 200, true}, {true, kStart, true, 96}, monitors));
    EXPECT_FALSE(
        MeetsAsk({100, 50, 300, 200, true}, {true, AskedRect(plain), false, 96}, monitors));
    // Sent far off every monitor and found off every monitor (the numbers cut down).
    const PlacementAsk far{2147483000, 0, 300, 200, false};
    EXPECT_TRUE(MeetsAsk(far, {true, {32767, 0, 33067, 200}, false, 96}, monitors));
}

} // namespace
} // namespace kf
