#include "rules/placement.h"

#include "rules/int_convert.h"
#include "rules/text_match.h"

namespace kf {

PlacementAsk ReadPlacementAsk(const RuleTexts& rule, bool maximize) {
    PlacementAsk ask;
    ask.height = TextToInt32(rule.fourth);
    ask.width = TextToInt32(rule.third);
    ask.y = TextToInt32(rule.second);
    ask.x = TextToInt32(rule.first);
    ask.maximize = maximize;
    return ask;
}

std::optional<PlacementAsk> TryReadPlacementAsk(const RuleTexts& rule, bool maximize) {
    const auto height = TryParseInt32(rule.fourth);
    const auto width = TryParseInt32(rule.third);
    const auto y = TryParseInt32(rule.second);
    const auto x = TryParseInt32(rule.first);
    if (!height || !width || !y || !x)
        return std::nullopt;
    return PlacementAsk{*x, *y, *width, *height, maximize};
}

ListedMatch MatchListedTitle(const RowTarget& target, std::u16string_view foldedTitle) {
    if (TitleMatches(target, foldedTitle))
        return ListedMatch::ByTitle;
    return ProgramTitleMatches(target, foldedTitle) ? ListedMatch::IfProgram : ListedMatch::None;
}

std::vector<WindowHandle> FindRowWindows(WindowFinder& windows, const RowTarget& target,
                                         std::u16string_view foldedTitle, ListedMatch match) {
    if (match == ListedMatch::ByTitle)
        return windows.FindAllByTitle(foldedTitle);
    if (match == ListedMatch::IfProgram)
        if (const WindowHandle window = windows.FindByTitleOfProgram(foldedTitle, target))
            return {window};
    return {};
}

bool LeavesOffMonitorPlace(const PlacementAsk& ask, PresentMonitors keepOn,
                           const std::optional<FrameMargins>& margins) {
    // No monitor known (the list could not be read) is no reason to leave every window.
    return keepOn && !keepOn->empty() && !IsReachable(AskedRect(ask), margins, *keepOn);
}

void ApplyRuleToWindow(const RuleTexts& rule, bool maximize, WindowHandle window,
                       std::u16string_view title, WindowOps& ops, RunRecord* record,
                       PresentMonitors keepOn, std::u16string_view program) {
    if (keepOn) {
        // Judged before the window is touched: not even restored when it stays where it is.
        const PlacementAsk ask = ReadPlacementAsk(rule, maximize);
        std::optional<PlacementOutcome> untouched;
        std::optional<WindowRect> standing;
        if (LeavesOffMonitorPlace(ask, keepOn, ops.Margins(window))) {
            untouched = PlacementOutcome::NoMonitor;
        } else if (!record || !record->whatIf) { // a what-if run judges it the same way below
            const SettledWindow now = ops.Look(window);
            if (now.exists && JudgeWhatIf(ask, now, FullRects(*keepOn), *keepOn) ==
                                  PlacementOutcome::AlreadyInPlace) {
                untouched = PlacementOutcome::AlreadyInPlace;
                standing = now.rect;
            }
        }
        if (untouched) {
            if (record) {
                WindowReport report{record->row, std::u16string(title), window, ask, *untouched,
                                    standing,    record->whatIf};
                report.program = program;
                record->reports.push_back(std::move(report));
            }
            return;
        }
    }
    ops.Show(window, kShowNormal);
    // A bad number leaves this window restored but not moved, and ends the whole run.
    const PlacementAsk ask = ReadPlacementAsk(rule, maximize);
    ops.Place(window, ask.x, ask.y, ask.width, ask.height);
    if (maximize) {
        ops.Show(window, kShowMaximized);
    }
    ops.BringToForeground(window);
    if (record) {
        const SettledWindow settled = ops.Settle(window);
        const PlacementOutcome outcome =
            record->whatIf ? JudgeWhatIf(ask, settled, record->monitors, record->areas)
                           : JudgePlacement(ask, settled, record->monitors, record->areas);
        WindowReport report{record->row, std::u16string(title), window,        ask,
                            outcome,     std::nullopt,          record->whatIf};
        if (settled.exists)
            report.settledRect = settled.rect;
        report.program = program;
        report.refusedFor = settled.refusedFor;
        record->reports.push_back(std::move(report));
    }
}

void RunRule(const RuleTexts& rule, bool maximize, const std::vector<std::u16string>& lines,
             WindowOps& ops, RunRecord* record, PresentMonitors keepOn) {
    const RowTarget target = ParseRowText(rule.title);
    const bool anyTextEmpty = rule.AnyEmpty();
    const std::size_t lineCount = lines.size();
    for (std::size_t index = 0; index < lineCount; ++index) {
        const std::u16string foldedLine = FoldAsciiCase(lines[index]);
        const ListedMatch match = MatchListedTitle(target, foldedLine);
        if (match == ListedMatch::None) {
            continue;
        }
        const bool byTitle = match == ListedMatch::ByTitle;
        // The folded line is looked up; the window manager ignores case in titles anyway.
        const std::vector<WindowHandle> windows = FindRowWindows(ops, target, foldedLine, match);
        if (anyTextEmpty) {
            continue;
        }
        if (windows.empty()) {
            if (!byTitle)
                continue; // no window of the program bears this title
            // Listed, but closed (or renamed) since: nothing to act on, which the record says.
            if (record)
                record->reports.push_back({record->row, lines[index], 0,
                                           TryReadPlacementAsk(rule, maximize),
                                           PlacementOutcome::Gone, std::nullopt, record->whatIf});
            continue;
        }
        for (const WindowHandle window : windows) {
            // The report names the program wherever the window is the row's program's.
            std::u16string program;
            if (target.NamesProgram() && record) {
                program = ops.ProgramOf(window);
                if (!IsRowProgram(target, program))
                    program.clear();
            }
            ApplyRuleToWindow(rule, maximize, window, lines[index], ops, record, keepOn, program);
        }
    }
}

} // namespace kf
