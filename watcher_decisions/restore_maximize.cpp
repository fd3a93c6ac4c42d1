#include "watcher_decisions/restore_maximize.h"

#include <algorithm>

namespace kf {

OnRestore DecideOnRestore(const RestoreLook& look) {
    if (!look.exists || look.maximized)
        return OnRestore::Forget;
    // A program that keeps its window in the notification area hides it rather than minimizing
    // it: that one is restored once it is shown again.
    if (look.minimized || !look.visible)
        return OnRestore::Keep;
    return OnRestore::Maximize;
}

void MaximizeOnRestore::Mark(WindowHandle window) {
    if (!Contains(window))
        marked_.push_back(window);
}

void MaximizeOnRestore::Forget(WindowHandle window) {
    marked_.erase(std::remove(marked_.begin(), marked_.end(), window), marked_.end());
}

bool MaximizeOnRestore::Contains(WindowHandle window) const {
    return std::find(marked_.begin(), marked_.end(), window) != marked_.end();
}

std::vector<WindowHandle>
MaximizeOnRestore::TakeRestored(const std::function<RestoreLook(WindowHandle)>& look) {
    std::vector<WindowHandle> restored;
    std::vector<WindowHandle> waiting;
    for (const WindowHandle window : marked_) {
        switch (DecideOnRestore(look(window))) {
        case OnRestore::Keep:
            waiting.push_back(window);
            break;
        case OnRestore::Maximize:
            restored.push_back(window);
            break;
        case OnRestore::Forget:
            break;
        }
    }
    marked_ = std::move(waiting);
    return restored;
}

} // namespace kf
