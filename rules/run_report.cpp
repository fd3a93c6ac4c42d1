/*
 * Turns the reports of a placement run into the text a user reads, joined from parts by Concat.
 * RunSummary first reduces the reports to one per window, then words the result itself or hands it
 * to WhatIfSummary when the run changed nothing. ReportLine makes the same split for a single
 * report, through WhatIfVerdict. UnlistedMatch compares the rules with the listed titles first and
 * with the titles open now only when it has to. No state is kept between calls.
 */
#include "rules/run_report.h"

#include "core/error.h"
#include "core/text.h"
#include "rules/text_match.h"

#include <initializer_list>
#include <map>

namespace kf {
namespace {

// The limit holds for each list on its own, so a summary with two lists can name up to six
// windows.
constexpr std::size_t kNamedAtMost = 3;

// Texts joined in one allocation (and without the literal-first operator+ that GCC 12 warns
// about wrongly).
std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
    // The sizes are added up first so that one reserve makes room for all the appends below. The
    // parts are views: temporaries in the caller's braces, such as Count(2), live until the end of
    // the full expression that calls Concat. A list built from temporaries in an earlier statement
    // would point at freed text.
    std::size_t size = 0;
    for (const auto part : parts)
        size += part.size();
    std::u16string text;
    text.reserve(size);
    for (const auto part : parts)
        text += part;
    return text;
}

std::u16string Count(std::size_t count) {
    return IntToText(static_cast<std::int64_t>(count));
}

// Exactly one is singular, so a count of 0 gives "0 windows".
std::u16string Windows(std::size_t count) {
    return Concat({Count(count), count == 1 ? u" window" : u" windows"});
}

// `"A" (why), "B" (why), "C" (why) and 2 more`
std::u16string NameList(const std::vector<const WindowReport*>& reports, bool withReason) {
    std::u16string text;
    for (std::size_t index = 0; index < reports.size() && index < kNamedAtMost; ++index) {
        if (index > 0)
            text += u", ";
        text += Quoted(reports[index]->title);
        if (withReason)
            text += Concat({u" (", ReportOutcomeText(*reports[index]), u")"});
    }
    // With five reports the loop names three, and 5 - 3 = 2 gives " and 2 more"; with exactly
    // three there is no tail.
    if (reports.size() > kNamedAtMost)
        text += Concat({u" and ", Count(reports.size() - kNamedAtMost), u" more"});
    return text;
}

// Where the numbers came from, when the display arrangement present has places remembered.
std::u16string_view NumbersNote(NumbersFrom numbers) {
    switch (numbers) {
    case NumbersFrom::Remembered:
        return u" (remembered for this arrangement)";
    case NumbersFrom::RuleOwn:
        return u" (the rule's own)";
    case NumbersFrom::Unsaid:
        break;
    }
    // An empty view adds nothing to a text, so callers append the note without testing for it.
    return {};
}

} // namespace

