/*
 * Decides which open window a recorded window is and where its place lies among the monitors now
 * present; it works on tables and moves nothing itself. StoodFrom makes the entry for a window and
 * ties its place to a monitor by index. Later MatchWindows pairs entries with open windows in
 * three passes, from the surest sign to the loosest, and LocatePlace finds the present counterpart
 * of the recorded monitor and shifts the place by as much as that monitor's corner has moved.
 */
#include "arrangements/window_match.h"

#include "core/text.h"

#include <cstdint>
#include <limits>

namespace kf {
namespace {

// An empty recorded program matches nothing; otherwise two windows whose programs could not be
// read would count as the same program.
bool SameProgram(const StoodWindow& stood, const OpenWindow& open) {
    return !stood.program.empty() && FoldAsciiCase(stood.program) == FoldAsciiCase(open.program);
}

// Handle 0 means no window is known. An equal handle is not enough, since Windows can reuse one
// after its window is gone, so the whole identities are compared as well.
bool IsStillOpen(const StoodWindow& stood, const OpenWindow& open) {
    return stood.identity.window != 0 && stood.identity.window == open.identity.window &&
           IsSameWindow(stood.identity, open.identity);
}

bool SameProgramAndTitle(const StoodWindow& stood, const OpenWindow& open) {
    return SameProgram(stood, open) && stood.title == open.title;
}

bool SameProgramAndClass(const StoodWindow& stood, const OpenWindow& open) {
    return SameProgram(stood, open) && !stood.identity.className.empty() &&
           FoldAsciiCase(stood.identity.className) == FoldAsciiCase(open.identity.className);
}

// Widened before subtracting: edges at -2000000000 and 2000000000 lie 4000000000 apart, more than
// 32 bits hold.
std::int64_t Width(const WindowRect& rect) {
    return std::int64_t{rect.right} - rect.left;
}

std::int64_t Height(const WindowRect& rect) {
    return std::int64_t{rect.bottom} - rect.top;
}

// Among monitors of the same identity the first of the same size wins, else the first met. With
// 1920x1080 at index 0 and 2560x1440 at index 1, a recorded 2560x1440 gives 1 and a recorded
// 1280x1024 gives 0.
std::optional<std::size_t> PresentMonitor(const DisplayMonitor& then, const Arrangement& present) {
    std::optional<std::size_t> sameIdentity;
    for (std::size_t index = 0; index < present.monitors.size(); ++index) {
        const DisplayMonitor& now = present.monitors[index];
        if (now.identity != then.identity)
            continue;
        // Without an identity only the very same rectangle, position included, counts; there is no
        // fallback to another monitor.
        if (then.identity.empty()) {
            if (now.rect == then.rect)
                return index;
            continue;
        }
        if (Width(now.rect) == Width(then.rect) && Height(now.rect) == Height(then.rect))
            return index;
        if (!sameIdentity)
            sameIdentity = index;
    }
    return sameIdentity;
}

bool FitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// The row stays 0, so MatchWindows will consider the entry.
StoodWindow StoodFrom(const OpenWindow& who, const WindowPlace& place, const Arrangement& present) {
    StoodWindow stood;
    stood.title = who.title;
    stood.program = who.program;
    stood.identity = who.identity;
    stood.place = place;
    stood.monitor =
        MonitorOf(present, AskedRect({place.x, place.y, place.width, place.height, false}));
    return stood;
}

std::vector<WindowMatch> MatchWindows(const std::vector<StoodWindow>& stood,
                                      const std::vector<OpenWindow>& open) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> openFor(stood.size(), kNone);
    std::vector<MatchedBy> by(stood.size(), MatchedBy::SameWindow);
    std::vector<bool> taken(open.size(), false);
    // One pass over the recorded windows still unpaired, each taking the first free open window
    // that fits. `openFor` and `taken` carry over between passes, so a later pass cannot undo or
    // double an earlier pair.
    const auto step = [&](MatchedBy kind, bool (*matches)(const StoodWindow&, const OpenWindow&)) {
        for (std::size_t s = 0; s < stood.size(); ++s) {
            if (stood[s].row != 0 || openFor[s] != kNone)
                continue;
            for (std::size_t o = 0; o < open.size(); ++o) {
                if (!taken[o] && matches(stood[s], open[o])) {
                    openFor[s] = o;
                    by[s] = kind;
                    taken[o] = true;
                    break;
                }
            }
        }
    };
    // Each pass covers all recorded windows before a looser one starts. If two entries share
    // program and title and only the second one's window is still open, this pass gives it to the
    // second; matching by title first would give it to the first.
    step(MatchedBy::SameWindow, IsStillOpen);
    step(MatchedBy::ProgramAndTitle, SameProgramAndTitle);
    step(MatchedBy::ProgramAndClass, SameProgramAndClass);
    std::vector<WindowMatch> matches;
    for (std::size_t s = 0; s < stood.size(); ++s)
        if (openFor[s] != kNone)
            matches.push_back({s, openFor[s], by[s]});
    return matches;
}

PresentPlace LocatePlace(const StoodWindow& stood, const Arrangement& recorded,
                         const Arrangement& present) {
    PresentPlace result;
    if (!stood.monitor) {
        result.place = stood.place;
        return result;
    }
    // An index beyond the recorded monitors counts as a missing monitor rather than being read
    // past the end.
    if (*stood.monitor >= recorded.monitors.size()) {
        result.monitorMissing = true;
        return result;
    }
    const DisplayMonitor& then = recorded.monitors[*stood.monitor];
    result.monitor = PresentMonitor(then, present);
    if (!result.monitor) {
        result.monitorMissing = true;
        return result;
    }
    const WindowRect& now = present.monitors[*result.monitor].rect;
    // The distance from the monitor's left edge is kept: x 2000 on a monitor that moved from 1920
    // to 2560 becomes 2640. The sum is done in 64 bits, so it cannot overflow before the range
    // test.
    const std::int64_t x = std::int64_t{stood.place.x} + now.left - then.rect.left;
    const std::int64_t y = std::int64_t{stood.place.y} + now.top - then.rect.top;
    // Here the monitor is set and not reported missing, yet there is no place: that is how a
    // caller tells a place that cannot be moved from an absent monitor.
    if (!FitsInt32(x) || !FitsInt32(y))
        return result;
    // Size and state are carried over unchanged, even when the present monitor has another size.
    WindowPlace place = stood.place;
    place.x = static_cast<std::int32_t>(x);
    place.y = static_cast<std::int32_t>(y);
    result.place = place;
    return result;
}

} // namespace kf
