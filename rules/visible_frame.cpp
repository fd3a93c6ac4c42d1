/*
 * Translates between visible frame numbers and window rectangles around another WindowOps. Place
 * records the ask and the margins it used, a maximizing Show after it is noted, and
 * BringToForeground ends the placement, with one corrected Place if the margins call for it.
 * Settle and Look translate what comes back. Only one placement is remembered, so the calls for
 * one window must finish before the next window's Place.
 */
#include "rules/visible_frame.h"

namespace kf {

SettledWindow InVisibleFrame(const SettledWindow& settled, const FrameReading& now) {
    if (!settled.exists || settled.maximized || settled.minimized)
        return settled;
    SettledWindow inFrame = settled;
    const std::optional<FrameMargins> margins = TrustedMargins(now);
    inFrame.rect = VisibleFrameOf(settled.rect, margins);
    // The rectangle is the frame now: its borders are not to be taken off again.
    if (margins)
        inFrame.margins = FrameMargins{};
    return inFrame;
}

void VisibleFrameOps::Show(WindowHandle window, int showCommand) {
    if (window == placing_ && showCommand == kShowMaximized)
        maximizeAsked_ = true;
    inner_.Show(window, showCommand);
}

void VisibleFrameOps::Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
    // placing_ stays 0 on this path, so BringToForeground finds no placement to correct.
    if (!on_) {
        inner_.Place(window, x, y, width, height);
        return;
    }
    placing_ = window;
    frameAsk_ = {x, y, width, height, false};
    used_ = frames_.RestoreMarginsAt(window, AskedRect(frameAsk_));
    maximizeAsked_ = false;
    const PlacementAsk ask = WindowAskFor(frameAsk_, used_);
    inner_.Place(window, ask.x, ask.y, ask.width, ask.height);
}

void VisibleFrameOps::BringToForeground(WindowHandle window) {
    inner_.BringToForeground(window);
    if (window != placing_)
        return;
    // Cleared before the returns below, so that a later foreground call outside a placement does
    // not move the window.
    placing_ = 0;
    // A maximized window's borders are not known; its place to restore to keeps the first ones.
    if (maximizeAsked_)
        return;
    const std::optional<FrameMargins> now = TrustedMargins(frames_.ReadFrame(window));
    if (!PlaceAgainForMargins(used_, now))
        return;
    used_ = now;
    const PlacementAsk ask = WindowAskFor(frameAsk_, used_);
    // Goes straight to inner_: the member Place would open a new placement and read the margins
    // anew.
    inner_.Place(window, ask.x, ask.y, ask.width, ask.height);
    inner_.BringToForeground(window);
}

SettledWindow VisibleFrameOps::Settle(WindowHandle window) {
    // The frame is read after this call returns, so the margins belong to where the window ended.
    const SettledWindow settled = inner_.Settle(window);
    return on_ ? InVisibleFrame(settled, frames_.ReadFrame(window)) : settled;
}

SettledWindow VisibleFrameOps::Look(WindowHandle window) {
    const SettledWindow now = inner_.Look(window);
    return on_ ? InVisibleFrame(now, frames_.ReadFrame(window)) : now;
}

} // namespace kf