namespace {

std::u16string Numbers(const PlacementAsk& ask) {
    return Concat({IntToText(ask.x), u", ", IntToText(ask.y), u", ", IntToText(ask.width), u" x ",
                   IntToText(ask.height)});
}

// `would place 2 of 3 windows; already in place: "A"; would not place: "B" (not responding).`
std::u16string WhatIfSummary(const std::vector<const WindowReport*>& finals) {
    std::vector<const WindowReport*> inPlace;
    std::vector<const WindowReport*> notPlaced;
    for (const WindowReport* report : finals) {
        // Taken out first, so that a window already in place is neither tested by CountsAsPlaced
        // nor put in both lists. A window in neither list is one the run would place.
        if (report->outcome == PlacementOutcome::AlreadyInPlace)
            inPlace.push_back(report);
        else if (!CountsAsPlaced(report->outcome))
            notPlaced.push_back(report);
    }
    // Three windows with one in place and one not placed leave 3 - 1 - 1 = 1, worded "Would place
    // 1 of 3 windows". No report is in both lists, so the unsigned subtraction cannot wrap.
    const std::size_t wouldPlace = finals.size() - inPlace.size() - notPlaced.size();
    std::u16string line =
        wouldPlace == finals.size()
            ? Concat({u"Would place ", Windows(finals.size())})
            : Concat({u"Would place ", Count(wouldPlace), u" of ", Windows(finals.size())});
    if (!inPlace.empty())
        line += Concat({u"; already in place: ", NameList(inPlace, false)});
    if (!notPlaced.empty())
        line += Concat({u"; would not place: ", NameList(notPlaced, true)});
    line += u'.';
    return line;
}

// `would be placed at 0, 0, 960 x 1040.`, `already in place.`, `would not be placed: gone.`
std::u16string WhatIfVerdict(const WindowReport& report) {
    switch (report.outcome) {
    case PlacementOutcome::Placed:
    case PlacementOutcome::OffScreen:
        if (!report.ask)
            break;
        // Tested before maximize because PlaceWindow sets this flag only for a maximize ask. In
        // the other order the line would promise a maximized window and lose the note.
        if (report.opensUnmaximized)
            return Concat({u"would be placed at ", Numbers(*report.ask),
                           NumbersNote(report.numbers), kOpensUnmaximizedNote, u"."});
        return report.ask->maximize
                   ? Concat({u"would be maximized (placed at ", Numbers(*report.ask), u" first)",
                             NumbersNote(report.numbers), u"."})
                   : Concat({u"would be placed at ", Numbers(*report.ask),
                             NumbersNote(report.numbers), u"."});
    case PlacementOutcome::AlreadyInPlace:
        return u"already in place.";
    default:
        break;
    }
    return Concat({u"would not be placed: ", ReportOutcomeText(report), u"."});
}

} // namespace

std::u16string RunSummary(const std::vector<WindowReport>& reports) {
    // The last report of each window decides; a window gone before it was found is known by its
    // title alone.
    std::vector<const WindowReport*> finals;
    // Both maps hold indexes into finals, so a later report can replace an earlier one while the
    // window keeps the position of its first report.
    std::map<WindowHandle, std::size_t> byHandle;
    std::map<std::u16string, std::size_t> goneByTitle;
    for (const WindowReport& report : reports) {
        std::size_t* slot = nullptr;
        if (report.window != 0) {
            if (auto found = byHandle.find(report.window); found != byHandle.end())
                slot = &found->second;
        } else if (auto found = goneByTitle.find(report.title); found != goneByTitle.end()) {
            slot = &found->second;
        }
        if (slot) {
            // Reports for window 5, window 6 and window 5 again leave the third and the second
            // report in finals: two windows, not three.
            finals[*slot] = &report;
            continue;
        }
        // The size is read before the push_back below, so it is the index this report is about to
        // get.
        if (report.window != 0)
            byHandle[report.window] = finals.size();
        else
            goneByTitle[report.title] = finals.size();
        finals.push_back(&report);
    }
    // This has to come before front(), which needs at least one element.
    if (finals.empty())
        return u"No window matched the rules.";
    // The first report speaks for the whole run: PlaceWindow copies the flag into each report from
    // the run's record.
    if (finals.front()->whatIf)
        return WhatIfSummary(finals);

    std::vector<const WindowReport*> notPlaced;
    std::vector<const WindowReport*> offScreen;
    for (const WindowReport* report : finals) {
        if (!CountsAsPlaced(report->outcome))
            notPlaced.push_back(report);
        else if (report->outcome == PlacementOutcome::OffScreen)
            offScreen.push_back(report);
    }
    // An off-screen window that counts as placed stays in this number and is named as well. Four
    // windows, one not placed and one off screen, give "Placed 3 of 4 windows" followed by both
    // lists.
    const std::size_t placed = finals.size() - notPlaced.size();
    std::u16string line =
        notPlaced.empty() ? Concat({u"Placed ", Windows(finals.size())})
                          : Concat({u"Placed ", Count(placed), u" of ", Windows(finals.size())});
    if (!notPlaced.empty())
        line += Concat({u"; not placed: ", NameList(notPlaced, true)});
    if (!offScreen.empty())
        line += Concat({u"; off screen: ", NameList(offScreen, false)});
    line += u'.';
    return line;
}

std::u16string StaleListNote(std::u16string_view currentTitle) {
    return Concat({u"Press Refresh: the window list is older than ", Quoted(currentTitle), u"."});
}

