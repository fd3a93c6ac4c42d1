#pragma once
// What became of a window that a rule acted on: judged from what was asked and from how the
// window stood once it had settled.

#include "core/desktop.h"
#include "rules/reach.h"
#include "rules/refusal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

using WindowHandle = std::uintptr_t; // 0 means no window

// What a rule asks of a window: its place and outer size, and whether it is then maximized.
struct PlacementAsk {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximize = false;

    friend bool operator==(const PlacementAsk&, const PlacementAsk&) = default;
};

// How a window stood after the run's last call for it had been taken in (or not).
struct SettledWindow {
    bool exists = true;    // false: closed while the run acted on it
    bool responded = true; // false: it did not answer within the run's wait (hung)
    bool refused = false;  // the system denied a call on it (no right to change it)
    WindowRect rect;       // its outer rectangle afterwards
    bool maximized = false;
    bool minimized = false;
    bool visible = true;
    // Its invisible borders, as read before it was moved; none where the system gives none.
    std::optional<FrameMargins> margins{};
    // How many pixels each edge may be off the asked place: a window whose DPI awareness differs
    // from this program's is scaled by the system, which rounds (see DpiRoundingSlack).
    std::int32_t slack = 0;
    RefusalReason refusedFor = RefusalReason::HigherRights; // with `refused`: why
    // A maximize rule's window kept minimized by a run that ends before anyone restores it: it
    // got the rule's place to restore to, and opens there unmaximized. Judged by that place.
    bool opensUnmaximized = false;
};

enum class PlacementOutcome {
    Placed,        // where it was asked to be (or maximized, when that was asked)
    OffScreen,     // placed, but outside every monitor (counts as placed)
    NotTaken,      // it settled elsewhere: it refused or limited the move
    NotResponding, // hung: it did not settle within the wait
    Gone,          // closed between the listing and the run
    Refused,       // the system denied the call: its program runs with higher rights
    NoMonitor,     // left where it was (or would be): the asked place meets no monitor present
    // Left untouched by a run nobody watches, or so judged by a run that changes nothing:
    AlreadyInPlace, // it stands where the rule puts it (counts as placed)
    // Not acted on for this row by a run that decides once per window: a later row that
    // matches the window decides for it (WindowReport::overriddenBy).
    Overridden,
};

bool CountsAsPlaced(PlacementOutcome outcome);

// Whether `rect` overlaps at least one of `monitors` (the monitors' full rectangles).
bool MeetsAnyMonitor(const WindowRect& rect, const std::vector<WindowRect>& monitors);

// The rectangle a rule asks for (x, y, x + width, y + height, kept within 32 bits).
WindowRect AskedRect(const PlacementAsk& ask);

// Whether the asked rectangle overlaps at least one monitor: a place on no monitor present would
// put the window out of reach.
bool AskMeetsAnyMonitor(const PlacementAsk& ask, const std::vector<WindowRect>& monitors);

// The words for an outcome in reports: "placed", "off screen", "did not take its place",
// "not responding", "gone", "refused: it runs with higher rights" (a report gives the reason:
// ReportOutcomeText), "its place is on no monitor now", "already in place", "overridden by a
// later row".
std::u16string OutcomeText(PlacementOutcome outcome);

// `monitors` are the monitors' full rectangles. A window that moved to where it was asked (within
// its rounding slack), or is maximized when that was asked (on the monitor the asked place is
// mostly on, where it is on one), is placed; one whose rectangle meets no monitor while the
// asked rectangle meets none either went where it was sent (the system may have cut the numbers
// down). A placed window is off screen when, with `areas` given, it cannot be reached there
// (IsReachable, with its margins), or else when it meets no monitor.
PlacementOutcome JudgePlacement(const PlacementAsk& ask, const SettledWindow& settled,
                                const std::vector<WindowRect>& monitors,
                                const std::vector<MonitorArea>& areas = {});

// Whether `rect` stands at `asked`, each edge at most `slack` pixels off.
bool NearlyAt(const WindowRect& rect, const WindowRect& asked, std::int32_t slack);

// What a run would make of a window that stands as `now` describes, without touching it: gone,
// refused, not responding, a place on no monitor, already in place, or else Placed (it would be
// placed). With `areas` given, a place on no monitor is one where the window could not be
// reached (IsReachable, with its margins now); else one whose rectangle meets no monitor.
// A maximize is in place when the window is maximized on the monitor the asked place is mostly
// on (more than half of its rectangle on that monitor). With no monitors known the place is not
// judged against them.
PlacementOutcome JudgeWhatIf(const PlacementAsk& ask, const SettledWindow& now,
                             const std::vector<WindowRect>& monitors,
                             const std::vector<MonitorArea>& areas = {});

// Which numbers a row was run with, where the report should say so: those remembered for the
// display arrangement present, or the row's own.
enum class NumbersFrom { Unsaid, RuleOwn, Remembered };

// One window a rule acted on, or tried to.
struct WindowReport {
    int row = 0; // 1 to 8
    std::u16string title;
    WindowHandle window = 0;         // 0 when it was gone before it was found
    std::optional<PlacementAsk> ask; // none when the numbers were never read
    PlacementOutcome outcome = PlacementOutcome::Placed;
    std::optional<WindowRect> settledRect; // where it ended, when it still exists
    bool whatIf = false;    // from a run that changed nothing: the outcome is what it would be
    bool movedBack = false; // the program moved it back once, and it was placed again
    NumbersFrom numbers = NumbersFrom::Unsaid;
    // The program of the window, where a row that names it found the window; else empty.
    std::u16string program = {};
    // With PlacementOutcome::Overridden: the row that decides for the window.
    int overriddenBy = 0;
    RefusalReason refusedFor = RefusalReason::HigherRights; // why, when refused
    bool opensUnmaximized = false;                          // see SettledWindow::opensUnmaximized
};

// What a report adds for a window that opensUnmaximized.
inline constexpr std::u16string_view kOpensUnmaximizedNote =
    u" (it stays minimized and opens there, not maximized)";

// OutcomeText, a refusal with its reason.
std::u16string ReportOutcomeText(const WindowReport& report);

// What one run did, row by row. The run fills it when it is given one.
struct RunRecord {
    std::vector<WindowRect> monitors;
    std::vector<MonitorArea> areas; // the same monitors with their work areas, when known
    int row = 0;                    // the row being applied, from 1
    std::vector<WindowReport> reports;
    // The run changes nothing: windows are judged by what it would do (JudgeWhatIf), and the
    // window-manager calls only answer how each window stands now.
    bool whatIf = false;
};

} // namespace kf
