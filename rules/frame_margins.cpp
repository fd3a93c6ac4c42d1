#include "rules/frame_margins.h"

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

} // namespace kf
