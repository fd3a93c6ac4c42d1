#include "rescue/rescue_run.h"

#include "core/text.h"
#include "rules/recheck.h"
#include "rules/window_run.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace kf {
namespace {

constexpr std::size_t kNamedAtMost = 3;

std::u16string Concat(std::initializer_list<std::u16string_view> parts) {
    std::u16string text;
    for (const auto part : parts)
        text += part;
    return text;
}

std::u16string Numbers(const WindowRect& rect) {
    return Concat({IntToText(rect.left), u", ", IntToText(rect.top), u", ",
                   IntToText(std::int64_t{rect.right} - rect.left), u" x ",
                   IntToText(std::int64_t{rect.bottom} - rect.top)});
}

std::u16string Count(std::size_t count) {
    return IntToText(static_cast<std::int64_t>(count));
}

std::u16string Windows(std::size_t count) {
    return Concat({Count(count), count == 1 ? u" window" : u" windows"});
}

// `"A" (why), "B" (why), "C" (why) and 2 more`
std::u16string NameList(const std::vector<const WindowReport*>& reports) {
    std::u16string text;
    for (std::size_t index = 0; index < reports.size() && index < kNamedAtMost; ++index) {
        if (index > 0)
            text += u", ";
        text += Concat(
            {u"\"", reports[index]->title, u"\" (", ReportOutcomeText(*reports[index]), u")"});
    }
    if (reports.size() > kNamedAtMost)
        text += Concat({u" and ", Count(reports.size() - kNamedAtMost), u" more"});
    return text;
}

// How the window is looked at: minimized, by the place it restores to; maximized, where it is
// maximized, keeping the size it restores to; else where it stands, with its borders.
std::optional<LostWindowLook> LookOf(const RescueCandidate& candidate, const SettledWindow& now,
                                     WindowOps& ops) {
    LostWindowLook look;
    if (now.minimized) {
        if (!candidate.restored)
            return std::nullopt; // where it would open is not known: no reason to move it
        look.standing = *candidate.restored;
        look.maximized = candidate.restoresMaximized;
    } else if (now.maximized) {
        look.standing = now.rect;
        look.restored = candidate.restored;
        look.maximized = true;
    } else {
        look.standing = now.rect;
        look.margins = ops.Margins(candidate.window);
    }
    return look;
}

// A window that did not take the place asked, yet stands now where it can be reached, is back in
// sight all the same: a program that keeps a least size larger than the work area, or that
// puts itself a little way off where it is moved, is not lost any more. Its report says where
// it stands rather than where it was asked to go.
void CountInReach(WindowReport& report, const std::optional<FrameMargins>& margins,
                  const std::vector<MonitorArea>& monitors) {
    // A maximize not taken is not judged by where the window stands.
    if (report.outcome != PlacementOutcome::NotTaken || !report.ask || report.ask->maximize ||
        !report.settledRect || !IsReachable(*report.settledRect, margins, monitors))
        return;
    const WindowRect& rect = *report.settledRect;
    const auto extent = [](std::int32_t low, std::int32_t high) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t{high} - low, std::numeric_limits<std::int32_t>::max()));
    };
    report.outcome = PlacementOutcome::Placed;
    report.ask = PlacementAsk{rect.left, rect.top, extent(rect.left, rect.right),
                              extent(rect.top, rect.bottom), false};
}

} // namespace

bool BroughtBack(PlacementOutcome outcome) {
    return outcome == PlacementOutcome::Placed;
}

int RescueResult::ExitCode() const {
    for (const WindowReport& report : reports)
        if (!BroughtBack(report.outcome))
            return 1;
    return 0;
}

RescueResult BringBackLostWindows(const std::vector<RescueCandidate>& windows, WindowOps& ops,
                                  const std::vector<MonitorArea>& monitors, bool whatIf,
                                  const std::function<void()>& recheckWait) {
    RescueResult result;
    // What the rescue decides: which windows are lost and where each goes. The placing is the
    // run every placement goes through, so a window whose program runs with higher rights gets
    // no call at all, and the reach and in-place checks are those of every run nobody watches.
    std::vector<PlacementRequest> requests;
    std::vector<std::optional<FrameMargins>> margins; // each request's window's, before the move
    for (const RescueCandidate& candidate : windows) {
        const SettledWindow now = ops.Look(candidate.window);
        if (!now.exists)
            continue;
        const std::optional<LostWindowLook> look = LookOf(candidate, now, ops);
        if (!look)
            continue;
        const std::optional<PlacementAsk> ask = RescuePlace(*look, monitors);
        if (!ask)
            continue;
        requests.push_back({candidate.window, candidate.title, *ask});
        result.from.push_back(look->standing);
        margins.push_back(look->margins);
    }
    RunRecord record;
    record.monitors = FullRects(monitors);
    record.areas = monitors;
    record.whatIf = whatIf;
    PlaceWindows(requests, ops, record, Watching::Unwatched);
    result.reports = std::move(record.reports); // one per request, in their order
    if (!whatIf && recheckWait)
        RecheckPlaced(result.reports, ops, record.monitors, recheckWait);
    for (std::size_t index = 0; index < result.reports.size(); ++index)
        CountInReach(result.reports[index], margins[index], monitors);
    for (std::size_t index = 0; index < result.reports.size(); ++index)
        result.lines.push_back(RescueLine(result.reports[index], result.from[index]));
    result.lines.push_back(RescueSummary(result.reports, whatIf));
    return result;
}

std::u16string RescueLine(const WindowReport& report, const WindowRect& from) {
    std::u16string line = Concat({u"\"", report.title, u"\" at ", Numbers(from), u": "});
    if (BroughtBack(report.outcome) && report.ask) {
        line += Concat({report.whatIf ? u"would be brought back to " : u"brought back to ",
                        Numbers(AskedRect(*report.ask)),
                        report.opensUnmaximized ? kOpensUnmaximizedNote
                                                : (report.ask->maximize ? u" and maximized" : u""),
                        report.movedBack ? u" (moved back by the program once)" : u""});
    } else {
        line += Concat({report.whatIf ? u"would not be brought back: " : u"not brought back: ",
                        ReportOutcomeText(report)});
        if (report.outcome == PlacementOutcome::NotTaken && report.settledRect)
            line += Concat({u" (it is at ", Numbers(*report.settledRect), u")"});
    }
    line += u'.';
    return line;
}

std::u16string RescueSummary(const std::vector<WindowReport>& reports, bool whatIf) {
    if (reports.empty())
        return u"No window is lost: every visible main window can be reached on a monitor.";
    std::vector<const WindowReport*> notBack;
    for (const WindowReport& report : reports)
        if (!BroughtBack(report.outcome))
            notBack.push_back(&report);
    const std::u16string_view verb = whatIf ? u"Would bring back " : u"Brought back ";
    std::u16string line =
        notBack.empty() ? Concat({verb, Windows(reports.size())})
                        : Concat({verb, Count(reports.size() - notBack.size()), u" of ",
                                  Windows(reports.size()),
                                  whatIf ? u"; would not bring back: " : u"; not brought back: ",
                                  NameList(notBack)});
    line += u'.';
    return line;
}

} // namespace kf
