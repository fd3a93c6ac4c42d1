#pragma once
// What the watcher places: every visible window whose title contains a rule's title text, once
// when it appears, and again only when a rename changes the set of rows its title matches.
// Fed by full surveys on a timer and by single windows reported by event hooks; knows nothing of
// positions, so a window the user moves afterwards is left where the user put it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rules/placement.h"
#include "rules/row_target.h"

namespace kf {

struct SurveyedWindow {
    WindowHandle handle = 0;
    bool visible = false;
    std::u16string title;
    // Never placed: the watcher's own windows, Kestrafold's rule window, the system's shell and
    // tray windows (see IsIgnoredWindow).
    bool ignored = false;
    // The file name of its program, read only where some row names a program; empty otherwise
    // and where it cannot be read.
    std::u16string program = {};
};

struct PlacementDue {
    WindowHandle handle = 0;
    std::u16string title;
    std::vector<int> rows; // 1-based, ascending; the rows to run on this window, in this order

    friend bool operator==(const PlacementDue&, const PlacementDue&) = default;
};

// `ruleTitles` holds the rows' texts in row order (index 0 is row 1). A row matches a window
// when its title contains the row's text with A-Z folded, or when the text names the window's
// program (see ParseRowText); an empty text matches nothing.
// The rule titles may differ from one call to the next (rules saved in the meantime): a window
// is judged by the rules given with the call that sees it appear or renamed (a rename is due
// when the rows it matches now differ from those it matched when last judged); a window whose
// title has not changed is not judged again.
//
// A fresh tracker knows no window, so its first survey reports every visible matching window.
// The watcher instead applies all rules once at start, as a one-shot run does, and then calls
// MarkPlaced with a survey, so windows that were open before it started are not placed twice.
//
// A window reported due counts as placed for this appearance whether or not the placement took
// (a hung or refusing window is not retried); it is due again only after it has been hidden or
// gone, or after a rename that changes its matching rows within kRenamePeriodMs of its
// appearance.
//
// Renames: a program that opens its window as "Untitled" or "New tab" and gives it its real
// title a moment later gets it placed by the rows of the real title. A window that has been in
// use for longer is not moved by a rename: a browser switching to a tab that a row matches, a
// document saved under a new name, is the person at work. Times are the caller's clock in
// milliseconds; a window's appearance is when the tracker first saw it shown.
//
// Hung programs: Windows hides a window whose program has stopped answering and shows a ghost
// in its place (see IsGhostWindow), and shows the window again when the program answers. A
// window that was shown and is seen hidden while its program does not answer (asked through
// SetHungCheck, once per hiding) is therefore kept as shown: when it comes back it is the same
// appearance, not a new window.
//
// The person's windows: a window the person began to move or size before the watcher placed
// it (TakenByPerson) counts as placed for this appearance, renames included.
// How a window's title alone stands against the rows' targets: some row matches it by its
// text, some row would match it if the window were that row's program's, or none would.
enum class TitleVerdict { None, ByTitle, IfProgram };
TitleVerdict JudgeTitle(std::u16string_view title, const std::vector<RowTarget>& targets);

// Whether any of `targets` names a program (the survey reads programs only then).
bool AnyNamesProgram(const std::vector<RowTarget>& targets);

// Whether any row matches a window with this title and program (compared by `sameProgram`):
// whether the tracker would find any row matching it.
bool MatchesAnyRule(std::u16string_view title, std::u16string_view program,
                    const std::vector<RowTarget>& targets,
                    ProgramNamesEqual sameProgram = SameProgramNameByTable);

class PlacementTracker {
public:
    static constexpr std::size_t kMaxRules = 32;
    // How long after its appearance a rename into other rows still places a window.
    static constexpr std::int64_t kRenamePeriodMs = 5000;

    // `notAnswering(window)`: whether the window's program does not answer now. Asked only of a
    // window that was shown and placed (it matched a row) and is seen hidden. None given: every
    // window answers.
    void SetHungCheck(std::function<bool(WindowHandle)> notAnswering) {
        notAnswering_ = std::move(notAnswering);
    }

    // `sameProgram`: how a row's program is compared with a window's (rules/program_name.h).
    explicit PlacementTracker(ProgramNamesEqual sameProgram = SameProgramNameByTable)
        : sameProgram_(sameProgram) {}

    // The windows due for placement now, in survey order. Every top-level window should be
    // listed: a window missing from the survey is forgotten, so a later window with the same
    // handle is new. Throws kf::Error when there are more than kMaxRules rule titles.
    std::vector<PlacementDue> Survey(const std::vector<SurveyedWindow>& windows,
                                     const std::vector<std::u16string>& ruleTitles,
                                     std::int64_t now = 0);

    // One window reported by an event (created, shown, hidden, renamed): the same decision as in
    // a survey, remembered so that the next survey does not place it again.
    std::optional<PlacementDue> Observe(const SurveyedWindow& window,
                                        const std::vector<std::u16string>& ruleTitles,
                                        std::int64_t now = 0);

    // The person began to move or size the window before the watcher placed it: it counts as
    // placed for this appearance, and no rename places it either.
    void TakenByPerson(const SurveyedWindow& window, const std::vector<std::u16string>& ruleTitles,
                       std::int64_t now = 0);

    // The window was destroyed.
    void Forget(WindowHandle window);

    // A window reported due was not placed because it is not shown yet (cloaked): the next
    // survey or event that lists it judges it again, as a newly shown window.
    void NotShownYet(WindowHandle window) { Forget(window); }

    // All rules have just been applied to these windows (a full survey): each visible window
    // counts as placed for this appearance with the rows it matches now; one not known before
    // appeared `now`. Windows missing from the list are forgotten, as in Survey.
    void MarkPlaced(const std::vector<SurveyedWindow>& windows,
                    const std::vector<std::u16string>& ruleTitles, std::int64_t now = 0);

    // How many windows the tracker remembers (visible and not ignored).
    std::size_t KnownCount() const { return known_.size(); }

private:
    using RowSet = std::uint32_t; // bit i set: row i + 1 matches

    ProgramNamesEqual sameProgram_;

    struct KnownWindow {
        std::u16string title;
        RowSet rows = 0;
        std::uint32_t lastSeen = 0;   // the survey that last listed the window
        std::int64_t appearedAt = 0;  // when it was first seen shown
        bool hiddenWhileHung = false; // hidden while its program did not answer
        bool persons = false;         // the person moved or sized it before it was placed
    };

    enum class Mode { Report, MarkOnly };

    void UseRules(const std::vector<std::u16string>& ruleTitles);
    RowSet MatchingRows(std::u16string_view title, std::u16string_view program) const;
    std::optional<PlacementDue> Track(const SurveyedWindow& window, Mode mode, std::int64_t now,
                                      bool& newlySeen);
    void SurveyAll(const std::vector<SurveyedWindow>& windows, Mode mode, std::int64_t now,
                   std::vector<PlacementDue>* due);

    std::unordered_map<WindowHandle, KnownWindow> known_;
    std::uint32_t surveyCount_ = 0;
    std::vector<std::u16string> ruleTitles_; // as last given
    std::vector<RowTarget> targets_;         // the same, parsed
    std::function<bool(WindowHandle)> notAnswering_;
};

} // namespace kf
