#pragma once
// Whether a window standing somewhere can be reached by the person: seen, and taken by its title
// bar. A rectangle that merely touches a monitor is not enough: on Windows 10 and 11 a window's
// rectangle includes invisible resize borders, so a window whose rectangle meets a monitor by
// 7 pixels may show nothing there at all.

#include "core/desktop.h"
#include "rules/frame_margins.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kf {

// A monitor as the reach check needs it: its full rectangle, its work area (without the taskbar
// and docked toolbars), and its DPI.
struct MonitorArea {
    WindowRect full{};
    WindowRect work{};
    std::uint32_t dpi = 96;

    friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

// A caption's height and the least width of it to grab, at 96 DPI; scaled with the monitor.
constexpr std::int32_t kCaptionHeight96 = 24;
constexpr std::int32_t kGrabWidth96 = 96;

// Whether a window standing at `rect`, with `margins` its invisible borders (none where the
// system gives none), shows a strip of its top edge at least a caption high and kGrabWidth96
// wide (or the visible frame's whole width, when that is less), scaled to the monitor's DPI,
// inside one monitor's work area. The strip may lie anywhere in the top two captions' height of
// the visible frame, so a window a few pixels above the work area still counts.
bool IsReachable(const WindowRect& rect, const std::optional<FrameMargins>& margins,
                 const std::vector<MonitorArea>& monitors);

// The monitors' full rectangles.
std::vector<WindowRect> FullRects(const std::vector<MonitorArea>& monitors);

} // namespace kf
