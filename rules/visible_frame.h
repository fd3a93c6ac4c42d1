#pragma once
// Numbers that are the visible frame: a rule's X, Y, width and height say where the window's
// visible frame stands, without the invisible resize borders around it. The run's calls pass
// through VisibleFrameOps, which adds the borders to each place it makes and takes them off
// each rectangle it reports, so the run, its judgement and its report all work in the
// visible frame's numbers. Where the borders cannot be known nothing is added or taken off.

#include "rules/frame_margins.h"
#include "rules/placement.h"

#include <optional>

namespace kf {

class FrameReader {
public:
    virtual ~FrameReader() = default;
    virtual FrameReading ReadFrame(WindowHandle window) = 0;
    // The margins the window would have restored at `at` (see RestoreMargins): its own when it
    // stands restored; a system that can tell those of a maximized or minimized window says so.
    virtual std::optional<FrameMargins> RestoreMarginsAt(WindowHandle window, const WindowRect&) {
        return TrustedMargins(ReadFrame(window));
    }
};

// The rectangle `settled` in the visible frame's numbers, read on the window as it stands now.
SettledWindow InVisibleFrame(const SettledWindow& settled, const FrameReading& now);

// Passes every call to `inner`; with `numbersAreVisibleFrame` off it changes nothing. On, a
// place is widened by the margins the window has where it stands (for a window still maximized
// or minimized, those it would have restored there: FrameReader::RestoreMarginsAt, so that its
// place to restore to is in the visible frame's numbers too), and once the window has
// taken it (the last call for it, BringToForeground) the margins are read again where it ended:
// if it changed monitor or DPI on the way, or was still maximized when it was first placed,
// and they differ, it is placed once more with those.
class VisibleFrameOps final : public ForwardingWindowOps {
public:
    VisibleFrameOps(WindowOps& inner, FrameReader& frames, bool numbersAreVisibleFrame)
        : ForwardingWindowOps(inner), frames_(frames), on_(numbersAreVisibleFrame) {}

    void Show(WindowHandle window, int showCommand) override;
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override;
    void BringToForeground(WindowHandle window) override;
    SettledWindow Settle(WindowHandle window) override;
    SettledWindow Look(WindowHandle window) override;
    // With numbers that are the visible frame, the place asked is already without the borders.
    std::optional<FrameMargins> Margins(WindowHandle window) override {
        return on_ ? std::optional<FrameMargins>(FrameMargins{}) : inner_.Margins(window);
    }

private:
    FrameReader& frames_;
    bool on_;
    // The placement being made: its window, its place in the visible frame's numbers, and the
    // margins it was widened by.
    WindowHandle placing_ = 0;
    PlacementAsk frameAsk_;
    std::optional<FrameMargins> used_;
    bool maximizeAsked_ = false;
};

} // namespace kf
