#pragma once
// The lost windows brought back (`/rescue`, and the watcher's "Bring lost windows back"): every
// window given is looked at as it stands now, and each one that is lost (see RescuePlace) is
// placed into the work area of the nearest monitor through the run over given windows
// (PlaceWindows in rules/window_run.h, as a run nobody watches): a window whose program runs with
// higher rights gets no call, its outcome is judged as every run's is, and the report says which
// and where. Windows that can be reached are left untouched, and are not named. With `whatIf`
// the run changes nothing (the caller gives calls that change nothing, as WhatIfWindowOps): the
// report says what would be done.

#include "rescue/lost_windows.h"
#include "rules/outcome.h"
#include "rules/placement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kf {

// A visible main window that the rescue looks at.
struct RescueCandidate {
    WindowHandle window = 0;
    std::u16string title;
    // The place it restores to, in the run's numbers, read apart from its rectangle (which says
    // nothing of it while the window is minimized or maximized); none where it cannot be read.
    std::optional<WindowRect> restored{};
    bool restoresMaximized = false; // a minimized window that opens maximized
};

struct RescueResult {
    // Each lost window, with where it stood before (`from`, same index).
    std::vector<WindowReport> reports;
    std::vector<WindowRect> from;
    // One line per lost window, the summary last.
    std::vector<std::u16string> lines;

    // As `/apply`'s: 0 every lost window brought back (or none lost), 1 some window not.
    int ExitCode() const;
};

// Whether the rescue counts the window as brought back: placed where it can be reached.
bool BroughtBack(PlacementOutcome outcome);

// Looks at each of `windows` through `ops` (Look, and Margins for a window that is neither
// maximized nor minimized), and brings back the lost ones through PlaceWindows over the same
// `ops`, in the order given. A minimized window is judged by the
// place it restores to and keeps minimized where the ops keep it so; a maximized one is judged
// by where it is maximized, and is maximized again on the nearest monitor, with the place it
// restores to brought into that monitor's work area. With `recheckWait` (and not `whatIf`), the
// windows brought back are looked at once more after it, and those their program moved away
// again are placed once more (RecheckPlaced). A window that did not take its place but stands
// where it can be reached (its program keeps it larger than the work area, say) is brought back
// to where it stands, which its report names.
RescueResult BringBackLostWindows(const std::vector<RescueCandidate>& windows, WindowOps& ops,
                                  const std::vector<MonitorArea>& monitors, bool whatIf,
                                  const std::function<void()>& recheckWait = {});

// `"Notes" at 5000, 5000, 640 x 480: brought back to 1280, 560, 640 x 480.`, `... not brought
// back: refused: it runs as administrator.`, `... would be brought back to ...`, `... would not
// be brought back: not responding.`; a maximized one `... brought back to ... and maximized.`;
// as a run's lines, `(moved back by the program once)` after a window placed again, and where a
// window that did not take its place stands (`(it is at 5000, 0, 640 x 480)`).
std::u16string RescueLine(const WindowReport& report, const WindowRect& from);

// `Brought back 2 windows.`, `Brought back 1 of 2 windows; not brought back: "A" (gone).`,
// `Would bring back 2 windows.`, `No window is lost: every visible main window can be reached on
// a monitor.`; at most three windows named, then "and N more".
std::u16string RescueSummary(const std::vector<WindowReport>& reports, bool whatIf);

} // namespace kf
