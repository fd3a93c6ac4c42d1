#pragma once
// Which windows a run that nobody watches may touch, and how: only a program's main windows,
// the kind that has a taskbar button. Dialogs, message boxes, palettes and tool windows belong
// to a main window and are placed by their program; a window with no size is no window a
// person sees; a cloaked window (an app's frame before it opens, a window on another virtual
// desktop) is not shown yet, so it waits until it is.

namespace kf {

// What the system says of a window at the moment it would be placed.
struct WindowFacts {
    bool visible = true;
    bool minimized = false;
    // Owned by a window a person can see (visible and not of zero size). Many programs own their
    // main windows by a zero-size window that only carries the taskbar button: that owner does
    // not count.
    bool ownerShown = false;
    bool toolWindow = false; // WS_EX_TOOLWINDOW
    bool appWindow = false;  // WS_EX_APPWINDOW: on the taskbar whatever else it is
    bool emptyRect = false;  // its outer rectangle has no width or no height
    bool cloaked = false;    // DWMWA_CLOAKED: shown as far as the window knows, yet unseen

    friend bool operator==(const WindowFacts&, const WindowFacts&) = default;
};

enum class WindowTreatment {
    Place,            // a main window: placed (and maximized) as the rule says
    SetRestoredPlace, // minimized: stays minimized; the rule's place is where it opens
    WaitUntilShown,   // cloaked: judged again once it is uncloaked, as a newly shown window
    Leave,            // not a main window, or hidden: never touched
};

WindowTreatment TreatmentFor(const WindowFacts& facts);

// Whether what TreatmentFor says of a shown window holds for as long as it stays shown, so that
// a look that comes every few seconds may judge it once. Not for a cloaked window (an app's frame
// before it opens, a window on another virtual desktop) nor for one left only for having no size
// yet (a program that sizes its window after showing it): either becomes a main window later.
bool TreatmentLasts(const WindowFacts& facts);

} // namespace kf

namespace kf {

// How a window stands when a run that nobody watches is about to restore it before placing it.
// Snapped (arranged) is a state of its own, like maximized, though its style says restored.
struct ShowState {
    bool visible = true;
    bool minimized = false;
    bool maximized = false;
    bool arranged = false; // snapped to an edge or a layout (IsWindowArranged)
};

// Whether the show normal before the place has anything to do: a window shown and restored
// already takes nothing from it, so it is not sent. A minimized, maximized or hidden window is
// restored by it, and so is a snapped one, which otherwise keeps its place from before the
// snap as the one it is restored to, and its snap, after it is placed.
bool ShowNormalChanges(const ShowState& state);

} // namespace kf
