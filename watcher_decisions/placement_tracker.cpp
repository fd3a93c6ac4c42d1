/*
 * Decides which rows are due on a window by comparing what is seen now with what known_ remembers
 * of it. Survey, Observe, TakenByPerson and MarkPlaced first give the titles to UseRules, because
 * MatchingRows reads the targets parsed there, and then pass each window through Track. The calls
 * that take a full list go through SurveyAll, which also drops the windows the list no longer
 * holds.
 */
#include "watcher_decisions/placement_tracker.h"

#include <utility>

#include "core/error.h"
#include "core/text.h"
#include "rules/row_target.h"

namespace kf {

namespace {

// Turns the bit set into ascending row numbers: 0b101 gives rows 1 and 3. The loop ends once no
// set bit is left.
PlacementDue MakeDue(const SurveyedWindow& window, std::uint32_t rows) {
    PlacementDue due{window.handle, window.title, {}};
    for (int row = 1; rows != 0; ++row, rows >>= 1) {
        if ((rows & 1U) != 0) {
            due.rows.push_back(row);
        }
    }
    return due;
}

} // namespace

TitleVerdict JudgeTitle(std::u16string_view title, const std::vector<RowTarget>& targets) {
    const std::u16string foldedTitle = FoldAsciiCase(title);
    TitleVerdict verdict = TitleVerdict::None;
    for (const RowTarget& target : targets) {
        if (TitleMatches(target, foldedTitle))
            return TitleVerdict::ByTitle;
        // Only remembered, not returned, because a later row may still match by its text, which
        // outranks this.
        if (ProgramTitleMatches(target, foldedTitle))
            verdict = TitleVerdict::IfProgram;
    }
    return verdict;
}

bool AnyNamesProgram(const std::vector<RowTarget>& targets) {
    for (const RowTarget& target : targets)
        if (target.NamesProgram())
            return true;
    return false;
}

bool MatchesAnyRule(std::u16string_view title, std::u16string_view program,
                    const std::vector<RowTarget>& targets, ProgramNamesEqual sameProgram) {
    for (const RowTarget& target : targets)
        if (RowApplies(target, title, program, sameProgram))
            return true;
    return false;
}

std::vector<PlacementDue> PlacementTracker::Survey(const std::vector<SurveyedWindow>& windows,
                                                   const std::vector<std::u16string>& ruleTitles,
                                                   std::int64_t now) {
    UseRules(ruleTitles);
    std::vector<PlacementDue> due;
    SurveyAll(windows, Mode::Report, now, &due);
    return due;
}

std::optional<PlacementDue> PlacementTracker::Observe(const SurveyedWindow& window,
                                                      const std::vector<std::u16string>& ruleTitles,
                                                      std::int64_t now) {
    UseRules(ruleTitles);
    bool newlySeen = false;
    // The flag only serves the count in SurveyAll, so it is dropped here. An observed window
    // carries the current survey number, and the next full survey has to list it again or it is
    // swept.
    return Track(window, Mode::Report, now, newlySeen);
}

void PlacementTracker::TakenByPerson(const SurveyedWindow& window,
                                     const std::vector<std::u16string>& ruleTitles,
                                     std::int64_t now) {
    UseRules(ruleTitles);
    bool newlySeen = false;
    Track(window, Mode::MarkOnly, now, newlySeen);
    // Track keeps no entry for a null or ignored window, nor for a hidden one that is not held as
    // hung, so there may be nothing to mark.
    if (const auto found = known_.find(window.handle); found != known_.end())
        found->second.persons = true;
}

void PlacementTracker::Forget(WindowHandle window) {
    known_.erase(window);
}

void PlacementTracker::MarkPlaced(const std::vector<SurveyedWindow>& windows,
                                  const std::vector<std::u16string>& ruleTitles, std::int64_t now) {
    UseRules(ruleTitles);
    SurveyAll(windows, Mode::MarkOnly, now, nullptr);
}

void PlacementTracker::UseRules(const std::vector<std::u16string>& ruleTitles) {
    // A RowSet has 32 bits, one per row; a higher index would shift past its width in
    // MatchingRows. Thrown before the stored rules are touched, so the earlier ones stay in force.
    if (ruleTitles.size() > kMaxRules) {
        throw Error(u"The watcher was given more rules than it can track");
    }
    // Folded once per change of the rules rather than once per window matched.
    if (ruleTitles != ruleTitles_) {
        ruleTitles_ = ruleTitles;
        targets_.clear();
        for (const auto& title : ruleTitles_) {
            targets_.push_back(ParseRowText(title));
        }
    }
}

PlacementTracker::RowSet PlacementTracker::MatchingRows(std::u16string_view title,
                                                        std::u16string_view program) const {
    RowSet rows = 0;
    const std::u16string foldedTitle = FoldAsciiCase(title);
    for (std::size_t index = 0; index < targets_.size(); ++index) {
        const RowTarget& target = targets_[index];
        // The program is compared only when the row's text has not matched the title.
        if (TitleMatches(target, foldedTitle) || (IsRowProgram(target, program, sameProgram_) &&
                                                  ProgramTitleMatches(target, foldedTitle))) {
            rows |= RowSet{1} << index;
        }
    }
    return rows;
}

std::optional<PlacementDue> PlacementTracker::Track(const SurveyedWindow& window, Mode mode,
                                                    std::int64_t now, bool& newlySeen) {
    newlySeen = false;
    if (window.handle == 0) {
        return std::nullopt;
    }
    if (window.ignored) {
        // Forgotten, so if the handle is later seen as not ignored, it counts as newly appeared.
        known_.erase(window.handle);
        return std::nullopt;
    }
    if (!window.visible) {
        // Hidden by its program: when it is shown again, that is a new appearance. Hidden while
        // its program does not answer: the system's doing (its ghost stands in for it), and
        // the window that comes back when the program answers again is the same appearance.
        const auto found = known_.find(window.handle);
        if (found == known_.end())
            return std::nullopt;
        KnownWindow& known = found->second;
        if (!known.hiddenWhileHung)
            known.hiddenWhileHung =
                known.rows != 0 && notAnswering_ && notAnswering_(window.handle);
        // Without its entry the window is inserted afresh when next shown, and so can be due
        // again.
        if (!known.hiddenWhileHung) {
            known_.erase(found);
            return std::nullopt;
        }
        // A window kept while hung is stamped and counted like a shown one; otherwise the sweep in
        // SurveyAll would drop it and its return would look like a new appearance.
        newlySeen = known.lastSeen != surveyCount_;
        known.lastSeen = surveyCount_;
        return std::nullopt;
    }
    const auto [entry, inserted] = known_.try_emplace(window.handle);
    KnownWindow& known = entry->second;
    // True once per survey even if a handle is listed twice. With A and B known and only A listed,
    // twice, counting both would give 2, equal to the size of known_, and B would never be swept.
    newlySeen = inserted || known.lastSeen != surveyCount_;
    known.lastSeen = surveyCount_;
    known.hiddenWhileHung = false;
    if (inserted)
        known.appearedAt = now;
    // The common case, checked before anything that allocates: nothing has changed.
    if (!inserted && mode == Mode::Report && known.title == window.title) {
        // MarkOnly does not leave here, so it refreshes the matched rows even under an unchanged
        // title.
        return std::nullopt;
    }
    const RowSet rows = MatchingRows(window.title, window.program);
    // A rename into other rows places a window only while it is new (see kRenamePeriodMs).
    const bool renamedInTime =
        !known.persons && rows != known.rows && now - known.appearedAt <= kRenamePeriodMs;
    // A window that appeared at 10000 is still due for a rename at 15000, but not at 15001. When
    // due, it gets all the rows it matches now, not just the added ones.
    const bool due = mode == Mode::Report && rows != 0 && (inserted || renamedInTime);
    if (known.title != window.title) {
        known.title = window.title;
    }
    // Stored even when nothing is due, so the next rename is compared with the latest judged
    // title's rows, not with those last placed.
    known.rows = rows;
    if (!due) {
        return std::nullopt;
    }
    return MakeDue(window, rows);
}

void PlacementTracker::SurveyAll(const std::vector<SurveyedWindow>& windows, Mode mode,
                                 std::int64_t now, std::vector<PlacementDue>* due) {
    // Makes every earlier stamp stale, so after the loop only windows met in this survey carry the
    // current number.
    ++surveyCount_;
    std::size_t seen = 0;
    for (const auto& window : windows) {
        bool newlySeen = false;
        auto placement = Track(window, mode, now, newlySeen);
        if (newlySeen) {
            ++seen;
        }
        if (placement && due != nullptr) {
            due->push_back(std::move(*placement));
        }
    }
    // Usually every remembered window was listed again and there is nothing to sweep.
    if (seen != known_.size()) {
        // Entries with an older stamp were not listed this time; dropping them keeps a reused
        // handle from inheriting the state of a window that is gone.
        std::erase_if(known_,
                      [this](const auto& item) { return item.second.lastSeen != surveyCount_; });
    }
}

} // namespace kf
