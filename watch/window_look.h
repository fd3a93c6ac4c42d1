#pragma once
// What a survey asks the system about one top-level window. Under Wine every question about
// another program's window is a round trip to its server, so an idle survey asks as little as
// it can: the title first, and the visibility (and whether the window is one never placed)
// only when the title matches a rule. Any other window counts as visible, since where it
// stands, shown or not, no rule acts on it; it is looked at fully once its title matches.

#include <string>
#include <vector>

#include "watch/placement_tracker.h"

namespace kf {

enum class LookDepth {
    Full,      // visibility, and for a visible window whether it is ignored, and its title
    TitleFirst // title, and the rest only for a title that matches a rule
};

// `facts` answers Visible(), Ignored() (asked only of a visible window) and Title().
// `foldedRuleTitles`: the rules' title texts, A-Z folded.
template <typename Facts>
SurveyedWindow LookAtWindow(WindowHandle handle, LookDepth depth, Facts& facts,
                            const std::vector<std::u16string>& foldedRuleTitles) {
    SurveyedWindow looked{handle, true, {}, false};
    if (depth == LookDepth::TitleFirst) {
        looked.title = facts.Title();
        if (!MatchesAnyRule(looked.title, foldedRuleTitles))
            return looked;
    }
    looked.visible = facts.Visible();
    looked.ignored = looked.visible && facts.Ignored();
    if (!looked.visible || looked.ignored)
        looked.title.clear(); // nothing of these is placed, whatever their title
    else if (depth == LookDepth::Full)
        looked.title = facts.Title();
    return looked;
}

} // namespace kf
