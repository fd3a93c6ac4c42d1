#pragma once
// Layouts: where every visible main window stood, saved under a name and put back on demand.
// A layout is a record of window places (arrangements/record.h) kept as one value per name; its
// windows are matched to the open windows as every record's are (arrangements/window_match.h)
// and placed by the run that places every window, with its judgement, report and undo.

#include "arrangements/record.h"
#include "arrangements/window_match.h"
#include "layouts/layout_name.h"
#include "rules/outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// Beside the rule rows' keys and the remembered places, so that whatever copies the program's
// keys (Software\Quorvell\Kestrafold*) copies the layouts too.
inline constexpr std::u16string_view kLayoutsKey = u"Software\\Quorvell\\Kestrafold Layouts";
constexpr std::size_t kMostLayouts = 100;

// Where the layouts are kept: one text per name.
class LayoutStore {
public:
    virtual ~LayoutStore() = default;
    // The names stored, as they are spelled there. Throws kf::Error when they cannot be read.
    virtual std::vector<std::u16string> Names() = 0;
    // The text under the name as stored; empty when there is none. Throws kf::Error for data it
    // cannot read.
    virtual std::u16string Read(std::u16string_view name) = 0;
    // Throws kf::Error when the store refuses.
    virtual void Write(std::u16string_view name, std::u16string_view text) = 0;
    virtual void Remove(std::u16string_view name) = 0;
    // Whether the store takes `name` for the layout stored as `stored`: a name that differs only
    // in letter case is the same one (SameLayoutName, A to Z). The registry folds the case of
    // every letter (Ä and ä are one value name), and its store says so here, so that a name is
    // found, replaced, deleted and asked about as the registry will treat it.
    virtual bool SameName(std::u16string_view stored, std::u16string_view name) {
        return SameLayoutName(stored, name);
    }
};

// Exit codes of /save, /restore, /layouts and /delete; 0 to 2 as /apply's, 3 as every mode's.
enum LayoutExitCode : int {
    kLayoutDone = 0,         // done; for /restore every open window of the layout is in place
    kLayoutNotAllPlaced = 1, // /restore: a window was not placed (or its monitor is missing)
    kLayoutUnusable = 2,     // no layout of that name, a damaged one, or a store that refused
    kLayoutBadName = 3,      // a name that cannot be a layout's: a command line not understood
};

struct LayoutCommandResult {
    std::vector<std::u16string> lines;
    int exitCode = kLayoutDone;
};

// A window as it stands now, for saving: who it is and its place in the setting's numbers.
struct WindowNow {
    OpenWindow who;
    WindowPlace place;
};

// Saves `windows` (the visible main windows in the order they were met) under `name`, replacing
// a layout of that name; `now` in seconds since 1970 UTC. Nothing is saved with no monitor
// present, beyond kMostLayouts layouts, or under a name LayoutNameProblem refuses.
LayoutCommandResult SaveLayout(LayoutStore& store, std::u16string_view name,
                               const std::vector<WindowNow>& windows, const Arrangement& present,
                               std::int64_t now, bool visibleFrame);

// One line per layout: name, windows, the monitors it was saved on, when.
LayoutCommandResult ListLayouts(LayoutStore& store, const Arrangement& present);

LayoutCommandResult DeleteLayout(LayoutStore& store, std::u16string_view name);

// The layout of that name read from the store, or why it cannot be restored.
struct LoadedLayout {
    std::u16string name; // as stored
    std::optional<PlacesRecord> record;
    LayoutCommandResult failure; // when there is no record
};
LoadedLayout LoadLayout(LayoutStore& store, std::u16string_view name);

// What becomes of one window of a layout.
enum class RestoreStepKind {
    Place,          // open: placed at `ask`, by the run
    NotOpen,        // no open window is this one
    MonitorMissing, // its monitor is not present: left where it is
    CannotMove,     // its monitor moved so far that its place has no numbers: left where it is
};

struct RestoreStep {
    std::size_t stood = 0;           // index in the record's windows
    std::optional<std::size_t> open; // index in the open windows
    RestoreStepKind kind = RestoreStepKind::NotOpen;
    PlacementAsk ask;       // for Place: in the record's numbers
    bool minimized = false; // for Place: it was minimized (`ask` is where it restores)
};

// One step per window of the layout, in its order.
std::vector<RestoreStep> PlanRestore(const PlacesRecord& layout,
                                     const std::vector<OpenWindow>& open,
                                     const Arrangement& present);

// The report of a restore: a line per window of the layout (`reports` holds the run's report of
// each Place step, in order) and a summary; the exit code as LayoutExitCode says.
LayoutCommandResult RestoreReport(std::u16string_view name, const PlacesRecord& layout,
                                  const std::vector<RestoreStep>& steps,
                                  const std::vector<WindowReport>& reports, bool whatIf);

// "2027-01-04 10:12 UTC" for seconds since 1970 UTC; "at an unknown time" for 0.
std::u16string SavedAtText(std::int64_t seconds);

} // namespace kf
