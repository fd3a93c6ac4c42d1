#pragma once
// When the watcher surveys the top-level windows, and whether it may rely on window events.
//
// Where the system reports windows being created, renamed and brought to the front (Windows
// does; Wine 8 reports only their creation), the events say nearly everything (a window created
// hidden is looked at again for a while, as most programs show theirs at once) and the survey is
// only a rare safety net. Where
// it does not, the survey is the only way to notice a window shown or renamed: it runs at a
// fast period while things change and backs off, step by step, while nothing does, but never
// so far that a renamed window waits more than about a second. A survey never takes more than
// a small share of the time: on a slow system, or with very many windows, its period grows
// with its own duration.
//
// Whether events arrive is learned at run time, never assumed: one report of a window renamed
// (a probe of the watcher's own, or any other program's window) is enough.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "watcher_decisions/placement_tracker.h"

namespace kf {

// Times are milliseconds on a steady clock (GetTickCount64 on Windows).
class SurveyPacer {
public:
    // The period while windows change, and for kHoldFastMs after the last change.
    static constexpr std::int64_t kFastMs = 100;
    static constexpr std::int64_t kHoldFastMs = 2000;
    // Without events, a window shown or renamed is found within this long after the survey
    // before, the survey that finds it included, and so placed within a second: the slowest
    // period is this less twice the last survey's duration. Each window costs a question per
    // survey (under Wine a round trip to its server), so the longer the period, the less an
    // idle watcher costs.
    static constexpr std::int64_t kRenameBoundMs = 850;
    static std::int64_t SlowestMs(std::int64_t surveyMs) {
        return std::max(kFastMs, kRenameBoundMs - 2 * surveyMs);
    }
    // The period where events arrive: the survey only catches what no event told of.
    static constexpr std::int64_t kSafetyNetMs = 5000;
    // A survey waits at least this many times as long as the last one took.
    static constexpr std::int64_t kDutyFactor = 8;
    // Where window creations are reported, a survey looks at the windows it already knows and
    // those reported since, and lists every top-level window afresh only this often (listing
    // costs Wine's server a question per window).
    static constexpr std::int64_t kFullListMs = 10000;

    explicit SurveyPacer(std::int64_t nowMs);

    // A window was reported renamed: the system delivers these events.
    void EventsArrive() { eventsTrusted_ = true; }
    bool EventsTrusted() const { return eventsTrusted_; }

    // Something changed that the survey should follow closely (a window reported created).
    void Changed(std::int64_t nowMs);

    // A window's creation was reported: new windows need not be searched for on every survey.
    void CreationReported() { creationsReported_ = true; }
    // Whether the survey due now must list every top-level window, rather than look at the
    // windows it knows. `Listed` tells when it last did.
    bool MustListWindows(std::int64_t nowMs) const {
        return !creationsReported_ || nowMs - listedMs_ >= kFullListMs;
    }
    void Listed(std::int64_t nowMs) { listedMs_ = nowMs; }

    // A survey ran from `startMs` to `endMs`; `changed`: it found the windows different from
    // the survey before (one appeared, went, was shown, hidden or renamed).
    void Surveyed(std::int64_t startMs, std::int64_t endMs, bool changed);

    // When the next survey is due.
    std::int64_t NextSurveyMs() const { return nextMs_; }

private:
    std::int64_t Backoff(std::int64_t nowMs) const;

    bool eventsTrusted_ = false;
    bool creationsReported_ = false;
    std::int64_t listedMs_ = 0;
    std::int64_t lastChangeMs_;
    std::int64_t periodMs_ = kFastMs; // the back-off's current step
    std::int64_t lastDurationMs_ = 0;
    std::int64_t nextMs_;
};

// A digest of what a survey saw (handles, visibility, titles; not their order, which changes
// whenever another window comes to the front): equal digests mean, with overwhelming
// likelihood, that nothing changed between two surveys.
std::uint64_t SurveyFingerprint(const std::vector<SurveyedWindow>& windows);

} // namespace kf
