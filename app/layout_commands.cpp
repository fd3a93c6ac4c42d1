#include "app/layout_commands.h"
#include "app/run_output.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/layout_store.h"
#include "platform/system/monitors.h"
#include "platform/system/undo_store.h"
#include "platform/system/what_if_ops.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_undo.h"
#include "rules/visible_frame.h"
#include "rules/window_run.h"
#include "undo/recording_ops.h"
#include "watcher_win32/acting/visible_run.h"

#include <windows.h>

#include <ctime>

namespace kf {
namespace {

// The run's request for each window of the plan that is open and has a place, in the plan's
// order: the run reports them in this order, as RestoreReport reads them.
std::vector<PlacementRequest> RequestsOf(const std::vector<RestoreStep>& steps,
                                         const std::vector<WindowNow>& open) {
    std::vector<PlacementRequest> requests;
    for (const RestoreStep& step : steps) {
        if (step.kind != RestoreStepKind::Place || !step.open)
            continue;
        const WindowNow& window = open[*step.open];
        PlacementRequest request;
        request.window = window.who.identity.window;
        request.title = window.who.title;
        request.ask = step.ask;
        request.program = window.who.program;
        requests.push_back(std::move(request));
    }
    return requests;
}

// A window that was minimized when the layout was saved goes back to being minimized, at its
// place to return to, without being activated. One minimized now has stayed so. The call goes
// through `ops` so that undo takes the window down first, as the run's own calls do.
void MinimizeAsSaved(const std::vector<RestoreStep>& steps, const std::vector<WindowNow>& open,
                     const std::vector<WindowReport>& reports, WindowOps& ops) {
    std::size_t reported = 0;
    for (const RestoreStep& step : steps) {
        if (step.kind != RestoreStepKind::Place || !step.open)
            continue;
        const bool placed = reported < reports.size() && CountsAsPlaced(reports[reported].outcome);
        ++reported;
        const HWND window = reinterpret_cast<HWND>(open[*step.open].who.identity.window);
        if (step.minimized && placed && !IsIconic(window))
            ops.Show(open[*step.open].who.identity.window, SW_SHOWMINNOACTIVE);
    }
}

} // namespace

LayoutCommandResult SaveLayoutNow(std::u16string_view name) {
    RegistryLayoutStore store;
    const bool visibleFrame = ReadNumbersAreVisibleFrame();
    return SaveLayout(store, name, VisibleMainWindowsNow(visibleFrame), PresentArrangement(),
                      static_cast<std::int64_t>(std::time(nullptr)), visibleFrame);
}

LayoutCommandResult RestoreLayoutNow(std::u16string_view name, bool whatIf,
                                     const std::function<BetweenWindows()>& between) {
    RegistryLayoutStore store;
    const LoadedLayout loaded = LoadLayout(store, name);
    if (!loaded.record)
        return loaded.failure;
    const PlacesRecord& layout = *loaded.record;
    // The layout's places are in the numbers it was saved in, whatever the setting is now.
    const std::vector<WindowNow> open = VisibleMainWindowsNow(layout.visibleFrame);
    std::vector<OpenWindow> who;
    for (const WindowNow& window : open)
        who.push_back(window.who);
    const std::vector<RestoreStep> steps = PlanRestore(layout, who, PresentArrangement());

    const std::vector<PlacementRequest> requests = RequestsOf(steps, open);
    std::vector<MonitorArea> areas = EnumerateMonitorAreas();
    std::vector<WindowReport> reports;
    bool kept = true;
    if (whatIf) {
        RunRecord run;
        run.monitors = FullRects(areas);
        run.areas = std::move(areas);
        run.whatIf = true;
        WhatIfWindowOps windows(true); // as PlaceGivenWindowsQuietly
        Win32FrameReader frames;
        VisibleFrameOps numbers(windows, frames, layout.visibleFrame);
        PlaceWindows(requests, numbers, run, Watching::Unwatched);
        reports = std::move(run.reports);
    } else {
        Win32WindowSnapshots snapshots;
        // Kept as the run goes, each window before its first change, as /apply keeps it: a
        // restore whose calls changed no window after all keeps the record of the run before.
        UndoKeptEarly keeping;
        UndoRecorder undo(snapshots, keeping.Early());
        bool stopped = false; // once stopped, no window gets any call
        const std::function<BetweenWindows()> breakIn = [&] {
            if (!stopped && between && between() == BetweenWindows::Stop)
                stopped = true;
            return stopped ? BetweenWindows::Stop : BetweenWindows::GoOn;
        };
        reports = PlaceGivenWindowsQuietly(requests, undo, std::move(areas), layout.visibleFrame,
                                           WaitBeforeRecheck,
                                           between ? breakIn : std::function<BetweenWindows()>());
        if (!stopped) {
            Win32WindowOps quiet(Activation::Quiet);
            RecordingWindowOps recording(quiet, undo);
            MinimizeAsSaved(steps, open, reports, recording);
        }
        kept = keeping.Keep(undo);
    }
    LayoutCommandResult result = RestoreReport(loaded.name, layout, steps, reports, whatIf);
    if (!kept)
        result.lines.insert(result.lines.end() - 1, kUndoNotKeptLine);
    return result;
}

LayoutCommandResult ListLayoutsNow() {
    RegistryLayoutStore store;
    return ListLayouts(store, PresentArrangement());
}

LayoutCommandResult DeleteLayoutNow(std::u16string_view name) {
    RegistryLayoutStore store;
    return DeleteLayout(store, name);
}

std::vector<std::u16string> LayoutNames() {
    try {
        RegistryLayoutStore store;
        return store.Names();
    } catch (const Error&) {
        return {};
    }
}

} // namespace kf
