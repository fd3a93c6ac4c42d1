#include "rules/visible_frame.h"

#include "fake_window_ops.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

using test_support::FakeWindowOps;

// A desktop of two monitors side by side, 100 % on the left and 150 % from x = 1920 on, where
// each window's borders follow the DPI of the monitor it stands on; or no frame bounds at all.
class FakeFrames final : public FrameReader {
public:
    FakeFrames(FakeWindowOps& windows, bool frameBounds)
        : windows_(windows), bounds_(frameBounds) {}

    FrameReading ReadFrame(WindowHandle window) override {
        const auto& at = windows_.windows[window];
        const WindowRect rect{at.x, at.y, at.x + at.width, at.y + at.height};
        const bool highDpi = at.x + at.width / 2 >= 1920;
        const std::int32_t border = highDpi ? 11 : 7;
        FrameReading reading{rect, std::nullopt, at.showCommand == kShowMaximized, false,
                             highDpi ? 12 : 8};
        if (bounds_)
            reading.frame =
                WindowRect{rect.left + border, rect.top, rect.right - border, rect.bottom - border};
        return reading;
    }

private:
    FakeWindowOps& windows_;
    bool bounds_;
};

struct Desk {
    explicit Desk(bool frameBounds = true, bool on = true)
        : frames(windows, frameBounds), ops(windows, frames, on) {
        window = windows.AddWindow(u"Untitled - Notepad");
        windows.windows[window] = {100, 100, 800, 600, kShowNormal};
    }
    // The run's calls for one window, as ApplyRuleToWindow makes them.
    SettledWindow Run(PlacementAsk ask) {
        windows.log.clear();
        ops.Show(window, kShowNormal);
        ops.Place(window, ask.x, ask.y, ask.width, ask.height);
        if (ask.maximize)
            ops.Show(window, kShowMaximized);
        ops.BringToForeground(window);
        return ops.Settle(window);
    }
    std::vector<std::string> Places() const {
        std::vector<std::string> places;
        for (const std::string& line : windows.log)
            if (line.rfind("place ", 0) == 0)
                places.push_back(line);
        return places;
    }

    FakeWindowOps windows;
    FakeFrames frames;
    VisibleFrameOps ops;
    WindowHandle window = 0;
};

// A rectangle turned into the visible frame has no borders left to take off: the judgement of
// whether it can be reached must not take them off a second time.
TEST(InVisibleFrame, LeavesNoBordersToTakeOffAgain) {
    SettledWindow settled;
    settled.rect = {93, 100, 1047, 1047};
    settled.margins = FrameMargins{7, 0, 7, 7};
    const FrameReading now{settled.rect, WindowRect{100, 100, 1040, 1040}, false, false, 8};
    const SettledWindow inFrame = InVisibleFrame(settled, now);
    EXPECT_EQ(inFrame.rect, (WindowRect{100, 100, 1040, 1040}));
    EXPECT_EQ(inFrame.margins, FrameMargins{});
}

TEST(VisibleFrameOps, PlacesTheVisibleFrameWhereTheNumbersSay) {
    Desk desk;
    const PlacementAsk ask{0, 0, 960, 1040, false};
    const SettledWindow settled = desk.Run(ask);
    EXPECT_EQ(desk.Places(), (std::vector<std::string>{"place 101 -7 0 974 1047"}));
    // Judged and reported in the same numbers: exactly where asked.
    EXPECT_EQ(settled.rect, AskedRect(ask));
    EXPECT_EQ(JudgePlacement(ask, settled, {{0, 0, 1920, 1080}}), PlacementOutcome::Placed);
    EXPECT_EQ(desk.ops.Look(desk.window).rect, AskedRect(ask));
}

TEST(VisibleFrameOps, ReadsTheBordersAgainOnAMonitorOfAnotherDpi) {
    Desk desk;
    const PlacementAsk ask{1920, 0, 960, 1040, false};
    const SettledWindow settled = desk.Run(ask);
    // First with the 100 % borders of where it stood, then with the 150 % ones of where it went.
    EXPECT_EQ(desk.Places(),
              (std::vector<std::string>{"place 101 1913 0 974 1047", "place 101 1909 0 982 1051"}));
    EXPECT_EQ(settled.rect, AskedRect(ask));
}

