#include "watcher_win32/acting/visible_run.h"

#include "core/text.h"
#include "platform/system/file_names.h"
#include "platform/system/locale.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "rules/recheck.h"
#include "rules/row_target.h"
#include "survey/title_list.h"
#include "watcher_decisions/window_kind.h"
#include "watcher_win32/acting/quiet_calls.h"

#include <unordered_map>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// The windows of the run: the visible ones of the survey that are not ignored and that a rule
// may act on. A window that no row matches (by its title or its program) is listed as it is (no
// rule acts on it); one that a row matches is judged by its kind first, and listed only as a
// main window.
class VisibleMainWindows final : public ForwardingWindowOps {
public:
    VisibleMainWindows(WindowOps& inner, const std::vector<SurveyedWindow>& survey,
                       const std::vector<RowTarget>& targets)
        : ForwardingWindowOps(inner) {
        for (const SurveyedWindow& window : survey) {
            if (!window.visible || window.ignored)
                continue;
            std::u16string folded = FoldAsciiCase(window.title);
            if (!MatchesAnyRule(window.title, window.program, targets, SameFileName)) {
                titles_.push_back(window.title);
                continue;
            }
            switch (TreatmentFor(ReadWindowFacts(AsHwnd(window.handle)))) {
            case WindowTreatment::Place:
            case WindowTreatment::SetRestoredPlace:
                titles_.push_back(window.title);
                byTitle_[std::move(folded)].push_back(window.handle);
                programs_[window.handle] = window.program;
                break;
            case WindowTreatment::WaitUntilShown:
                notShownYet_.push_back(window.handle);
                break;
            case WindowTreatment::Leave:
                break;
            }
        }
    }

    const std::vector<std::u16string>& Titles() const { return titles_; }
    const std::vector<WindowHandle>& NotShownYet() const { return notShownYet_; }

    WindowHandle FindByTitle(std::u16string_view title) override {
        const std::vector<WindowHandle> all = FindAllByTitle(title);
        return all.empty() ? 0 : all.front();
    }
    std::vector<WindowHandle> FindAllByTitle(std::u16string_view title) override {
        const auto found = byTitle_.find(FoldAsciiCase(title));
        return found == byTitle_.end() ? std::vector<WindowHandle>{} : found->second;
    }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        for (const WindowHandle window : FindAllByTitle(title))
            if (IsRowProgram(target, ProgramOf(window), SameFileName))
                return window;
        return 0;
    }
    // As the survey read it: only where some row names a program.
    std::u16string ProgramOf(WindowHandle window) override {
        const auto found = programs_.find(window);
        return found == programs_.end() ? std::u16string() : found->second;
    }

private:
    std::vector<std::u16string> titles_;
    std::unordered_map<std::u16string, std::vector<WindowHandle>> byTitle_; // A-Z folded
    std::unordered_map<WindowHandle, std::u16string> programs_;
    std::vector<WindowHandle> notShownYet_;
};

} // namespace

std::vector<RowTarget> RowTargetsOf(const std::vector<Rule>& rules) {
    std::vector<RowTarget> targets;
    for (const Rule& rule : rules)
        if (rule.Runs())
            targets.push_back(rule.target);
    return targets;
}

VisibleRun RunOverVisibleMainWindows(const std::vector<Rule>& rules,
                                     const std::vector<SurveyedWindow>& survey, WindowOps& ops,
                                     std::vector<MonitorArea> monitors, bool visibleFrame,
                                     RunKind kind, const std::function<void()>& recheckWait) {
    VisibleMainWindows windows(ops, survey, RowTargetsOf(rules));
    Win32FrameReader frames;
    VisibleFrameOps inFrameNumbers(windows, frames, visibleFrame);
    // The window list as the run's rows meet it: sorted and without repeats, as every run's is;
    // no title is read anew, least of all from this program's own windows.
    SortedTitleList titles(CompareTitles);
    for (const std::u16string& title : windows.Titles())
        titles.Add(title);
    VisibleRun run;
    run.result =
        RunRules(rules, titles.Lines(), inFrameNumbers, std::move(monitors), kind, recheckWait);
    run.notShownYet = windows.NotShownYet();
    return run;
}

std::vector<WindowReport>
PlaceGivenWindowsQuietly(const std::vector<PlacementRequest>& requests, UndoRecorder& undo,
                         std::vector<MonitorArea> monitors, bool visibleFrame,
                         const std::function<void()>& recheckWait,
                         const std::function<BetweenWindows()>& between, MaximizeOnRestore* marks) {
    QuietRecordedOps calls(undo, marks);
    calls.quiet.UseMonitors(monitors);
    // Only where the run can be got into: a run nobody gets into pays for no layer more.
    BreakableRunOps breakable(calls.Calls(), between);
    WindowOps& below = between ? static_cast<WindowOps&>(breakable) : calls.Calls();
    Win32FrameReader frames;
    VisibleFrameOps ops(below, frames, visibleFrame);
    RunRecord record;
    record.monitors = FullRects(monitors);
    record.areas = std::move(monitors);
    PlaceWindows(requests, ops, record, Watching::Unwatched);
    if (recheckWait && !breakable.Stopped())
        RecheckPlaced(record.reports, ops, record.monitors, recheckWait);
    return std::move(record.reports);
}

VisibleRun RunOverVisibleMainWindows(const std::vector<Rule>& rules,
                                     const std::vector<SurveyedWindow>& survey, UndoRecorder& undo,
                                     std::vector<MonitorArea> monitors, bool visibleFrame,
                                     const std::function<void()>& recheckWait) {
    QuietRecordedOps calls(undo, nullptr); // it ends before anyone restores a window
    return RunOverVisibleMainWindows(rules, survey, calls.Calls(), std::move(monitors),
                                     visibleFrame, RunKind::Place, recheckWait);
}

} // namespace kf
