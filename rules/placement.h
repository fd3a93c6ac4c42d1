#pragma once
// One rule applied to the listed window titles. The window manager is reached through WindowOps
// so that the order of calls can be checked without Windows.

#include "rules/outcome.h"
#include "rules/row_target.h"
#include "rules/rule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

constexpr int kShowNormal = 1;    // SW_SHOWNORMAL
constexpr int kShowMaximized = 3; // SW_SHOWMAXIMIZED

// How a run finds the windows of the listed titles.
class WindowFinder {
public:
    virtual ~WindowFinder() = default;
    // A top-level window whose whole title equals `title` regardless of case, or 0.
    virtual WindowHandle FindByTitle(std::u16string_view title) = 0;
    // Every window a run acts on for a listed title: the one FindByTitle finds (none when it
    // finds none), unless a run over particular windows finds them all.
    virtual std::vector<WindowHandle> FindAllByTitle(std::u16string_view title) {
        const WindowHandle window = FindByTitle(title);
        return window ? std::vector<WindowHandle>{window} : std::vector<WindowHandle>{};
    }
    // A main window whose whole title equals `title` regardless of case and whose program is the
    // row's program, or 0. Unless a window manager knows better: the window FindByTitle finds,
    // when it is that program's.
    virtual WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) {
        const WindowHandle window = FindByTitle(title);
        return window != 0 && IsRowProgram(target, ProgramOf(window)) ? window : 0;
    }
    // The file name of the window's program, empty where it cannot be read.
    virtual std::u16string ProgramOf(WindowHandle) { return {}; }
};

// How a listed title stands to a row: it contains the row's text, or only a window of the
// row's program would make it the row's (its title containing the rest of the text), or no.
enum class ListedMatch { None, ByTitle, IfProgram };
ListedMatch MatchListedTitle(const RowTarget& target, std::u16string_view foldedTitle);

// The windows a row meets under a listed title (folded) that MatchListedTitle did not rule out:
// by title (FindAllByTitle), or by title and the row's program. None when there is none.
std::vector<WindowHandle> FindRowWindows(WindowFinder& windows, const RowTarget& target,
                                         std::u16string_view foldedTitle, ListedMatch match);

class WindowOps : public WindowFinder {
public:
    virtual void Show(WindowHandle window, int showCommand) = 0;
    // Top of the z-order, moved to (x, y) with outer size width x height.
    virtual void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) = 0;
    virtual void BringToForeground(WindowHandle window) = 0;
    // How the window stands once the calls made on it have been taken in, or the wait for that
    // has run out. Asked only when the run is recorded, after the window's last call. In a run
    // that changes nothing (RunRecord::whatIf) the calls did nothing, so this is how it stands
    // now.
    virtual SettledWindow Settle(WindowHandle window) = 0;
    // How the window stands now, without waiting for anything: before a run that nobody watches
    // touches it, and for a second look after the run.
    virtual SettledWindow Look(WindowHandle window) { return Settle(window); }
    // The window's invisible borders as they are now, before any call changes it; none where
    // the system gives none.
    virtual std::optional<FrameMargins> Margins(WindowHandle) { return std::nullopt; }
    // Whether the system will deny this program's calls on the window (its program runs with
    // higher rights), asked before the first call a run makes on it.
    virtual bool Refuses(WindowHandle) { return false; }
};

// Passes every call on to `inner`: the base of the window managers that change a few of a run's
// calls (keep a record, keep a window minimized, work in other numbers) and leave the rest as
// they are, so that a call added to WindowOps reaches every layer without each repeating it.
class ForwardingWindowOps : public WindowOps {
public:
    explicit ForwardingWindowOps(WindowOps& inner) : inner_(inner) {}

    WindowHandle FindByTitle(std::u16string_view title) override {
        return inner_.FindByTitle(title);
    }
    std::vector<WindowHandle> FindAllByTitle(std::u16string_view title) override {
        return inner_.FindAllByTitle(title);
    }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        return inner_.FindByTitleOfProgram(title, target);
    }
    std::u16string ProgramOf(WindowHandle window) override { return inner_.ProgramOf(window); }
    void Show(WindowHandle window, int showCommand) override { inner_.Show(window, showCommand); }
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override {
        inner_.Place(window, x, y, width, height);
    }
    void BringToForeground(WindowHandle window) override { inner_.BringToForeground(window); }
    SettledWindow Settle(WindowHandle window) override { return inner_.Settle(window); }
    SettledWindow Look(WindowHandle window) override { return inner_.Look(window); }
    std::optional<FrameMargins> Margins(WindowHandle window) override {
        return inner_.Margins(window);
    }
    bool Refuses(WindowHandle window) override { return inner_.Refuses(window); }

protected:
    WindowOps& inner_;
};

// A run that nobody watches (/apply, the watcher) passes the monitors present now (see
// Watching in rules/window_run.h); the button passes none and places as asked.
using PresentMonitors = const std::vector<MonitorArea>*;

// The windows the rules meet among the listed titles, rule after rule in the order given, and
// within a rule title after title: every listed title that contains the rule's title text (A-Z
// folded), and where the text names a program (see ParseRowText), every listed title that a
// window of that program bears (containing the rest of the text, if there is any rest). Looked
// up with FindRowWindows; a title that only a window of the program would match and that no such
// window bears is no match at all; a title matched by its text whose window is gone is a match
// with window 0. Rules that do not run (Rule::Runs) meet nothing. Where a rule names a program,
// a window found by it carries its program's name.
std::vector<RuleMatch> FindRuleMatches(const std::vector<Rule>& rules,
                                       const std::vector<std::u16string>& lines,
                                       WindowFinder& windows);

// The button's run of one rule, in its order of calls: for every match (FindRuleMatches) show
// normal, convert fourth, third, second, first, place, maximize if asked, bring to the
// foreground (PlaceWindow, watched). A bad number throws kf::Error after the first window is
// restored and ends everything. With a record, every window acted on is reported under
// record->row, also a listed window that is gone, and each placed window's outcome is judged
// once it has settled.
void RunRule(const Rule& rule, const std::vector<std::u16string>& lines, WindowOps& ops,
             RunRecord* record = nullptr);
// The same from the row's texts as typed.
void RunRule(const RuleTexts& texts, bool maximize, const std::vector<std::u16string>& lines,
             WindowOps& ops, RunRecord* record = nullptr);

// Whether an unattended run leaves the window where it is rather than place it at `ask`;
// `margins` are the window's invisible borders before the move.
bool LeavesOffMonitorPlace(const PlacementAsk& ask, PresentMonitors keepOn,
                           const std::optional<FrameMargins>& margins = std::nullopt);

} // namespace kf
