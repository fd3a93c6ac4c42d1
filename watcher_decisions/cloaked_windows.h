#pragma once
// Windows their program keeps cloaked (an app's frame before it opens, a window on another
// virtual desktop): each is to be placed once it is shown, but a survey must not ask after it
// every time (every ask is a call to the desktop window manager, and a window may stay cloaked
// for the whole session). It is looked at again when reported uncloaked, and otherwise at a
// slower pace of its own: every second where the window events are not relied on, and at the
// safety net's pace where they are.

#include "rules/placement.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kf {

class CloakedWindows {
public:
    static constexpr std::int64_t kLookAgainMs = 1000;
    static constexpr std::int64_t kLookAgainTrustedMs = 5000;

    // The window was found cloaked at `nowMs`.
    void Add(WindowHandle window, std::int64_t nowMs, bool eventsTrusted);
    bool Contains(WindowHandle window) const { return waiting_.count(window) != 0; }
    // Gone, reported uncloaked, or looked at again: no longer waited for.
    void Forget(WindowHandle window) { waiting_.erase(window); }
    // Those whose time to be looked at again has come, forgotten here.
    std::vector<WindowHandle> TakeDue(std::int64_t nowMs);
    // When the next one is due; INT64_MAX when none waits.
    std::int64_t NextMs() const;
    bool Empty() const { return waiting_.empty(); }

private:
    std::unordered_map<WindowHandle, std::int64_t> waiting_; // window -> when to look again
};

} // namespace kf
