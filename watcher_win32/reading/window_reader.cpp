/*
 * Gathers what the watch loop needs to know of top-level windows and caches the costly answers by
 * window handle. Survey refreshes the list of windows when asked and passes each one through Look,
 * whose questions come back into the caches. Standings is then given that survey and adds the
 * rectangles of main windows, with a cache of its own. Each pass advances a counter and stamps the
 * entries it meets; those left with an older stamp are swept, so that a reused handle does not
 * keep another window's answers.
 */
#include "watcher_win32/reading/window_reader.h"

#include "core/desktop.h"
#include "core/text.h"
#include "platform/system/enumerate.h"
#include "platform/system/file_names.h"
#include "platform/system/window_facts.h"
#include "platform/wide.h"
#include "watcher_decisions/ignore_rules.h"

#include <algorithm>

namespace kf {
namespace {

WindowHandle AsHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

bool IsKestrafoldImage(DWORD processId) {
    const std::optional<std::u16string> path = Win32ProcessQueries().ImagePath(processId);
    return path && FoldAsciiCase(ProgramFileName(*path)) == u"kestrafold.exe";
}

} // namespace

std::u16string StoredTitle(HWND window) {
    // One element more than the longest title, for the terminating null. A longer title is cut to
    // kMaxTitleLength, and a failed read gives an empty one.
    wchar_t buffer[kMaxTitleLength + 1] = {};
    const int length = InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
    return FromWide(
        buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kMaxTitleLength))));
}

bool TopLevelVisible(HWND window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool WindowReader::InKestrafold(DWORD processId) {
    if (processId == GetCurrentProcessId())
        return true;
    // The answer is kept for each process, since a program's windows share it; Survey empties the
    // map when windows have gone, as the system reuses process ids.
    auto found = kestrafoldProcesses_.find(processId);
    if (found == kestrafoldProcesses_.end())
        found = kestrafoldProcesses_.emplace(processId, IsKestrafoldImage(processId)).first;
    return found->second;
}

bool WindowReader::Ignored(HWND window) {
    auto found = ignored_.find(window);
    if (found != ignored_.end()) {
        // Counted once per survey, however often the window is asked about, because Survey
        // compares the count with the size of ignored_. With three entries known and one window
        // gone, counting another twice would give 3 of 3, and the gone window's entry would be
        // kept.
        if (found->second.lastSurvey != surveyCount_) {
            found->second.lastSurvey = surveyCount_;
            ++lookedUp_;
        }
        return found->second.ignored;
    }
    wchar_t className[256] = {};
    const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return Ignored(window, FromWide(className, static_cast<std::size_t>(std::max(length, 0))),
                   processId);
}

bool WindowReader::Ignored(HWND window, const std::u16string& className, DWORD processId) {
    auto found = ignored_.find(window);
    // The entry exists, so the other overload answers from it and stamps it without coming back
    // here; the class and process passed in are then not used.
    if (found != ignored_.end())
        return Ignored(window);
    const bool ignored = IsIgnoredWindow(className, InKestrafold(processId));
    ignored_.emplace(window, IgnoredEntry{ignored, surveyCount_});
    ++lookedUp_;
    return ignored;
}

SurveyedWindow WindowReader::Look(HWND window, LookDepth depth,
                                  const std::vector<RowTarget>& ruleTargets) {
    // Handed over as questions, not answers: each system call is made only if LookAtWindow asks
    // for that fact.
    struct Facts {
        WindowReader& reader;
        HWND window;
        bool Visible() const { return TopLevelVisible(window); }
        bool Ignored() const { return reader.Ignored(window); }
        std::u16string Title() const { return StoredTitle(window); }
        std::u16string Program() const { return reader.programs_.ProgramOf(window); }
    } facts{*this, window};
    return LookAtWindow(AsHandle(window), depth, facts, ruleTargets, SameFileName);
}

void WindowReader::Created(HWND window) {
    // A creation may be reported for a window the last listing already found; a second entry would
    // have it surveyed twice.
    if (std::find(listed_.begin(), listed_.end(), window) == listed_.end())
        listed_.push_back(window);
}

void WindowReader::ReadStanding(HWND window, const SurveyedWindow& looked, std::size_t index,
                                std::vector<StandingWindow>& standings) {
    if (looked.ignored)
        return;
    auto found = mainWindows_.find(window);
    if (found == mainWindows_.end()) {
        MainEntry entry;
        wchar_t className[256] = {};
        const int length = GetClassNameW(window, className, static_cast<int>(std::size(className)));
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        // Known never to be placed: it counts as shown, and as no main window, for good.
        entry.shown =
            IsIgnoredWindow(FromWide(className, static_cast<std::size_t>(std::max(length, 0))),
                            InKestrafold(processId));
        found = mainWindows_.emplace(window, std::move(entry)).first;
    }
    MainEntry& entry = found->second;
    entry.lastLook = placesLook_;
    if (!entry.shown) {
        if (!TopLevelVisible(window))
            return;
        const WindowFacts facts = ReadWindowFacts(window);
        const WindowTreatment treatment = TreatmentFor(facts);
        // Cloaked or of no size yet, it is judged again at the next look.
        entry.shown = TreatmentLasts(facts);
        entry.main =
            treatment == WindowTreatment::Place || treatment == WindowTreatment::SetRestoredPlace;
    }
    RECT rect{};
    if (!entry.main || !GetWindowRect(window, &rect))
        return;
    // Skipped windows leave gaps, so the index kept is the one in the survey: main windows at 1
    // and 4 give two standings with 1 and 4, by which the caller finds their titles.
    standings.push_back({window, {rect.left, rect.top, rect.right, rect.bottom}, index});
}

std::vector<StandingWindow> WindowReader::Standings(const std::vector<SurveyedWindow>& survey) {
    std::vector<StandingWindow> standings;
    standings.reserve(survey.size());
    // Advanced before the loop, which stamps entries with it; the erase below then drops those
    // this look did not reach. It is separate from surveyCount_ because not every survey is
    // followed by a look at the places.
    ++placesLook_;
    for (std::size_t index = 0; index < survey.size(); ++index)
        ReadStanding(reinterpret_cast<HWND>(survey[index].handle), survey[index], index, standings);
    std::erase_if(mainWindows_,
                  [&](const auto& item) { return item.second.lastLook != placesLook_; });
    return standings;
}

std::vector<SurveyedWindow> WindowReader::Survey(bool listAll, LookDepth depth,
                                                 const std::vector<RowTarget>& ruleTargets) {
    std::vector<SurveyedWindow> windows;
    windows.reserve(listed_.size() + 64);
    ++surveyCount_;
    lookedUp_ = 0;
    if (listAll) {
        listed_.clear();
        ForEachTopLevelWindow([&](HWND window) { listed_.push_back(window); });
    }
    for (HWND window : listed_)
        windows.push_back(Look(window, depth, ruleTargets));
    // Forgets what it knew of windows that are gone, hidden or no longer looked up, so that a
    // reused handle is looked up afresh; usually every known window was looked up again and
    // there is nothing to sweep.
    if (lookedUp_ != ignored_.size()) {
        std::erase_if(ignored_,
                      [&](const auto& item) { return item.second.lastSurvey != surveyCount_; });
        kestrafoldProcesses_.clear();
    }
    programs_.EndPass();
    return windows;
}

} // namespace kf
