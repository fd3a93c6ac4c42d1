#pragma once
// Windows that the watcher was to maximize but found minimized. Windows documents a window made
// to open maximized (WPF_RESTORETOMAXIMIZED) only together with a show command that activates
// it, and a minimized window is to stay minimized and take no focus: so such a window is given
// the rule's place to restore to, and marked here. Once someone restores it (the person, or its
// program), the watcher maximizes it there, quietly and once.

#include "rules/outcome.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kf {

// How a marked window stands when it is looked at.
struct RestoreLook {
    bool exists = false;
    // Who has the handle now (its process): a window closed while minimized, unseen, and a new
    // window given the same handle is not the window marked.
    std::uint32_t owner = 0;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
};

enum class OnRestore {
    Keep,     // still minimized (or hidden): it has not been restored yet
    Forget,   // closed, or maximized already: nothing left to do
    Maximize, // restored: maximized now, then forgotten
};

// `marked`: who had the handle when it was marked (RestoreLook::owner).
OnRestore DecideOnRestore(const RestoreLook& look, std::uint32_t marked);

class MaximizeOnRestore {
public:
    // `owner` as RestoreLook::owner, read as it is marked.
    void Mark(WindowHandle window, std::uint32_t owner);
    void Forget(WindowHandle window);
    void Clear() { marked_.clear(); }
    bool Contains(WindowHandle window) const;
    bool Empty() const { return marked_.empty(); }
    // Looks at every marked window: returns those to maximize now, in the order they were
    // marked; those and the ones with nothing left to do are no longer marked.
    std::vector<WindowHandle> TakeRestored(const std::function<RestoreLook(WindowHandle)>& look);

private:
    struct Marked {
        WindowHandle window = 0;
        std::uint32_t owner = 0;
    };
    std::vector<Marked> marked_; // a handful at most: a vector is the cheapest
};

} // namespace kf
