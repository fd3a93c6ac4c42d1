/*
 * Checks the arithmetic between a window's full rectangle and the frame a person sees, using plain
 * numbers and no real window. Margins are first measured from the two rectangles, then believed or
 * refused by the window's state and its sizing border, and for a maximized or minimized window
 * borrowed from restored peers. The resulting optional margins turn asked numbers into a window
 * rectangle, and a captured rectangle back into numbers. An absent value means that nothing is
 * known, and the numbers then pass through unchanged.
 */
#include "rules/frame_margins.h"
#include "rules/outcome.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

// Each margin is the distance from a frame edge out to the window edge, in the order left, top,
// right, bottom: 100 - 93 = 7, 100 - 100 = 0, 1047 - 1040 = 7 and again 7. One negative distance,
// such as 90 - 93 = -3, voids the whole result. Equal rectangles give known margins of zero, which
// is not the same as none.
TEST(FrameMargins, AreHowFarTheRectangleLiesOutsideTheVisibleFrame) {
    const WindowRect window{93, 100, 1047, 1047};
    const struct {
        const char* name;
        std::optional<WindowRect> frame;
        std::optional<FrameMargins> margins;
    } cases[] = {
        {"Windows 10 at 100 %: 7 px left, right and bottom", WindowRect{100, 100, 1040, 1040},
         FrameMargins{7, 0, 7, 7}},
        {"no frame bounds (no desktop window manager)", std::nullopt, std::nullopt},
        {"a frame as large as the rectangle", window, FrameMargins{}},
        {"a frame that sticks out", WindowRect{90, 100, 1040, 1040}, std::nullopt},
        {"an empty frame", WindowRect{100, 100, 100, 1040}, std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(MarginsBetween(window, item.frame), item.margins) << item.name;
}

// The two functions must stay exact inverses: left 0 - 7 = -7 and right 960 + 7 = 967 on the way
// out, then the same amounts taken off again.
TEST(FrameMargins, TakenOffAndPutBackAgree) {
    const FrameMargins margins{7, 0, 7, 7};
    const WindowRect frame{0, 0, 960, 1040};
    EXPECT_EQ(WithMargins(frame, margins), (WindowRect{-7, 0, 967, 1047}));
    EXPECT_EQ(WithoutMargins(WithMargins(frame, margins), margins), frame);
}

} // namespace
} // namespace kf

