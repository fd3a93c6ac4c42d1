#include "watcher_decisions/window_events.h"

#include <unordered_map>

namespace kf {

std::vector<EventStep> PlanEvents(const std::vector<WindowEvent>& batch) {
    std::vector<EventStep> steps(batch.size());
    // Backwards, so that each event knows whether a later one of its window follows.
    std::unordered_map<WindowHandle, bool> later; // window -> some later event of it
    for (std::size_t index = batch.size(); index-- > 0;) {
        const WindowEvent& event = batch[index];
        EventStep& step = steps[index];
        step.window = event.window;
        const bool followed = later.contains(event.window);
        later[event.window] = true;
        switch (event.kind) {
        case WindowEventKind::Destroyed:
            step.action = EventAction::Forget;
            break;
        case WindowEventKind::MoveSizeStarted:
        case WindowEventKind::MoveSizeEnded:
            step.action = EventAction::Persons;
            break;
        default:
            step.action = followed ? EventAction::None : EventAction::Look;
            break;
        }
    }
    // Forwards: which looks follow a creation of their window in the batch.
    std::unordered_map<WindowHandle, bool> created;
    for (std::size_t index = 0; index < batch.size(); ++index) {
        const WindowEvent& event = batch[index];
        if (event.kind == WindowEventKind::Destroyed)
            created.erase(event.window);
        else if (event.kind == WindowEventKind::Created)
            created[event.window] = true;
        steps[index].created =
            steps[index].action == EventAction::Look && created.contains(event.window);
    }
    return steps;
}

} // namespace kf
