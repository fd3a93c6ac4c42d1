/*
 * Saves, lists, deletes and loads named layouts, and plans and reports a restore. A name given by
 * the caller is checked first and then resolved to the spelling the store holds; a kf::Error from
 * the store becomes a line and an exit code. For a restore, LoadLayout gets the record,
 * PlanRestore makes one step for each of its windows, the caller runs the Place steps, and
 * RestoreReport joins the plan with the run's reports purely by their order.
 */
#include "layouts/layouts.h"

#include "core/error.h"
#include "core/text.h"
#include "layouts/layout_name.h"
#include "rules/run_report.h"

#include <algorithm>

namespace kf {
namespace {

std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'"';
    quoted += text;
    quoted += u'"';
    return quoted;
}

// Only 1 takes the singular, so none reads "0 windows".
std::u16string Count(std::size_t count, std::u16string_view one, std::u16string_view many) {
    return IntToText(static_cast<std::int64_t>(count)) + u" " +
           std::u16string(count == 1 ? one : many);
}

// Error messages may already end with a full stop, so one is added only where it is missing.
std::u16string Sentence(std::u16string text) {
    if (text.empty() || text.back() != u'.')
        text += u'.';
    return text;
}

// The edges are widened to 64 bits before the subtraction, which could overflow in a narrower
// type.
std::u16string Size(const WindowRect& rect) {
    return IntToText(std::int64_t{rect.right} - rect.left) + u" x " +
           IntToText(std::int64_t{rect.bottom} - rect.top);
}

// The two flags are independent, so a place can read both maximized and minimized.
std::u16string PlaceText(const WindowPlace& place) {
    return IntToText(place.x) + u", " + IntToText(place.y) + u", " + IntToText(place.width) +
           u" x " + IntToText(place.height) + (place.maximized ? u", maximized" : u"") +
           (place.minimized ? u", minimized" : u"");
}

// `editor.exe "a.txt - Editor"`, as /list names a window.
std::u16string WindowName(std::u16string_view program, std::u16string_view title) {
    return (program.empty() ? std::u16string() : std::u16string(program) + u" ") + Quoted(title);
}

LayoutCommandResult Failed(std::u16string line, int exitCode) {
    return {{Sentence(std::move(line))}, exitCode};
}

// The name as stored of the layout called `name`, if there is one.
std::optional<std::u16string>
StoredName(LayoutStore& store, const std::vector<std::u16string>& names, std::u16string_view name) {
    // The store's SameName decides, so its own folding of letter case applies. The result is a
    // copy, which DeleteLayout and LoadLayout rely on: the list they pass is a temporary.
    for (const std::u16string& stored : names)
        if (store.SameName(stored, name))
            return stored;
    return std::nullopt;
}

// Gives for example "2 monitors (1920 x 1080, 1280 x 1024)".
std::u16string MonitorsText(const Arrangement& arrangement) {
    std::u16string text = Count(arrangement.monitors.size(), u"monitor", u"monitors") + u" (";
    for (std::size_t index = 0; index < arrangement.monitors.size(); ++index)
        text += (index ? u", " : u"") + Size(arrangement.monitors[index].rect);
    return text + u")";
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
void CivilDate(std::int64_t days, std::int64_t& year, int& month, int& day) {
    // Counts from 0000-03-01 instead of 1970-01-01. With years that begin in March the leap day is
    // the last day of its year, so it does not disturb the month arithmetic.
    days += 719468;
    // An era is 400 years, 146097 days. The adjustment for negative days makes the division round
    // down: -1 gives era -1, not 0.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days so that dividing by 365 gives 0 to 399. The last one
    // matters on day 146096, the era's closing leap day, which would otherwise fall into year 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Month 0 is March and month 11 February; 153 is the length of five months from March on. For
    // 1970-01-01 the shifted count is 719468, which gives era 4, day of era 135080, year of era
    // 369 and day of year 306, hence month index 10 and day 1.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close the March-based year, so they belong to the next civil year: 369
    // + 1600 + 1 is 1970.
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

std::u16string TwoDigits(std::int64_t value) {
    std::u16string text = IntToText(value);
    if (text.size() < 2)
        text.insert(text.begin(), u'0');
    return text;
}

} // namespace

std::u16string SavedAtText(std::int64_t seconds) {
    // Negative times get the same words as 0, so the division and remainder below work on positive
    // numbers only.
    if (seconds <= 0)
        return u"at an unknown time";
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilDate(seconds / 86400, year, month, day);
    // Evaluated from left to right: 36720 seconds into the day are 612 minutes, shown as 10:12.
    // Left-over seconds are dropped.
    const std::int64_t minutes = seconds % 86400 / 60;
    return IntToText(year) + u"-" + TwoDigits(month) + u"-" + TwoDigits(day) + u" " +
           TwoDigits(minutes / 60) + u":" + TwoDigits(minutes % 60) + u" UTC";
}

// The store is written once, at the end, when the whole record is built, so each return before
// that leaves it as it was.
LayoutCommandResult SaveLayout(LayoutStore& store, std::u16string_view name,
                               const std::vector<WindowNow>& windows, const Arrangement& present,
                               std::int64_t now, bool visibleFrame) {
    if (const std::optional<std::u16string> problem = LayoutNameProblem(name))
        return Failed(u"Nothing saved: " + *problem, kLayoutBadName);
    if (present.monitors.empty())
        return Failed(u"Nothing saved: no monitor was found", kLayoutUnusable);
    std::vector<std::u16string> names;
    try {
        names = store.Names();
    } catch (const Error& error) {
        return Failed(u"Nothing saved: " + error.message(), kLayoutUnusable);
    }
    const std::optional<std::u16string> existing = StoredName(store, names, name);
    // Only a new name counts against the limit; with the store full, an existing layout can still
    // be replaced.
    if (!existing && names.size() >= kMostLayouts)
        return Failed(u"Nothing saved: " + Count(kMostLayouts, u"layout is", u"layouts are") +
                          u" the most kept; delete one first (/delete NAME)",
                      kLayoutUnusable);

    PlacesRecord layout;
    layout.arrangement = present;
    layout.savedAt = now;
    layout.visibleFrame = visibleFrame;
    LayoutCommandResult result;
    for (const WindowNow& window : windows) {
        // The windows past the limit are the last in the caller's order; the summary says how many
        // were left out.
        if (layout.windows.size() == kMostRecordWindows)
            break;
        StoodWindow stood = StoodFrom(window.who, window.place, present);
        result.lines.push_back(u"  " + WindowName(stood.program, stood.title) + u": " +
                               PlaceText(stood.place));
        layout.windows.push_back(std::move(stood));
    }
    try {
        // A name that exists is written over as it is spelled there: the registry knows one
        // value per name whatever its letter case.
        store.Write(existing ? *existing : name, EncodeRecord(layout));
    } catch (const Error& error) {
        // Returns a fresh result, so the window lines collected above are dropped and none of them
        // suggests that something was saved.
        return Failed(u"Nothing saved: " + error.message(), kLayoutUnusable);
    }
    std::u16string summary = (existing ? u"Replaced layout " : u"Saved layout ") +
                             Quoted(existing ? *existing : name) + u": " +
                             Count(layout.windows.size(), u"window", u"windows") + u" on " +
                             MonitorsText(present);
    if (layout.windows.size() < windows.size())
        summary += u"; " + Count(windows.size() - layout.windows.size(), u"window", u"windows") +
                   u" more left out (at most " +
                   IntToText(static_cast<std::int64_t>(kMostRecordWindows)) + u" are kept)";
    // The summary needs the final count, so it is built after the loop and then put ahead of the
    // window lines.
    result.lines.insert(result.lines.begin(), Sentence(std::move(summary)));
    return result;
}

LayoutCommandResult ListLayouts(LayoutStore& store, const Arrangement& present) {
    std::vector<std::u16string> names;
    try {
        names = store.Names();
    } catch (const Error& error) {
        return Failed(u"The layouts cannot be read: " + error.message(), kLayoutUnusable);
    }
    LayoutCommandResult result;
    for (const std::u16string& name : names) {
        std::u16string line = Quoted(name) + u": ";
        // Each layout has its own try, so a damaged one gets a line with its reason and the rest
        // are still listed. The exit code stays kLayoutDone. The line grows only after decoding
        // has succeeded, so on failure it holds just the name so far.
        try {
            const std::u16string text = store.Read(name);
            const PlacesRecord layout = DecodeRecord(text);
            line += Count(layout.windows.size(), u"window", u"windows") + u", saved " +
                    SavedAtText(layout.savedAt) + u" on " + MonitorsText(layout.arrangement) +
                    (SameArrangement(layout.arrangement, present) ? u", the monitors present"
                                                                  : u", other monitors");
        } catch (const Error& error) {
            line += u"cannot be read (" + error.message() + u")";
        }
        result.lines.push_back(Sentence(std::move(line)));
    }
    if (names.empty())
        result.lines.push_back(u"No layout is saved. Save one with /save NAME.");
    return result;
}

LayoutCommandResult DeleteLayout(LayoutStore& store, std::u16string_view name) {
    if (const std::optional<std::u16string> problem = LayoutNameProblem(name))
        return Failed(u"Nothing deleted: " + *problem, kLayoutBadName);
    // One try covers listing, lookup and removal, as an error from any of them means that nothing
    // is reported as deleted.
    try {
        const std::optional<std::u16string> stored = StoredName(store, store.Names(), name);
        if (!stored)
            return Failed(u"No layout is called " + Quoted(name), kLayoutUnusable);
        store.Remove(*stored);
        return {{u"Deleted layout " + Quoted(*stored) + u"."}, kLayoutDone};
    } catch (const Error& error) {
        return Failed(u"Nothing deleted: " + error.message(), kLayoutUnusable);
    }
}

// The caller tells success by record: each path that fills failure leaves it empty.
LoadedLayout LoadLayout(LayoutStore& store, std::u16string_view name) {
    LoadedLayout loaded;
    if (const std::optional<std::u16string> problem = LayoutNameProblem(name)) {
        loaded.failure = Failed(u"Nothing restored: " + *problem, kLayoutBadName);
        return loaded;
    }
    try {
        const std::optional<std::u16string> stored = StoredName(store, store.Names(), name);
        if (!stored) {
            loaded.failure = Failed(u"No layout is called " + Quoted(name), kLayoutUnusable);
            return loaded;
        }
        // Set before the record is read, so that a failure to read or decode can name the layout
        // as it is stored.
        loaded.name = *stored;
        loaded.record = DecodeRecord(store.Read(*stored));
    } catch (const Error& error) {
        loaded.record.reset();
        // The stored name is still empty when listing the names was what failed; the name as given
        // is used then.
        loaded.failure =
            Failed(u"Nothing restored: layout " + Quoted(loaded.name.empty() ? name : loaded.name) +
                       u" cannot be read (" + error.message() + u")",
                   kLayoutUnusable);
    }
    return loaded;
}

std::vector<RestoreStep> PlanRestore(const PlacesRecord& layout,
                                     const std::vector<OpenWindow>& open,
                                     const Arrangement& present) {
    // Each step starts as NotOpen, and only a match below changes that, so a window without a
    // match needs no code of its own.
    std::vector<RestoreStep> steps(layout.windows.size());
    for (std::size_t index = 0; index < steps.size(); ++index)
        steps[index].stood = index;
    for (const WindowMatch& match : MatchWindows(layout.windows, open)) {
        RestoreStep& step = steps[match.stood];
        // Set for every match, also when the window turns out not to be placeable. Whether to
        // place it is told by kind, not by open.
        step.open = match.open;
        const PresentPlace found =
            LocatePlace(layout.windows[match.stood], layout.arrangement, present);
        // Tested before the place, so that an absent monitor is reported as such and not as one
        // that moved too far.
        if (found.monitorMissing) {
            step.kind = RestoreStepKind::MonitorMissing;
        } else if (!found.place) {
            step.kind = RestoreStepKind::CannotMove;
        } else {
            step.kind = RestoreStepKind::Place;
            step.ask = {found.place->x, found.place->y, found.place->width, found.place->height,
                        found.place->maximized};
            // Kept on the step because ask describes only where the window restores to.
            step.minimized = found.place->minimized;
        }
    }
    return steps;
}

LayoutCommandResult RestoreReport(std::u16string_view name, const PlacesRecord& layout,
                                  const std::vector<RestoreStep>& steps,
                                  const std::vector<WindowReport>& reports, bool whatIf) {
    LayoutCommandResult result;
    result.lines.push_back(
        (whatIf ? u"What restoring layout " : u"Restoring layout ") + Quoted(name) + u" (" +
        Count(layout.windows.size(), u"window", u"windows") + u", saved " +
        SavedAtText(layout.savedAt) + u")" + (whatIf ? u" would do; nothing is moved:" : u":"));
    // Index of the next report to use. Only Place steps advance it: with Place, NotOpen, Place the
    // third step takes reports[1]. The reports must therefore hold one entry for each Place step
    // in plan order; a run that skipped one would shift the later lines to the wrong steps.
    std::size_t reported = 0;
    std::size_t notOpen = 0;
    std::size_t leftOut = 0;
    for (const RestoreStep& step : steps) {
        const StoodWindow& stood = layout.windows[step.stood];
        const std::u16string named = WindowName(stood.program, stood.title);
        switch (step.kind) {
        case RestoreStepKind::Place:
            if (reported < reports.size()) {
                // The run's own line for the window, without the rule row it names.
                WindowReport report = reports[reported++];
                // Setting the row on a copy makes the prefix to cut known in advance and leaves
                // the caller's report unchanged.
                report.row = 0;
                const std::u16string line = ReportLine(report);
                const std::u16string_view prefix = u"Row 0, ";
                result.lines.push_back(
                    u"  " + (line.starts_with(prefix) ? line.substr(prefix.size()) : line));
                if (!CountsAsPlaced(report.outcome))
                    result.exitCode = kLayoutNotAllPlaced;
            }
            break;
        // A window that is not open does not change the exit code: kLayoutDone speaks only of the
        // open windows.
        case RestoreStepKind::NotOpen:
            ++notOpen;
            result.lines.push_back(u"  " + named + u": not open.");
            break;
        case RestoreStepKind::MonitorMissing: {
            ++leftOut;
            // The index comes from the stored record, so it is checked against that record's
            // monitors before use. Without a valid one the line leaves out the size.
            const bool known = stood.monitor && *stood.monitor < layout.arrangement.monitors.size();
            result.lines.push_back(
                u"  " + named + u": not placed: its monitor" +
                (known ? u" (" + Size(layout.arrangement.monitors[*stood.monitor].rect) + u")"
                       : std::u16string()) +
                u" is not connected; left where it is.");
            result.exitCode = kLayoutNotAllPlaced;
            break;
        }
        case RestoreStepKind::CannotMove:
            ++leftOut;
            result.lines.push_back(
                u"  " + named + u": not placed: its monitor has moved too far; left where it is.");
            result.exitCode = kLayoutNotAllPlaced;
            break;
        }
    }
    // With no reports there is no run to sum up, so fixed words stand in for RunSummary.
    std::u16string summary =
        reports.empty() ? std::u16string(whatIf ? u"Would place no window." : u"No window placed.")
                        : RunSummary(reports);
    if (notOpen)
        summary += u" " + Count(notOpen, u"window of the layout is", u"windows of the layout are") +
                   u" not open; nothing was started.";
    if (leftOut)
        summary += u" " + Count(leftOut, u"window is", u"windows are") +
                   u" on a monitor that is not here.";
    result.lines.push_back(std::move(summary));
    return result;
}

} // namespace kf
