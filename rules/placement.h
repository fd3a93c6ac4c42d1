#pragma once
// One rule applied to the listed window titles. The window manager is reached through WindowOps
// so that the order of calls can be checked without Windows.

#include "rules/outcome.h"
#include "rules/row_target.h"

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

protected:
    WindowOps& inner_;
};

// The five texts of a rule row, exactly as typed.
struct RuleTexts {
    std::u16string title;
    std::u16string first;  // X
    std::u16string second; // Y
    std::u16string third;  // width
    std::u16string fourth; // height

    bool AnyEmpty() const {
        return title.empty() || first.empty() || second.empty() || third.empty() || fourth.empty();
    }
};

// The four numbers of a rule, converted fourth, third, second, first, so that a row with several
// bad numbers names its fourth box. Throws kf::Error "'<text>' is not a valid integer value".
PlacementAsk ReadPlacementAsk(const RuleTexts& rule, bool maximize);

// The same without throwing: no value when a number is not an integer.
std::optional<PlacementAsk> TryReadPlacementAsk(const RuleTexts& rule, bool maximize);

// A run that nobody watches (/apply, the watcher) passes the monitors present now: a window that
// could not be reached at its asked place (IsReachable, with its invisible borders) is left
// where it is, untouched, and reported PlacementOutcome::NoMonitor; a window that already stands
// where and as the rule wants it is not touched either (the person may be working in it) and is
// reported PlacementOutcome::AlreadyInPlace. The button passes none and places as asked.
using PresentMonitors = const std::vector<MonitorArea>*;

// Applies one rule to every listed title that contains the rule's title text (A-Z folded), and
// where the text names a program (see ParseRowText), to every listed title that a window of
// that program bears (containing the rest of the text, if there is any rest).
// For each such title: look the folded title up (FindRowWindows: by title, or by title and
// program); skip when any text is empty or there is no window; then ApplyRuleToWindow to each
// window found. A title that only a window of the program would match, and that no such window
// bears, is no match at all. A bad number throws kf::Error and ends everything. With a record,
// every window acted on is reported under record->row, also a listed window that is gone, and
// each placed window's outcome is judged once it has settled.
void RunRule(const RuleTexts& rule, bool maximize, const std::vector<std::u16string>& lines,
             WindowOps& ops, RunRecord* record = nullptr, PresentMonitors keepOn = nullptr);

// One window: show normal; convert fourth, third, second, first; place; maximize if asked; bring
// to the foreground. With a record, the outcome is judged and reported (naming `program`, the
// program a row that names one found the window by). With `keepOn`, the numbers are read first,
// and a place on none of those monitors, or a window already in place (see JudgeWhatIf), leaves
// the window alone.
void ApplyRuleToWindow(const RuleTexts& rule, bool maximize, WindowHandle window,
                       std::u16string_view title, WindowOps& ops, RunRecord* record = nullptr,
                       PresentMonitors keepOn = nullptr, std::u16string_view program = {});

// Whether an unattended run leaves the window where it is rather than place it at `ask`;
// `margins` are the window's invisible borders before the move.
bool LeavesOffMonitorPlace(const PlacementAsk& ask, PresentMonitors keepOn,
                           const std::optional<FrameMargins>& margins = std::nullopt);

} // namespace kf
