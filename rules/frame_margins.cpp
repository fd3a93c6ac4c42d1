#include "rules/frame_margins.h"

#include "rules/outcome.h"

#include <algorithm>
#include <limits>

namespace kf {

std::optional<FrameMargins> MarginsBetween(const WindowRect& window,
                                           const std::optional<WindowRect>& frame) {
    if (!frame)
        return std::nullopt;
    const FrameMargins margins{frame->left - window.left, frame->top - window.top,
                               window.right - frame->right, window.bottom - frame->bottom};
    if (margins.left < 0 || margins.top < 0 || margins.right < 0 || margins.bottom < 0 ||
        frame->right <= frame->left || frame->bottom <= frame->top)
        return std::nullopt;
    return margins;
}

WindowRect WithoutMargins(const WindowRect& rect, const FrameMargins& margins) {
    return {rect.left + margins.left, rect.top + margins.top, rect.right - margins.right,
            rect.bottom - margins.bottom};
}

WindowRect WithMargins(const WindowRect& frame, const FrameMargins& margins) {
    return {frame.left - margins.left, frame.top - margins.top, frame.right + margins.right,
            frame.bottom + margins.bottom};
}

namespace {

std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::optional<FrameMargins> TrustedMargins(const FrameReading& reading) {
    if (reading.maximized || reading.minimized)
        return std::nullopt;
    const std::optional<FrameMargins> margins = MarginsBetween(reading.window, reading.frame);
    if (!margins)
        return std::nullopt;
    const std::int32_t widest = reading.sizingFrame + kBorderSlack;
    if (margins->left > widest || margins->top > widest || margins->right > widest ||
        margins->bottom > widest)
        return std::nullopt;
    return margins;
}

std::optional<FrameMargins> RestoreMargins(const FrameReading& own, std::uint32_t dpiThere,
                                           const std::vector<MarginPeer>& peers) {
    if (!own.maximized && !own.minimized)
        return TrustedMargins(own);
    std::optional<FrameMargins> agreed;
    for (const MarginPeer& peer : peers) {
        if (!peer.sameProgram || !peer.sameFrame || peer.dpi != dpiThere)
            continue;
        const std::optional<FrameMargins> margins = TrustedMargins(peer.reading);
        if (!margins)
            continue;
        if (agreed && *agreed != *margins)
            return std::nullopt;
        agreed = margins;
    }
    return agreed;
}

PlacementAsk WindowAskFor(const PlacementAsk& frameAsk,
                          const std::optional<FrameMargins>& margins) {
    if (!margins || frameAsk.maximize)
        return frameAsk;
    PlacementAsk ask = frameAsk;
    ask.x = Saturated(std::int64_t{frameAsk.x} - margins->left);
    ask.y = Saturated(std::int64_t{frameAsk.y} - margins->top);
    ask.width = Saturated(std::int64_t{frameAsk.width} + margins->left + margins->right);
    ask.height = Saturated(std::int64_t{frameAsk.height} + margins->top + margins->bottom);
    return ask;
}

WindowRect VisibleFrameOf(const WindowRect& window, const std::optional<FrameMargins>& margins) {
    return margins ? WithoutMargins(window, *margins) : window;
}

bool PlaceAgainForMargins(const std::optional<FrameMargins>& used,
                          const std::optional<FrameMargins>& now) {
    return now && used != now;
}

} // namespace kf