TEST(VisibleFrameOps, GuessesNothingWhereTheBordersCannotBeKnown) {
    {
        Desk wine(false);
        const PlacementAsk ask{0, 0, 960, 1040, false};
        EXPECT_EQ(wine.Run(ask).rect, AskedRect(ask));
        EXPECT_EQ(wine.Places(), (std::vector<std::string>{"place 101 0 0 960 1040"}));
    }
    {
        // A maximize rule: the window is placed by the borders it has, then maximized, and its
        // maximized rectangle is reported as the system has it.
        Desk desk;
        const SettledWindow settled = desk.Run({0, 0, 960, 1040, true});
        EXPECT_EQ(desk.Places(), (std::vector<std::string>{"place 101 -7 0 974 1047"}));
        EXPECT_TRUE(settled.maximized);
        EXPECT_EQ(settled.rect, (WindowRect{-7, 0, 967, 1047}));
    }
}

TEST(VisibleFrameOps, OffPassesTheNumbersAsTheyAre) {
    Desk desk(true, false);
    const PlacementAsk ask{0, 0, 960, 1040, false};
    EXPECT_EQ(desk.Run(ask).rect, AskedRect(ask));
    EXPECT_EQ(desk.Places(), (std::vector<std::string>{"place 101 0 0 960 1040"}));
}

TEST(VisibleFrameOps, CaptureAndRunAgreeOnBothSettings) {
    for (const bool on : {true, false}) {
        Desk desk(true, on);
        desk.windows.windows[desk.window] = {2093, 100, 974, 1047, kShowNormal};
        // What "<===" writes: the rectangle as the run reports it.
        const WindowRect captured = desk.ops.Look(desk.window).rect;
        EXPECT_EQ(captured,
                  (on ? WindowRect{2104, 100, 3056, 1136} : WindowRect{2093, 100, 3067, 1147}));
        desk.windows.windows[desk.window] = {0, 0, 300, 200, kShowNormal};
        desk.Run({captured.left, captured.top, captured.right - captured.left,
                  captured.bottom - captured.top, false});
        const auto& at = desk.windows.windows[desk.window];
        EXPECT_EQ((WindowRect{at.x, at.y, at.x + at.width, at.y + at.height}),
                  (WindowRect{2093, 100, 3067, 1147}))
            << (on ? "on" : "off");
    }
}

} // namespace
} // namespace kf

namespace kf {
namespace {

// A window that is still maximized (or minimized) when the run places it has no borders of its
// own to read; the place it restores to gets those a restored window of its program has there,
// so that the person who restores it later finds its frame where the numbers say.
class StillMaximizedFrames final : public FrameReader {
public:
    FrameReading ReadFrame(WindowHandle) override {
        return {{-8, -8, 1928, 1048}, WindowRect{0, 0, 1920, 1040}, true, false, 0};
    }
    std::optional<FrameMargins> RestoreMarginsAt(WindowHandle, const WindowRect& at) override {
        asked.push_back(at);
        return peers;
    }
    std::optional<FrameMargins> peers;
    std::vector<WindowRect> asked;
};

TEST(VisibleFrameOps, AWindowStillMaximizedGetsItsRestorePlaceInTheFramesNumbers) {
    for (const bool peerOpen : {true, false}) {
        FakeWindowOps windows;
        const WindowHandle window = windows.AddWindow(u"Untitled - Notepad");
        StillMaximizedFrames frames;
        if (peerOpen)
            frames.peers = FrameMargins{7, 0, 7, 7};
        VisibleFrameOps ops(windows, frames, true);
        ops.Show(window, kShowNormal);
        ops.Place(window, 0, 0, 960, 1040);
        ops.Show(window, kShowMaximized);
        ops.BringToForeground(window);
        EXPECT_EQ(windows.log[1], peerOpen ? "place 101 -7 0 974 1047" : "place 101 0 0 960 1040");
        // The margins are those of where it is to stand restored.
        EXPECT_EQ(frames.asked, (std::vector<WindowRect>{{0, 0, 960, 1040}}));
    }
}

} // namespace
} // namespace kf
