#include "watcher_win32/acting/window_placer.h"

#include "platform/system/minimized_placement.h"
#include "platform/system/monitors.h"
#include "platform/system/process_rights.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "rules/window_run.h"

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
    Win32WindowOps quiet(Activation::Quiet);
    KeepMinimizedOps keepMinimized(quiet);
    RecordingWindowOps recording(keepMinimized, undo_);
    Win32FrameReader frames;
    VisibleFrameOps ops(recording, frames, visibleFrame);
    RunRecord record;
    record.areas = EnumerateMonitorAreas();
    record.monitors = FullRects(record.areas);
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
    // A minimized window only got its place to restore to: nothing on screen to hold.
    if (lastAsk && treatment == WindowTreatment::Place && !quiet.Settle(due.handle).refused) {
        const bool taken = quiet.TookAsk(due.handle);
        if (again)
            held_.PlacedAgain(due.handle, placedAt, taken);
        else
            held_.Start(due, *lastAsk, placedAt, taken);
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
    for (const PlacementDue& due : held_.Look(now, look, &EnumerateMonitorRects, LastInputTick()))
        PlaceRows(due, rows, visibleFrame, true);
}

} // namespace kf
