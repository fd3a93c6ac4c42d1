#include "watcher_decisions/restore_maximize.h"

#include <algorithm>

namespace kf {

OnRestore DecideOnRestore(const RestoreLook& look, std::uint32_t marked) {
    if (!look.exists || look.owner != marked || look.maximized)
        return OnRestore::Forget;
    // A program that keeps its window in the notification area hides it rather than minimizing
    // it: that one is restored once it is shown again.
    if (look.minimized || !look.visible)
        return OnRestore::Keep;
    return OnRestore::Maximize;
}

void MaximizeOnRestore::Mark(WindowHandle window, std::uint32_t owner) {
    Forget(window);
    marked_.push_back({window, owner});
}

void MaximizeOnRestore::Forget(WindowHandle window) {
    marked_.erase(std::remove_if(marked_.begin(), marked_.end(),
                                 [window](const Marked& mark) { return mark.window == window; }),
                  marked_.end());
}

bool MaximizeOnRestore::Contains(WindowHandle window) const {
    return std::any_of(marked_.begin(), marked_.end(),
                       [window](const Marked& mark) { return mark.window == window; });
}

std::vector<WindowHandle>
MaximizeOnRestore::TakeRestored(const std::function<RestoreLook(WindowHandle)>& look) {
    std::vector<WindowHandle> restored;
    std::vector<Marked> waiting;
    for (const Marked& mark : marked_) {
        switch (DecideOnRestore(look(mark.window), mark.owner)) {
        case OnRestore::Keep:
            waiting.push_back(mark);
            break;
        case OnRestore::Maximize:
            restored.push_back(mark.window);
            break;
        case OnRestore::Forget:
            break;
        }
    }
    marked_ = std::move(waiting);
    return restored;
}

} // namespace kf