namespace kf {
namespace {

// The resize border Windows draws at each scale (SM_CXSIZEFRAME + SM_CXPADDEDBORDER for the DPI).
constexpr std::int32_t kSizingFrameAt100 = 8;
// The rows for 100 to 200 % each expect a margin one pixel less than the sizing border given here,
// for example 9 of 10 at 125 %.
constexpr std::int32_t kSizingFrameAt125 = 10;
constexpr std::int32_t kSizingFrameAt150 = 12;
constexpr std::int32_t kSizingFrameAt200 = 16;

// The two false flags are maximized and minimized, in that order, so a reading built here can only
// be refused for its rectangles or its sizing border.
FrameReading Restored(WindowRect window, std::optional<WindowRect> frame, std::int32_t sizing) {
    return {window, frame, false, false, sizing};
}

// The measured margin is held against the sizing border of the same reading. With a border of 8, a
// margin of 10 is still accepted, while 15 and 20 are refused, so the limit lies between 10 and
// 15. The maximized row would measure a plausible 8 and the minimized row a plausible 0; only
// their state flags make them give none.
TEST(TrustedMargins, AreBelievedOnlyWhereTheSystemDrawsTheBorder) {
    const struct {
        const char* name;
        FrameReading reading;
        std::optional<FrameMargins> margins;
    } cases[] = {
        {"100 %: 7 px left, right and bottom",
         Restored({93, 100, 1047, 1047}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100),
         FrameMargins{7, 0, 7, 7}},
        {"125 %: 9 px",
         Restored({91, 100, 1049, 1049}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt125),
         FrameMargins{9, 0, 9, 9}},
        {"150 %: 11 px",
         Restored({89, 100, 1051, 1051}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt150),
         FrameMargins{11, 0, 11, 11}},
        {"200 %: 15 px",
         Restored({85, 100, 1055, 1055}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt200),
         FrameMargins{15, 0, 15, 15}},
        {"Windows 11: the 1 px border belongs to the visible frame, 7 px outside it",
         Restored({-7, 0, 967, 1047}, WindowRect{0, 0, 960, 1040}, kSizingFrameAt100),
         FrameMargins{7, 0, 7, 7}},
        {"a window without invisible borders",
         Restored({0, 0, 800, 600}, WindowRect{0, 0, 800, 600}, kSizingFrameAt100), FrameMargins{}},
        {"just within the slack at a fractional scale",
         Restored({90, 100, 1050, 1050}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100),
         FrameMargins{10, 0, 10, 10}},
        {"maximized: its rectangle overhangs the monitor by the border",
         {{-8, -8, 1928, 1048}, WindowRect{0, 0, 1920, 1040}, true, false, kSizingFrameAt100},
         std::nullopt},
        {"minimized",
         {{-32000, -32000, -31840, -31969},
          WindowRect{-32000, -32000, -31840, -31969},
          false,
          true,
          kSizingFrameAt100},
         std::nullopt},
        {"no frame bounds (Wine, no desktop window manager)",
         Restored({93, 100, 1047, 1047}, std::nullopt, kSizingFrameAt100), std::nullopt},
        {"a frame that sticks out (a negative border)",
         Restored({100, 100, 1040, 1040}, WindowRect{95, 100, 1040, 1040}, kSizingFrameAt100),
         std::nullopt},
        {"wider than the system draws: a program that draws its own frame",
         Restored({80, 100, 1060, 1060}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100),
         std::nullopt},
        {"a 200 % border on a window read as 100 %",
         Restored({85, 100, 1055, 1055}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100),
         std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(TrustedMargins(item.reading), item.margins) << item.name;
}

// A position moves out by the left and top margin, and a size grows by both opposite margins: x 0
// - 7 = -7, width 960 + 7 + 7 = 974, height 1040 + 0 + 7 = 1047. At the 32-bit limits x and width
// stop at the limit instead of wrapping, while the height still grows from 10 to 17.
TEST(VisibleFrameNumbers, PlaceAndCaptureAgree) {
    const FrameMargins at100{7, 0, 7, 7};
    const PlacementAsk frameAsk{0, 0, 960, 1040, false};
    // Two windows side by side meet with no gap: their frames stand where the numbers say.
    EXPECT_EQ(WindowAskFor(frameAsk, at100), (PlacementAsk{-7, 0, 974, 1047, false}));
    // The window rectangles overlap by 14: the first ends at -7 + 974 = 967 and this one starts at
    // 953, yet both visible frames meet at 960.
    EXPECT_EQ(WindowAskFor({960, 0, 960, 1040, false}, at100),
              (PlacementAsk{953, 0, 974, 1047, false}));
    // Nothing known, or a maximize (decided by the maximized state alone): the numbers as they are.
    EXPECT_EQ(WindowAskFor(frameAsk, std::nullopt), frameAsk);
    EXPECT_EQ(WindowAskFor({0, 0, 960, 1040, true}, at100), (PlacementAsk{0, 0, 960, 1040, true}));
    // Extreme numbers stay within 32 bits.
    EXPECT_EQ(WindowAskFor({-2147483647 - 1, 0, 2147483647, 10, false}, at100),
              (PlacementAsk{-2147483647 - 1, 0, 2147483647, 17, false}));

    // Capture writes what the run puts back, with the setting on and off.
    const WindowRect window{93, 100, 1047, 1047};
    // Both passes must give the original rectangle, so capture and run have to use the same
    // margins, known or not.
    for (const std::optional<FrameMargins>& margins :
         {std::optional<FrameMargins>(at100), std::optional<FrameMargins>()}) {
        // With margins of 7 this is {100, 100, 1040, 1040}, asked for as 100, 100 with size 940 by
        // 940. The run widens that to 93, 100 with size 954 by 947, whose rectangle ends at 1047,
        // 1047 as the window did.
        const WindowRect captured = VisibleFrameOf(window, margins);
        const PlacementAsk runs =
            WindowAskFor({captured.left, captured.top, captured.right - captured.left,
                          captured.bottom - captured.top, false},
                         margins);
        EXPECT_EQ(AskedRect(runs), window);
    }
    EXPECT_EQ(VisibleFrameOf(window, at100), (WindowRect{100, 100, 1040, 1040}));
}

// The first argument holds the margins used for placing, the second those read where the window
// ended. A second placement is due only if the latter are known and differ from the former.
TEST(VisibleFrameNumbers, ReadAgainWhereTheWindowEnded) {
    const FrameMargins at100{7, 0, 7, 7};
    const FrameMargins at150{11, 0, 11, 11};
    EXPECT_FALSE(PlaceAgainForMargins(at100, at100)) << "same monitor, same DPI";
    EXPECT_TRUE(PlaceAgainForMargins(at100, at150)) << "moved to a monitor at 150 %";
    EXPECT_TRUE(PlaceAgainForMargins(std::nullopt, at100)) << "maximized until it was placed";
    EXPECT_FALSE(PlaceAgainForMargins(at100, std::nullopt)) << "nothing known where it ended";
    EXPECT_FALSE(PlaceAgainForMargins(std::nullopt, std::nullopt)) << "Wine";
}

} // namespace
} // namespace kf

namespace kf {
namespace {

// A maximized or minimized window tells nothing of its borders: it gets those of the restored
// windows of its program with the same frame, at the DPI where it would be restored, and only
// when they agree; otherwise none, and the numbers are used as they are.
TEST(RestoreMargins, ComeFromTheWindowOrFromRestoredWindowsOfItsProgramAtThatDpi) {
    const FrameReading restored =
        Restored({93, 100, 1047, 1047}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100);
    // The sizing border is 0 because no margins can be taken from this state anyway; the answer
    // has to come from the peers.
    const FrameReading maximized{
        {-8, -8, 1928, 1048}, WindowRect{0, 0, 1920, 1040}, true, false, 0};
    const FrameReading minimized{{-32000, -32000, -31840, -31969}, std::nullopt, false, true, 0};
    const MarginPeer at100{restored, 96, true, true};
    const MarginPeer at150{
        Restored({89, 100, 1051, 1051}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt150), 144,
        true, true};
    // Its margin of 20 is refused against a border of 8, so it must neither supply an answer nor
    // count as a disagreement.
    const MarginPeer selfDrawn{
        Restored({80, 100, 1060, 1060}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100), 96,
        true, true};
    // Its margin of 5 is believable, so next to the 7 of the other peer it makes a real
    // disagreement and the answer is none.
    const MarginPeer thinner{
        Restored({95, 100, 1045, 1045}, WindowRect{100, 100, 1040, 1040}, kSizingFrameAt100), 96,
        true, true};
    // Copies of a usable peer with one flag cleared, so that each row fails for that reason alone.
    MarginPeer otherProgram = at100;
    otherProgram.sameProgram = false;
    MarginPeer otherFrame = at100;
    otherFrame.sameFrame = false;
    MarginPeer peerMaximized{maximized, 96, true, true};
    const struct {
        const char* name;
        FrameReading own;
        // Peers count only at exactly this DPI and are not scaled: 144 picks the 11 px peer, and
        // 120 finds neither the 96 nor the 144 one.
        std::uint32_t dpiThere;
        std::vector<MarginPeer> peers;
        std::optional<FrameMargins> margins;
    } cases[] = {
        {"restored: its own, whatever the others", restored, 96, {at150}, FrameMargins{7, 0, 7, 7}},
        {"maximized, a restored window of its program",
         maximized,
         96,
         {at100},
         FrameMargins{7, 0, 7, 7}},
        {"minimized, the same", minimized, 96, {at100}, FrameMargins{7, 0, 7, 7}},
        {"at the DPI where it would be restored",
         maximized,
         144,
         {at100, at150},
         FrameMargins{11, 0, 11, 11}},
        {"none at that DPI", maximized, 120, {at100, at150}, std::nullopt},
        {"another program's window is no guide", maximized, 96, {otherProgram}, std::nullopt},
        {"nor one with another frame", maximized, 96, {otherFrame}, std::nullopt},
        {"a peer that draws its own frame is passed over",
         maximized,
         96,
         {selfDrawn, at100},
         FrameMargins{7, 0, 7, 7}},
        {"a maximized peer is passed over", maximized, 96, {peerMaximized}, std::nullopt},
        {"peers that disagree: none", maximized, 96, {at100, thinner}, std::nullopt},
        {"peers that agree", maximized, 96, {at100, at100}, FrameMargins{7, 0, 7, 7}},
        {"no peer", minimized, 96, {}, std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(RestoreMargins(item.own, item.dpiThere, item.peers), item.margins) << item.name;
}

} // namespace
} // namespace kf
