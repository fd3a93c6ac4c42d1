#pragma once
// A rule row parsed once, where it enters the program (the store, the rule window's boxes): what
// it targets, what it asks of a window, or why it cannot run. Every run works on these; none
// reads a row's texts again.
//
// Which rule decides for a window: in a run that nobody watches (`/apply`, `/apply /quiet`, the
// watcher), the last row that matches the window, judged once and acted on at most once
// (DecideOnce); the rows before it are reported as overridden. The button keeps its order of
// calls, row after row, over the same rules (RunRule in rules/placement.h).

#include "rules/outcome.h"
#include "rules/row_target.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kf {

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

struct Rule {
    int row = 0; // 1 to 8
    RuleTexts texts;
    RowTarget target; // what the title text asks for
    bool maximize = false;
    // The place, size and maximize, read once; none when a number is not an integer (a row with
    // an empty text has none either, and runs on nothing).
    std::optional<PlacementAsk> ask;
    // Why the row must not run at all: a value that could not be read, or, in a run nobody
    // watches, a number that is not an integer (nobody is there to correct it).
    std::optional<std::u16string> skipReason;
    // Which numbers the ask holds, for the report: the row's own, or those remembered for the
    // display arrangement present.
    NumbersFrom numbers = NumbersFrom::Unsaid;

    // Whether the row acts on any window: not skipped and no text empty.
    bool Runs() const { return !skipReason && !texts.AnyEmpty(); }
};

// The rule of row `row` from its texts; `ask` is read when every text is there. A number that is
// not an integer leaves `ask` empty and sets no skip reason: the button's run meets it in its
// order of calls (after the window is restored), an unattended run skips the row (see
// SkipUnreadable).
Rule RuleFromTexts(int row, RuleTexts texts, bool maximize);

// An unattended run's view of the same rule: a row whose texts are all there but whose numbers
// are not integers is skipped, with the conversion's message as the reason.
void SkipUnreadable(Rule& rule);

// The four numbers, converted fourth, third, second, first, so that a row with several bad
// numbers names its fourth box. Throws kf::Error "'<text>' is not a valid integer value".
PlacementAsk ReadPlacementAsk(const RuleTexts& rule, bool maximize);

// The same without throwing: no value when a number is not an integer.
std::optional<PlacementAsk> TryReadPlacementAsk(const RuleTexts& rule, bool maximize);

// A window a rule meets: under which listed title, and of which program where the rule found it
// by its program. `window` 0: the title was listed but no window bears it now (gone).
struct RuleMatch {
    std::size_t rule = 0; // index into the rules
    std::u16string title;
    WindowHandle window = 0;
    std::u16string program = {};
    // In a run that decides once: the match whose rule decides for this window (this one, when
    // it is the last rule matching it). Equal to the match's own index for a gone window.
    std::size_t decidedBy = 0;
};

// Which match decides for each window: the last one (the highest row) that names the window.
// Sets every match's `decidedBy`; matches of a gone window (0) decide for themselves.
void DecideOnce(std::vector<RuleMatch>& matches);

} // namespace kf
