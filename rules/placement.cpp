#include "rules/placement.h"

#include "core/text.h"
#include "rules/recheck.h"
#include "rules/text_match.h"
#include "rules/window_run.h"

namespace kf {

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

namespace {

// The windows `rule` meets under one listed title (`folded`, A-Z folded), added to `matches`; the
// lookup is made whenever the title matches, also for a rule with an empty text (the button's
// run looks every matching line up).
void MatchLine(const Rule& rule, std::size_t ruleIndex, const std::u16string& line,
               const std::u16string& folded, WindowFinder& windows,
               std::vector<RuleMatch>& matches) {
    const ListedMatch match = MatchListedTitle(rule.target, folded);
    if (match == ListedMatch::None)
        return;
    // The folded line is looked up; the window manager ignores case in titles anyway.
    const std::vector<WindowHandle> found = FindRowWindows(windows, rule.target, folded, match);
    if (!rule.Runs())
        return;
    if (found.empty()) {
        // Listed, but closed (or renamed) since: nothing to act on, which is reported. A title
        // only a window of the program would match is no match without one.
        if (match == ListedMatch::ByTitle)
            matches.push_back({ruleIndex, line, 0});
        return;
    }
    for (const WindowHandle window : found) {
        // The report names the program wherever the window is the row's program's.
        std::u16string program;
        if (rule.target.NamesProgram()) {
            program = windows.ProgramOf(window);
            if (!IsRowProgram(rule.target, program))
                program.clear();
        }
        matches.push_back({ruleIndex, line, window, std::move(program)});
    }
}

} // namespace

std::vector<RuleMatch> FindRuleMatches(const std::vector<Rule>& rules,
                                       const std::vector<std::u16string>& lines,
                                       WindowFinder& windows) {
    std::vector<RuleMatch> matches;
    std::vector<std::u16string> foldedLines;
    foldedLines.reserve(lines.size());
    for (const std::u16string& line : lines)
        foldedLines.push_back(FoldAsciiCase(line));
    for (std::size_t ruleIndex = 0; ruleIndex < rules.size(); ++ruleIndex) {
        if (!rules[ruleIndex].Runs())
            continue; // nothing to look up for a rule that acts on nothing
        for (std::size_t index = 0; index < lines.size(); ++index)
            MatchLine(rules[ruleIndex], ruleIndex, lines[index], foldedLines[index], windows,
                      matches);
    }
    return matches;
}

void RunRule(const Rule& rule, const std::vector<std::u16string>& lines, WindowOps& ops,
             RunRecord* record) {
    const int row = record ? record->row : rule.row;
    // Line after line, each looked up and acted on before the next is looked up.
    std::vector<RuleMatch> matches;
    for (const std::u16string& line : lines) {
        matches.clear();
        MatchLine(rule, 0, line, FoldAsciiCase(line), ops, matches);
        for (const RuleMatch& match : matches) {
            if (match.window == 0) {
                if (record)
                    record->reports.push_back({row, match.title, 0, rule.ask,
                                               PlacementOutcome::Gone, std::nullopt,
                                               record->whatIf});
                continue;
            }
            if (!rule.ask) {
                // A bad number leaves this window restored but not moved, and ends the run.
                ops.Show(match.window, kShowNormal);
                ReadPlacementAsk(rule.texts, rule.maximize);
            }
            if (record)
                PlaceWindow({match.window, match.title, *rule.ask, row, match.program}, ops,
                            *record, Watching::Watched);
            else
                PlaceAsAsked(ops, match.window, *rule.ask);
        }
    }
}

void RunRule(const RuleTexts& texts, bool maximize, const std::vector<std::u16string>& lines,
             WindowOps& ops, RunRecord* record) {
    RunRule(RuleFromTexts(record ? record->row : 0, texts, maximize), lines, ops, record);
}

} // namespace kf
