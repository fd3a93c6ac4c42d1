#pragma once
// What a survey asks the system about one top-level window. Under Wine every question about
// another program's window is a round trip to its server, so an idle survey asks as little as
// it can: the title first, and the visibility (and whether the window is one never placed)
// only when the title matches a rule. Any other window counts as visible, since where it
// stands, shown or not, no rule acts on it; it is looked at fully once its title matches.

#include <string>
#include <vector>

#include "watcher_decisions/placement_tracker.h"

namespace kf {

enum class LookDepth {
    Full,      // visibility, and for a visible window whether it is ignored, and its title
    TitleFirst // title, and the rest only for a title that matches a rule
};

// `facts` answers Visible(), Ignored() (asked only of a visible window), Title() and Program()
// (asked only where some row names a program; it is read once per window, so asking it again
// is cheap). `targets`: the runnable rows' parsed texts.
// With TitleFirst, a title that only a row naming a program could match asks for the program
// next, before the visibility. `sameProgram` compares a row's program with the window's.
template <typename Facts>
SurveyedWindow LookAtWindow(WindowHandle handle, LookDepth depth, Facts& facts,
                            const std::vector<RowTarget>& targets,
                            ProgramNamesEqual sameProgram = SameProgramNameByTable) {
    SurveyedWindow looked{handle, true, {}, false, {}};
    const bool programs = AnyNamesProgram(targets);
    if (depth == LookDepth::TitleFirst) {
        looked.title = facts.Title();
        const TitleVerdict verdict = JudgeTitle(looked.title, targets);
        if (verdict == TitleVerdict::None)
            return looked;
        if (verdict == TitleVerdict::IfProgram) {
            looked.program = facts.Program();
            if (!MatchesAnyRule(looked.title, looked.program, targets, sameProgram))
                return looked;
        }
    }
    looked.visible = facts.Visible();
    looked.ignored = looked.visible && facts.Ignored();
    if (!looked.visible || looked.ignored) {
        looked.title.clear(); // nothing of these is placed, whatever their title
        looked.program.clear();
        return looked;
    }
    if (depth == LookDepth::Full)
        looked.title = facts.Title();
    if (programs && looked.program.empty())
        looked.program = facts.Program();
    return looked;
}

} // namespace kf
