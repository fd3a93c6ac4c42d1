#include "watcher_win32/remembering/put_back.h"

#include "core/text.h"
#include "desktop_memory/memory.h"
#include "desktop_memory/restore_run.h"
#include "platform/system/enumerate.h"
#include "platform/system/monitors.h"
#include "platform/system/what_if_ops.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_program.h"
#include "platform/system/window_undo.h"
#include "rules/visible_frame.h"
#include "watcher_decisions/ignore_rules.h"
#include "watcher_decisions/placement_tracker.h"
#include "watcher_decisions/window_kind.h"
#include "watcher_win32/acting/visible_run.h"
#include "watcher_win32/reading/window_reader.h"

namespace kf {
namespace {

bool IsMainWindow(HWND window, LONG style) {
    const WindowTreatment treatment = TreatmentFor(ReadWindowFacts(window, style));
    return treatment == WindowTreatment::Place || treatment == WindowTreatment::SetRestoredPlace;
}

} // namespace

std::vector<OpenWindow> OpenMainWindows() {
    std::vector<HWND> listed;
    ForEachTopLevelWindow([&](HWND window) { listed.push_back(window); });
    WindowReader reader; // its look at each window: whether it is one never placed
    WindowPrograms programs;
    ProcessStarts starts; // each program's start read once, not once per window
    std::vector<OpenWindow> open;
    for (HWND window : listed) {
        // A top-level window's own WS_VISIBLE says whether it is shown (TopLevelVisible); the
        // one read of its style tells its kind as well.
        const LONG style = GetWindowLongW(window, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        // Its class and process, read for who it is, also say whether it is one never placed.
        WindowIdentity identity = IdentityOf(window, &starts);
        if (reader.Ignored(window, identity.className, identity.processId) ||
            !IsMainWindow(window, style))
            continue;
        open.push_back({std::move(identity), programs.ProgramOf(window), StoredTitle(window)});
    }
    return open;
}

StoredRunResult PutBackWindows(const PlacesRecord& record, const Arrangement& present,
                               const std::vector<RowTarget>& ruleTargets, UndoRecorder* undo,
                               RunKind kind, const std::function<void()>& recheckWait,
                               MaximizeOnRestore* marks) {
    const std::vector<OpenWindow> open = OpenMainWindows();
    std::vector<bool> ruled;
    for (const OpenWindow& window : open)
        ruled.push_back(MatchesAnyRule(window.title, window.program, ruleTargets));
    const std::vector<RestoreStep> steps = PlanRestore(record, open, present);
    const std::vector<PlacementRequest> requests = RestoreRequestsOf(steps, open, ruled);
    StoredRunResult result;
    if (kind == RunKind::WhatIf || !undo) {
        WhatIfWindowOps nothing(true); // as PlaceGivenWindowsQuietly
        Win32FrameReader frames;
        VisibleFrameOps numbers(nothing, frames, record.visibleFrame);
        result = RunRestore(requests, numbers, EnumerateMonitorAreas(), RunKind::WhatIf);
    } else {
        // Who each window is was read just now: its undo record takes that as read.
        std::vector<KnownWindow> known;
        for (const OpenWindow& window : open)
            known.push_back({window.identity, window.title});
        const KnownWindowsForRun knownForRun(*undo, std::move(known));
        // The places are in the numbers they were kept in, whatever the setting is now.
        result = RestoreResult(PlaceGivenWindowsQuietly(
            requests, *undo, EnumerateMonitorAreas(), record.visibleFrame, recheckWait, {}, marks));
    }
    // The windows whose monitor is away are named before the summary.
    std::vector<std::u16string> missing;
    for (const RestoreStep& step : steps) {
        if (step.kind != RestoreStepKind::MonitorMissing || !step.open)
            continue;
        const std::size_t stood = step.stood;
        const std::u16string& program = record.windows[stood].program;
        missing.push_back(u"Not put back " + program + (program.empty() ? u"" : u" ") +
                          Quoted(record.windows[stood].title) +
                          u": the monitor it stood on is not present.");
    }
    result.lines.insert(result.lines.end() - 1, missing.begin(), missing.end());
    return result;
}

} // namespace kf