std::optional<std::u16string>
UnlistedMatch(const std::vector<RuleTexts>& rows, const std::vector<std::u16string>& listedTitles,
              const std::function<std::vector<std::u16string>()>& currentTitles) {
    // The row comes in folded and each title is folded here, since ContainsText compares code
    // units as they are. The pointer returned leads into the vector passed in and is good only as
    // long as that vector lives.
    const auto matchesAny = [](const std::u16string& foldedRow,
                               const std::vector<std::u16string>& titles) -> const std::u16string* {
        for (const std::u16string& title : titles)
            if (ContainsText(FoldAsciiCase(title), foldedRow))
                return &title;
        return nullptr;
    };
    // An optional tells "not asked yet" from "asked, and no window is open", so even an empty
    // answer is fetched only once for all rows.
    std::optional<std::vector<std::u16string>> current;
    for (const RuleTexts& row : rows) {
        if (row.AnyEmpty())
            continue;
        const std::u16string folded = FoldAsciiCase(row.title);
        if (matchesAny(folded, listedTitles))
            continue;
        if (!current)
            current = currentTitles();
        // Rows are tried in order and the first match ends the search. For a row "notepad", a
        // listed "Calculator" and an open "Untitled - Notepad", the result is "Untitled - Notepad"
        // in its own spelling, copied out before `current` goes away.
        if (const std::u16string* title = matchesAny(folded, *current))
            return *title;
    }
    return std::nullopt;
}

std::u16string ReportLine(const WindowReport& report) {
    std::u16string line =
        Concat({u"Row ", IntToText(report.row), u", ", report.program,
                report.program.empty() ? u"" : u" ", Quoted(report.title), u": "});
    // The same words from a run that changes nothing: it is what that run would do too.
    if (report.outcome == PlacementOutcome::Overridden && report.overriddenBy > 0)
        return line + Concat({u"overridden by row ", IntToText(report.overriddenBy), u"."});
    // An Overridden outcome that carries no row number gets past the test above and is worded like
    // the others from here on.
    if (report.whatIf)
        return line + WhatIfVerdict(report);
    if (report.ask) {
        const PlacementAsk& ask = *report.ask;
        line += Concat({Numbers(ask), ask.maximize ? u", maximized" : u""});
        line += NumbersNote(report.numbers);
        line += u": ";
    }
    if (report.outcome == PlacementOutcome::NoMonitor)
        line += u"not placed: ";
    line += ReportOutcomeText(report);
    if (report.movedBack && report.outcome == PlacementOutcome::Placed)
        line += u" (moved back by the program once)";
    if (report.opensUnmaximized)
        line += kOpensUnmaximizedNote;
    // Both tests are needed: PlaceWindow leaves settledRect unset when the window no longer
    // exists.
    if (report.outcome == PlacementOutcome::NotTaken && report.settledRect) {
        const WindowRect& at = *report.settledRect;
        // Edges become a size here: left 100 and right 600 give a width of 500. The right and
        // bottom edges are widened to 64 bits before the subtraction, so edges far apart with
        // opposite signs do not overflow 32 bits.
        line += Concat({u" (it is at ", IntToText(at.left), u", ", IntToText(at.top), u", ",
                        IntToText(std::int64_t{at.right} - at.left), u" x ",
                        IntToText(std::int64_t{at.bottom} - at.top), u")"});
    }
    // The one full stop of the line is added here, so the pieces appended above must not bring
    // their own.
    line += u'.';
    return line;
}

std::u16string SkippedRowLine(int row, std::u16string_view reason) {
    // No stop is appended here, unlike in ReportLine, because WithClosingFullStop sees to the end
    // of the reason.
    return Concat(
        {u"Row ", IntToText(row), u" skipped: ", WithClosingFullStop(std::u16string(reason))});
}

std::u16string ClosingMessage(std::u16string_view firstLine, std::string_view makerUrlUtf8) {
    // LF before CR: this is how the message has always been joined.
    constexpr std::u16string_view separator = u"\n\r";
    return Concat({firstLine, separator, separator,
                   u"            Please consider donating to receive ", separator,
                   u"          a version with extended functionality. ", separator, separator,
                   u"Visit ", FromUtf8(makerUrlUtf8), u" for more information."});
}

} // namespace kf
