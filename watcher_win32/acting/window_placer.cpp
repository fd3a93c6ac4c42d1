#include "watcher_win32/acting/window_placer.h"

#include "platform/system/monitors.h"
#include "platform/system/process_rights.h"
#include "platform/system/window_answer.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "rules/window_run.h"
#include "watcher_win32/acting/quiet_calls.h"

#include <windows.h>

#include <optional>

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

std::int64_t Now() {
    return static_cast<std::int64_t>(GetTickCount64());
}

// How a held window stands; hidden or minimized (a click on its minimize button sends no move
// event) counts as gone: it is no longer held.
SettledWindow LookAtHeldWindow(WindowHandle window, bool visibleFrame) {
    SettledWindow state;
    HWND handle = AsHwnd(window);
    RECT rect{};
    state.exists = IsWindow(handle) && IsWindowVisible(handle) && !IsIconic(handle) &&
                   GetWindowRect(handle, &rect);
    state.rect = {rect.left, rect.top, rect.right, rect.bottom};
    state.maximized = state.exists && IsZoomed(handle);
    state.slack = state.exists ? RoundingSlackOf(handle) : 0;
    if (state.exists && !state.maximized)
        state.rect = RectInSettingsNumbers(handle, state.rect, visibleFrame);
    return state;
}

} // namespace

std::int64_t LastInputTick() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info))
        return INT64_MIN;
    // dwTime is on the 32-bit tick clock, which wraps every 49.7 days: the time since is exact.
    const DWORD since = GetTickCount() - info.dwTime;
    return Now() - static_cast<std::int64_t>(since);
}

WindowTreatment WindowPlacer::PlaceRows(const PlacementDue& due, const std::vector<Rule>& rows,
                                        bool visibleFrame, bool again) {
    const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(AsHwnd(due.handle)));
    if (treatment != WindowTreatment::Place && treatment != WindowTreatment::SetRestoredPlace)
        return treatment;
    // A program running with higher rights cannot be placed: not tried, let alone held.
    if (RefusedForRightsOf(AsHwnd(due.handle), false))
        return treatment;
    // One window, one decision: the last row that matches it and can run.
    const Rule* decides = nullptr;
    for (int row : due.rows) {
        const std::size_t index = static_cast<std::size_t>(row - 1);
        if (index < rows.size() && rows[index].Runs() && rows[index].ask)
            decides = &rows[index];
    }
    if (!decides)
        return treatment;
    // A window whose program does not answer as it appears (a program still busy starting up,
    // or hung) gets no call now, and none is recorded for undoing: it is looked at again by the
    // next survey, as a window not yet shown is, and placed by calls made once it answers.
    // Counting it as placed would leave it where it opened for good. A held window that stops
    // answering is let go instead (below): the person may have it by then.
    if (!again && AskForAnswer(AsHwnd(due.handle)) == Answer::None)
        return WindowTreatment::WaitUntilShown;
    QuietRecordedOps calls(undo_, &marks_);
    Win32WindowOps& quiet = calls.quiet;
    Win32FrameReader frames;
    VisibleFrameOps ops(calls.Calls(), frames, visibleFrame);
    RunRecord record;
    record.areas = EnumerateMonitorAreas();
    record.monitors = FullRects(record.areas);
    quiet.UseMonitors(record.areas);
    // The period runs from the request: the wait for the window to take it is part of it.
    const std::int64_t placedAt = Now();
    const PlacementOutcome outcome =
        PlaceWindow({due.handle, due.title, *decides->ask, decides->row}, ops, record,
                    Watching::Unwatched)
            .outcome;
    // A place on no monitor left the window where it was: nothing to hold it at. Nor is a
    // window whose calls the system denied. One already in place is held there all the same: a
    // program that opens at the rule's place may still jump to its own.
    const std::optional<PlacementAsk> lastAsk =
        outcome == PlacementOutcome::NoMonitor || outcome == PlacementOutcome::Refused
            ? std::nullopt
            : std::optional<PlacementAsk>(*decides->ask);
    // A minimized window only got its place to restore to: nothing on screen to hold. Nor is a
    // window that did not answer before its calls (no call was made): a call made later would
    // reach it when its program answers again, long after this placement. A busy program that
    // answered and takes its calls in late is held.
    if (lastAsk && treatment == WindowTreatment::Place && !quiet.Silent(due.handle) &&
        !quiet.Settle(due.handle).refused) {
        const bool taken = quiet.TookAsk(due.handle);
        if (again)
            held_.PlacedAgain(due.handle, placedAt, taken);
        else
            held_.Start(due, *lastAsk, placedAt, taken);
    } else if (again && quiet.Silent(due.handle)) {
        held_.Forget(due.handle); // it stopped answering while held: no call reaches it now
    }
    return treatment;
}

WindowTreatment WindowPlacer::Place(const PlacementDue& due, const std::vector<Rule>& rows,
                                    bool visibleFrame) {
    return PlaceRows(due, rows, visibleFrame, false);
}

void WindowPlacer::LookAtHeld(std::int64_t now, const std::vector<Rule>& rows, bool visibleFrame) {
    const auto look = [visibleFrame](WindowHandle window) {
        return LookAtHeldWindow(window, visibleFrame);
    };
    // The person's input counts only at the window in front (see SettlingWindows::Look).
    const auto foreground = reinterpret_cast<WindowHandle>(GetForegroundWindow());
    for (const PlacementDue& due :
         held_.Look(now, look, &EnumerateMonitorRects, LastInputTick(), foreground))
        PlaceRows(due, rows, visibleFrame, true);
}

} // namespace kf
