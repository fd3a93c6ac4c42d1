#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "watcher_decisions/survey_pacer.h"

namespace kf {
namespace {

// Runs surveys when the pacer asks, each taking `durationMs`, the ones at the listed times
// finding a change; returns the gaps between consecutive surveys up to `untilMs`.
std::vector<std::int64_t> Gaps(SurveyPacer& pacer, std::int64_t untilMs,
                               const std::vector<std::int64_t>& changesAt = {},
                               std::int64_t durationMs = 0) {
    std::vector<std::int64_t> gaps;
    std::int64_t last = -1;
    std::size_t nextChange = 0;
    while (pacer.NextSurveyMs() <= untilMs) {
        const std::int64_t start = pacer.NextSurveyMs();
        bool changed = false;
        while (nextChange < changesAt.size() && changesAt[nextChange] <= start) {
            changed = true;
            ++nextChange;
        }
        if (last >= 0)
            gaps.push_back(start - last);
        last = start;
        pacer.Surveyed(start, start + durationMs, changed);
    }
    return gaps;
}

TEST(SurveyPacer, WithoutEventsItStaysFastWhileThingsChangeAndBacksOffToTheSlowestPeriod) {
    SurveyPacer pacer(0);
    const std::vector<std::int64_t> gaps = Gaps(pacer, 6000);
    // 2 s fast after the start, then doubling up to the slowest period.
    ASSERT_GE(gaps.size(), 24u);
    for (std::size_t index = 0; index < 19; ++index)
        EXPECT_EQ(gaps[index], SurveyPacer::kFastMs) << index;
    EXPECT_EQ(gaps[19], 200);
    EXPECT_EQ(gaps[20], 400);
    EXPECT_EQ(gaps[21], 800);
    for (std::size_t index = 22; index < gaps.size(); ++index)
        EXPECT_EQ(gaps[index], SurveyPacer::kRenameBoundMs) << index;
    // Idle: at most four wake-ups a second, and a rename seen within a second.
    EXPECT_LE(1000 / SurveyPacer::kRenameBoundMs, 4);
    EXPECT_LT(SurveyPacer::kRenameBoundMs, 1000);
}

TEST(SurveyPacer, AChangeBringsTheFastPeriodBack) {
    SurveyPacer pacer(0);
    Gaps(pacer, 10000); // backed off
    // Found by a survey: the next one comes after the fast period.
    std::vector<std::int64_t> gaps = Gaps(pacer, 14000, {10500});
    EXPECT_EQ(gaps.front(), SurveyPacer::kRenameBoundMs);
    EXPECT_EQ(gaps[1], SurveyPacer::kFastMs);

    // Reported between surveys (a window created): a survey it brings forward.
    const std::int64_t idleNext = pacer.NextSurveyMs();
    pacer.Changed(idleNext - 700);
    EXPECT_EQ(pacer.NextSurveyMs(), idleNext - 700 + SurveyPacer::kFastMs);
    // Never later than it was.
    pacer.Changed(pacer.NextSurveyMs() - 10);
    EXPECT_EQ(pacer.NextSurveyMs(), idleNext - 700 + SurveyPacer::kFastMs);
}

TEST(SurveyPacer, WhereEventsArriveTheSurveyIsARareSafetyNet) {
    SurveyPacer pacer(0);
    EXPECT_FALSE(pacer.EventsTrusted());
    pacer.EventsArrive();
    EXPECT_TRUE(pacer.EventsTrusted());
    const std::vector<std::int64_t> gaps = Gaps(pacer, 30000, {3000, 12000});
    ASSERT_FALSE(gaps.empty());
    for (std::int64_t gap : gaps)
        EXPECT_EQ(gap, SurveyPacer::kSafetyNetMs);
    // The events tell of a new window: no survey is brought forward for it.
    const std::int64_t next = pacer.NextSurveyMs();
    pacer.Changed(next - 4000);
    EXPECT_EQ(pacer.NextSurveyMs(), next);
}

TEST(SurveyPacer, ASlowSurveyStretchesThePeriodButARenameStillComesWithinASecond) {
    const struct {
        std::int64_t durationMs;
        std::int64_t fastGapMs;
        std::int64_t idleGapMs; // with the survey that finds a rename: 850 ms at most
    } cases[] = {
        {0, SurveyPacer::kFastMs, 850},
        {5, SurveyPacer::kFastMs, 840},
        {20, 160, 810},
        {60, 480, 730},
        {100, 650, 650},
        // Longer than a quarter of the bound: never busy more than half of the time.
        {300, 600, 600},
        {500, 1000, 1000},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.durationMs);
        SurveyPacer pacer(0);
        const std::vector<std::int64_t> gaps = Gaps(pacer, 20000, {}, test.durationMs);
        ASSERT_GE(gaps.size(), 3u);
        EXPECT_EQ(gaps.front(), test.fastGapMs);
        EXPECT_EQ(gaps.back(), test.idleGapMs);
    }
}

TEST(SurveyPacer, ListsEveryWindowEachTimeUnlessCreationsAreReported) {
    SurveyPacer pacer(0);
    pacer.Listed(0);
    EXPECT_TRUE(pacer.MustListWindows(100));
    pacer.CreationReported();
    EXPECT_FALSE(pacer.MustListWindows(100));
    EXPECT_FALSE(pacer.MustListWindows(SurveyPacer::kFullListMs - 1));
    EXPECT_TRUE(pacer.MustListWindows(SurveyPacer::kFullListMs));
    pacer.Listed(SurveyPacer::kFullListMs);
    EXPECT_FALSE(pacer.MustListWindows(SurveyPacer::kFullListMs + 100));
}

TEST(SurveyFingerprint, ChangesWithAnyWindowAppearingGoingShownHiddenOrRenamed) {
    const std::vector<SurveyedWindow> base = {{1, true, u"Editor", false}, {2, false, u"", false}};
    EXPECT_EQ(SurveyFingerprint(base), SurveyFingerprint(base));
    std::vector<std::vector<SurveyedWindow>> changed(4, base);
    changed[0].push_back({3, true, u"New", false});
    changed[1].pop_back();
    changed[2][1].visible = true;
    changed[3][0].title = u"Editor*";
    for (const auto& windows : changed)
        EXPECT_NE(SurveyFingerprint(windows), SurveyFingerprint(base));
    // Another window brought to the front is no change.
    const std::vector<SurveyedWindow> reordered = {base[1], base[0]};
    EXPECT_EQ(SurveyFingerprint(reordered), SurveyFingerprint(base));
}

} // namespace
} // namespace kf
