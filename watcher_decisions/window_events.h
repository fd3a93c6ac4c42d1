#pragma once
// What the watcher does with the window events that arrived since it last looked, in the order
// they came. Where the system sends them (Windows), they tell of a window as it is created,
// shown, hidden, renamed, uncloaked or brought to the front, and of the person moving or sizing
// one; the survey is then only a safety net every few seconds, so a main window shown long
// after its creation, without taking the foreground, is found by its show event.
//
// A batch is judged as a whole, because the watcher reaches each window only when it handles
// the batch:
// - a window is looked at once, for the last of its events in the batch: by then it stands as
//   that event left it, and earlier looks would judge a state that is already gone;
// - a window the person began (or finished) moving or sizing is the person's: not placed for
//   an earlier event of the batch (the person reached it before the watcher did), and its hold,
//   if it is held, ends;
// - a destroyed window is forgotten, and its earlier events are not looked at (its handle may
//   already belong to another window).

#include "rules/outcome.h"

#include <vector>

namespace kf {

enum class WindowEventKind {
    Created,
    Destroyed,
    Shown,
    Hidden,
    Renamed,
    Uncloaked,
    Foreground,
    MoveSizeStarted,
    MoveSizeEnded,
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Created;
    WindowHandle window = 0;
};

enum class EventAction {
    None,    // nothing to do for this event (a later one of the batch stands for it)
    Look,    // look at the window and judge it as a newly reported one
    Persons, // the person moves or sizes it: it is the person's (see above)
    Forget,  // destroyed
};

struct EventStep {
    WindowHandle window = 0;
    EventAction action = EventAction::None;
    // A creation of the window came in the batch (since it was last destroyed): listed for the
    // surveys from now on, and, where the look finds it still hidden, looked at again for a while.
    bool created = false;

    friend bool operator==(const EventStep&, const EventStep&) = default;
};

// One step per event, in the batch's order.
std::vector<EventStep> PlanEvents(const std::vector<WindowEvent>& batch);

} // namespace kf
