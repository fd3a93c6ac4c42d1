#pragma once
// What the watcher reads of the desktop: the top-level windows, and of each its title, whether it
// is visible and whether it is one never placed. Under Wine every question about another
// program's window is a round trip to its server, so the reader asks as little as it can: the
// list of windows is kept between surveys (windows reported created are added to it), a window's
// class and process are looked up once, and an idle survey reads titles first
// (watcher_decisions/window_look.h). No window is ever sent a message.

#include "platform/system/window_program.h"
#include "rules/row_target.h"
#include "watcher_decisions/placement_tracker.h"
#include "watcher_decisions/window_look.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kf {

// The title as the system keeps it: never a message to the window, so neither a busy window nor
// Wine's server is asked more than once.
std::u16string StoredTitle(HWND window);

// A top-level window's parent is the desktop, which is always visible: its own style says it all
// (IsWindowVisible would ask Wine's server for its parents as well).
bool TopLevelVisible(HWND window);

// Where a visible main window stands, as a survey that reads the places finds it: its outer
// rectangle (which also changes when it is minimized, maximized or restored), and where the
// survey's look at it is (its title).
struct StandingWindow {
    HWND window = nullptr;
    WindowRect rect;
    std::size_t survey = 0; // index in the survey's windows
};

class WindowReader {
public:
    // Looks at every listed window; with `listAll` the top-level windows are listed afresh first.
    // `ruleTargets`: the runnable rows' texts, parsed (for LookDepth::TitleFirst, and for reading
    // programs only where some row names one).
    std::vector<SurveyedWindow> Survey(bool listAll, LookDepth depth,
                                       const std::vector<RowTarget>& ruleTargets);
    // Where each visible main window of `survey` (the survey just made) stands: one question a
    // main window (its rectangle) beyond what the survey asked. Whether a window is a main
    // window is looked up once, when it is first seen visible (its class and process: whether
    // it is one never placed; then its kind); a window seen hidden is asked only for its style
    // until it is shown.
    std::vector<StandingWindow> Standings(const std::vector<SurveyedWindow>& survey);
    // One window, as a survey looks at it.
    SurveyedWindow Look(HWND window, LookDepth depth, const std::vector<RowTarget>& ruleTargets);
    // A window reported created: looked at by every survey from now on.
    void Created(HWND window);
    // A window reported destroyed: its handle may come back as another window.
    void Destroyed(HWND window) {
        ignored_.erase(window);
        mainWindows_.erase(window);
        programs_.Forget(window);
    }
    // Never placed (the shell's, the input method's, this program's own windows): its class and
    // process looked up once.
    bool Ignored(HWND window);
    // The same for a window whose class and process are read already (for its identity).
    bool Ignored(HWND window, const std::u16string& className, DWORD processId);

private:
    bool InKestrafold(DWORD processId);
    void ReadStanding(HWND window, const SurveyedWindow& looked, std::size_t index,
                      std::vector<StandingWindow>& standings);

    std::vector<HWND> listed_; // every top-level window as last listed, and those created since
    // Class and process looked up once per window: an idle survey then asks only for the
    // visibility and the title.
    struct IgnoredEntry {
        bool ignored = false;
        std::uint32_t lastSurvey = 0; // the survey that last looked it up
    };
    std::unordered_map<HWND, IgnoredEntry> ignored_;
    std::unordered_map<DWORD, bool> kestrafoldProcesses_;
    WindowPrograms programs_; // asked only where some row names a program
    // For the surveys that read places: whether a visible window is a main window, kept while it
    // stays visible (a survey reading places that finds it hidden or gone forgets it).
    struct MainEntry {
        bool shown = false; // judged for good: `main` is known
        bool main = false;
        std::uint32_t lastLook = 0;
    };
    std::unordered_map<HWND, MainEntry> mainWindows_;
    std::uint32_t placesLook_ = 0;
    std::uint32_t surveyCount_ = 0;
    std::size_t lookedUp_ = 0; // windows looked up in ignored_ during the current survey
};

} // namespace kf
