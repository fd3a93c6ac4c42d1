#include "watcher_decisions/survey_pacer.h"

#include <algorithm>

namespace kf {

SurveyPacer::SurveyPacer(std::int64_t nowMs) : lastChangeMs_(nowMs), nextMs_(nowMs + kFastMs) {}

void SurveyPacer::Changed(std::int64_t nowMs) {
    lastChangeMs_ = nowMs;
    if (eventsTrusted_)
        return; // the events tell of what follows
    periodMs_ = kFastMs;
    const std::int64_t wait =
        std::max(kFastMs, std::min(SlowestMs(lastDurationMs_), kDutyFactor * lastDurationMs_));
    nextMs_ = std::min(nextMs_, nowMs + wait);
}

std::int64_t SurveyPacer::Backoff(std::int64_t nowMs) const {
    if (eventsTrusted_)
        return kSafetyNetMs;
    if (nowMs - lastChangeMs_ < kHoldFastMs)
        return kFastMs;
    return std::min(SlowestMs(lastDurationMs_), periodMs_ * 2);
}

void SurveyPacer::Surveyed(std::int64_t startMs, std::int64_t endMs, bool changed) {
    if (changed)
        lastChangeMs_ = endMs;
    lastDurationMs_ = std::max<std::int64_t>(0, endMs - startMs);
    periodMs_ = Backoff(endMs);
    // The duty limit may stretch the fast steps, but not past the slowest period, which keeps
    // renames placed within a second; only a survey that itself takes longer than half of that
    // stretches it further.
    std::int64_t wait =
        std::max(periodMs_, std::min(SlowestMs(lastDurationMs_), kDutyFactor * lastDurationMs_));
    wait = std::max(wait, 2 * lastDurationMs_);
    nextMs_ = startMs + wait;
}

std::uint64_t SurveyFingerprint(const std::vector<SurveyedWindow>& windows) {
    // FNV-1a per window, summed so that the order does not count.
    std::uint64_t sum = 0;
    for (const SurveyedWindow& window : windows) {
        std::uint64_t hash = 14695981039346656037ULL;
        const auto mix = [&hash](std::uint64_t value) {
            for (int byte = 0; byte < 8; ++byte, value >>= 8) {
                hash ^= value & 0xFF;
                hash *= 1099511628211ULL;
            }
        };
        mix(static_cast<std::uint64_t>(window.handle));
        mix(window.visible ? 1 : 0);
        mix(window.title.size());
        for (char16_t unit : window.title)
            mix(unit);
        sum += hash;
    }
    return sum;
}

} // namespace kf
