#pragma once
// Windows that the watcher was to maximize but found minimized. Windows documents a window made
// to open maximized (WPF_RESTORETOMAXIMIZED) only together with a show command that activates
// it, and a minimized window is to stay minimized and take no focus: so such a window is given
// the rule's place to restore to, and marked here. Once someone restores it (the person, or its
// program), the watcher maximizes it there, quietly and once.

#include "rules/outcome.h"

#include <functional>
#include <vector>

namespace kf {

// How a marked window stands when it is looked at.
struct RestoreLook {
    bool exists = false;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
};

enum class OnRestore {
    Keep,     // still minimized (or hidden): it has not been restored yet
    Forget,   // closed, or maximized already: nothing left to do
    Maximize, // restored: maximized now, then forgotten
};

OnRestore DecideOnRestore(const RestoreLook& look);

class MaximizeOnRestore {
public:
    void Mark(WindowHandle window);
    void Forget(WindowHandle window);
    void Clear() { marked_.clear(); }
    bool Contains(WindowHandle window) const;
    bool Empty() const { return marked_.empty(); }
    // Looks at every marked window: returns those to maximize now, in the order they were
    // marked; those and the ones with nothing left to do are no longer marked.
    std::vector<WindowHandle> TakeRestored(const std::function<RestoreLook(WindowHandle)>& look);

private:
    std::vector<WindowHandle> marked_; // a handful at most: a vector is the cheapest
};

} // namespace kf
