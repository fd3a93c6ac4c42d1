/*
 * Narrows a survey to the windows a rescue may move, then passes them to BringBackLostWindows
 * through a stack of window calls. The real run and the what-if run share one path: they differ in
 * the calls at the bottom of the stack, the whatIf flag and the recheck wait, which the what-if
 * run leaves empty.
 */
#include "watcher_win32/acting/lost_windows_run.h"

#include "platform/system/minimized_placement.h"
#include "platform/system/what_if_ops.h"
#include "platform/system/window_facts.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "rules/visible_frame.h"
#include "watcher_decisions/window_kind.h"
#include "watcher_win32/acting/quiet_calls.h"

namespace kf {
namespace {

HWND AsHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

RescueResult Run(const std::vector<SurveyedWindow>& survey, WindowOps& ops,
                 const std::vector<MonitorArea>& monitors, bool visibleFrame, bool whatIf,
                 const std::function<void()>& recheckWait) {
    Win32FrameReader frames;
    VisibleFrameOps inFrameNumbers(ops, frames, visibleFrame);
    return BringBackLostWindows(RescueCandidatesOf(survey), inFrameNumbers, monitors, whatIf,
                                recheckWait);
}

} // namespace

std::vector<RescueCandidate> RescueCandidatesOf(const std::vector<SurveyedWindow>& survey) {
    std::vector<RescueCandidate> candidates;
    for (const SurveyedWindow& window : survey) {
        if (!window.visible || window.ignored)
            continue;
        const HWND handle = AsHwnd(window.handle);
        // Read anew, because a title-first survey leaves visible true for a window whose title
        // matched no rule, without having asked the system.
        const WindowFacts facts = ReadWindowFacts(handle);
        const WindowTreatment treatment = TreatmentFor(facts);
        if (treatment != WindowTreatment::Place && treatment != WindowTreatment::SetRestoredPlace)
            continue;
        RescueCandidate candidate{window.handle, window.title};
        // The rectangle such a window has now is not the one it restores to, so that place is read
        // separately. If the read fails, the window stays a candidate without one.
        if (facts.minimized || IsZoomed(handle)) {
            const SettledWindow restored = ReadRestoredPlace(handle);
            if (restored.exists) {
                candidate.restored = restored.rect;
                // True only for a minimized window that will open maximized; one maximized on
                // screen now gets false, even if restored.maximized is set.
                candidate.restoresMaximized = facts.minimized && restored.maximized;
            }
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

RescueResult RescueLostWindows(const std::vector<SurveyedWindow>& survey, UndoRecorder& undo,
                               const std::vector<MonitorArea>& monitors, bool visibleFrame,
                               const std::function<void()>& recheckWait, MaximizeOnRestore* marks) {
    // Must outlive the run, since Calls() returns a reference into this object.
    QuietRecordedOps calls(undo, marks);
    return Run(survey, calls.Calls(), monitors, visibleFrame, false, recheckWait);
}

RescueResult RescueLostWindowsWhatIf(const std::vector<SurveyedWindow>& survey,
                                     const std::vector<MonitorArea>& monitors, bool visibleFrame) {
    WhatIfWindowOps windows(true); // as `/rescue`
    return Run(survey, windows, monitors, visibleFrame, true, {});
}

} // namespace kf
