#include "app/layout_commands.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/layout_store.h"
#include "platform/system/minimized_placement.h"
#include "platform/system/monitors.h"
#include "platform/system/undo_store.h"
#include "platform/system/what_if_ops.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_undo.h"
#include "rules/recheck.h"
#include "rules/visible_frame.h"

#include <windows.h>

#include <ctime>

namespace kf {
namespace {

// The run's one-window step for each window of the plan that is open and has a place: the
// place's numbers go in as a rule's texts, so the step reads, judges and reports them as it
// does a rule's.
void PlaceSteps(const PlacesRecord& layout, const std::vector<RestoreStep>& steps,
                const std::vector<WindowNow>& open, WindowOps& ops, RunRecord& run) {
    for (const RestoreStep& step : steps) {
        if (step.kind != RestoreStepKind::Place || !step.open)
            continue;
        const WindowNow& window = open[*step.open];
        const PlacementAsk& ask = step.ask;
        const RuleTexts texts{layout.windows[step.stood].title, IntToText(ask.x), IntToText(ask.y),
                              IntToText(ask.width), IntToText(ask.height)};
        ApplyRuleToWindow(texts, ask.maximize, window.who.identity.window, window.who.title, ops,
                          &run, &run.areas, window.who.program);
    }
}

// A window that was minimized when the layout was saved goes back to being minimized, at its
// place to return to, without being activated. One minimized now has stayed so.
void MinimizeAsSaved(const std::vector<RestoreStep>& steps, const std::vector<WindowNow>& open,
                     const RunRecord& run, WindowOps& ops) {
    std::size_t reported = 0;
    for (const RestoreStep& step : steps) {
        if (step.kind != RestoreStepKind::Place || !step.open)
            continue;
        const bool placed =
            reported < run.reports.size() && CountsAsPlaced(run.reports[reported].outcome);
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

LayoutCommandResult RestoreLayoutNow(std::u16string_view name, bool whatIf) {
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

    RunRecord run;
    run.areas = EnumerateMonitorAreas();
    run.monitors = FullRects(run.areas);
    run.whatIf = whatIf;
    Win32FrameReader frames;
    bool kept = true;
    if (whatIf) {
        WhatIfWindowOps windows;
        VisibleFrameOps numbers(windows, frames, layout.visibleFrame);
        PlaceSteps(layout, steps, open, numbers, run);
    } else {
        Win32WindowSnapshots snapshots;
        // Kept as the run goes, each window before its first change, as /apply keeps it.
        UndoRecorder undo(snapshots, [](const UndoRecord& record) { WriteUndoRecord(record); });
        Win32WindowOps quiet(Activation::Quiet);
        KeepMinimizedOps keepMinimized(quiet);
        RecordingWindowOps recording(keepMinimized, undo);
        VisibleFrameOps numbers(recording, frames, layout.visibleFrame);
        PlaceSteps(layout, steps, open, numbers, run);
        RecheckPlaced(run.reports, numbers, run.monitors,
                      [] { Sleep(static_cast<DWORD>(kRecheckDelayMs)); });
        MinimizeAsSaved(steps, open, run, numbers);
        kept = KeepForUndo(undo);
    }
    LayoutCommandResult result = RestoreReport(loaded.name, layout, steps, run.reports, whatIf);
    if (!kept)
        result.lines.insert(
            result.lines.end() - 1,
            u"Where the windows stood could not be kept: /undo cannot put them back.");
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
