#include "rules/outcome.h"
#include "rules/refusal.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

TEST(Refusal, AWindowOfHigherRightsOrOneTheSystemDeniesIsRefused) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> window;
        std::uint32_t own;
        bool callDenied;
        bool refused;
    } cases[] = {
        {"low, from medium", kIntegrityLow, kIntegrityMedium, false, false},
        {"medium, from medium", kIntegrityMedium, kIntegrityMedium, false, false},
        {"high (run as administrator), from medium", kIntegrityHigh, kIntegrityMedium, false, true},
        {"system, from medium", kIntegritySystem, kIntegrityMedium, false, true},
        {"high, from high (Kestrafold run as administrator too)", kIntegrityHigh, kIntegrityHigh,
         false, false},
        {"system, from high", kIntegritySystem, kIntegrityHigh, false, true},
        {"its process cannot be opened, nothing denied", std::nullopt, kIntegrityMedium, false,
         false},
        {"its process cannot be opened, a call denied", std::nullopt, kIntegrityMedium, true, true},
        {"medium, but the answer check was denied", kIntegrityMedium, kIntegrityMedium, true, true},
    };
    for (const auto& item : cases)
        EXPECT_EQ(RefusedForRights(item.window, item.own, item.callDenied), item.refused)
            << item.name;
}

// A refused window that did not answer either (the system let no message through) is refused,
// never "not responding", in a run and in a what-if.
TEST(Refusal, ARefusedWindowIsNeverReportedAsNotResponding) {
    SettledWindow settled;
    settled.refused = true;
    settled.responded = false;
    settled.rect = {10, 20, 310, 220};
    const PlacementAsk ask{10, 20, 300, 200, false};
    const std::vector<WindowRect> monitors{{0, 0, 1920, 1080}};
    EXPECT_EQ(JudgePlacement(ask, settled, monitors), PlacementOutcome::Refused);
    EXPECT_EQ(JudgeWhatIf(ask, settled, monitors), PlacementOutcome::Refused);
    EXPECT_EQ(OutcomeText(PlacementOutcome::Refused), u"refused: it runs with higher rights");
    EXPECT_FALSE(CountsAsPlaced(PlacementOutcome::Refused));
}

// The report names the reason as far as the window's program can be read.
TEST(Refusal, TheReportSaysWhyAsFarAsItCanBeRead) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> window;
        bool uiAccess;
        std::uint32_t own;
        const char16_t* text;
    } cases[] = {
        {"run as administrator", kIntegrityHigh, false, kIntegrityMedium,
         u"refused: it runs as administrator"},
        {"a service's window", kIntegritySystem, false, kIntegrityMedium,
         u"refused: it runs as the system"},
        {"the system, from administrator", kIntegritySystem, false, kIntegrityHigh,
         u"refused: it runs as the system"},
        {"UI access at the same level (an on-screen keyboard)", kIntegrityMedium, true,
         kIntegrityMedium, u"refused: it runs with UI access"},
        {"UI access, elevated", kIntegrityHigh, true, kIntegrityMedium,
         u"refused: it runs with UI access"},
        {"its token could not be read", std::nullopt, false, kIntegrityMedium,
         u"refused: it runs with higher rights"},
        {"only a call was denied, at the same level", kIntegrityMedium, false, kIntegrityMedium,
         u"refused: it runs with higher rights"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(RefusedText(ReasonForRefusal(item.window, item.uiAccess, item.own)), item.text)
            << item.name;
    WindowReport report;
    report.outcome = PlacementOutcome::Refused;
    report.refusedFor = RefusalReason::System;
    EXPECT_EQ(ReportOutcomeText(report), u"refused: it runs as the system");
    report.outcome = PlacementOutcome::Gone;
    EXPECT_EQ(ReportOutcomeText(report), u"gone");
}

} // namespace
} // namespace kf
