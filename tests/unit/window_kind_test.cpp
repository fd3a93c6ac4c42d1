#include <gtest/gtest.h>

#include "watcher_decisions/window_kind.h"

namespace kf {
namespace {

TEST(TreatmentFor, OnlyMainWindowsAreTouched) {
    // Builds a row's facts from a fresh default object, so no row affects another. The defaults
    // themselves must describe a visible main window, because the first row passes {} and expects
    // Place.
    const auto with = [](auto change) {
        WindowFacts facts;
        change(facts);
        return facts;
    };
    using T = WindowTreatment;
    const struct {
        const char* name;
        WindowFacts facts;
        WindowTreatment treatment;
    } cases[] = {
        {"visible main window", {}, T::Place},
        {"hidden", with([](auto& f) { f.visible = false; }), T::Leave},
        {"minimized", with([](auto& f) { f.minimized = true; }), T::SetRestoredPlace},
        {"minimized, its icon's rectangle empty",
         with([](auto& f) { f.minimized = f.emptyRect = true; }), T::SetRestoredPlace},
        {"owned by a shown window (dialog, message box)",
         with([](auto& f) { f.ownerShown = true; }), T::Leave},
        {"owned and minimized", with([](auto& f) { f.ownerShown = f.minimized = true; }), T::Leave},
        {"owned app window", with([](auto& f) { f.ownerShown = f.appWindow = true; }), T::Leave},
        {"tool window", with([](auto& f) { f.toolWindow = true; }), T::Leave},
        {"tool window with a taskbar button",
         with([](auto& f) { f.toolWindow = f.appWindow = true; }), T::Place},
        {"app window", with([](auto& f) { f.appWindow = true; }), T::Place},
        {"empty rectangle", with([](auto& f) { f.emptyRect = true; }), T::Leave},
        {"cloaked", with([](auto& f) { f.cloaked = true; }), T::WaitUntilShown},
        {"cloaked and minimized", with([](auto& f) { f.cloaked = f.minimized = true; }),
         T::WaitUntilShown},
        {"cloaked tool window", with([](auto& f) { f.cloaked = f.toolWindow = true; }), T::Leave},
        {"cloaked, hidden", with([](auto& f) { f.cloaked = true, f.visible = false; }), T::Leave},
        {"uncloaked (the same window once shown)", {}, T::Place},
    };
    // EXPECT_EQ does not stop the test, so one run reports every failing row by name.
    for (const auto& item : cases)
        EXPECT_EQ(TreatmentFor(item.facts), item.treatment) << item.name;
}

// The look at where the windows stand judges a window once: a window first seen cloaked (on
// another virtual desktop, an app's frame before it opens) or with no size yet must be judged
// again, else it is never a main window for as long as it lives.
TEST(TreatmentLasts, OnlyWhatNoPassingStateDecides) {
    const auto with = [](auto change) {
        WindowFacts facts;
        change(facts);
        return facts;
    };
    const struct {
        const char* name;
        WindowFacts facts;
        bool lasts;
    } cases[] = {
        {"visible main window", {}, true},
        {"minimized", with([](auto& f) { f.minimized = true; }), true},
        {"dialog", with([](auto& f) { f.ownerShown = true; }), true},
        {"tool window", with([](auto& f) { f.toolWindow = true; }), true},
        {"cloaked", with([](auto& f) { f.cloaked = true; }), false},
        {"cloaked and minimized", with([](auto& f) { f.cloaked = f.minimized = true; }), false},
        {"cloaked tool window", with([](auto& f) { f.cloaked = f.toolWindow = true; }), true},
        {"no size yet", with([](auto& f) { f.emptyRect = true; }), false},
        {"no size, a tool window", with([](auto& f) { f.emptyRect = f.toolWindow = true; }), true},
        {"no size, a dialog", with([](auto& f) { f.emptyRect = f.ownerShown = true; }), true},
    };
    for (const auto& item : cases)
        EXPECT_EQ(TreatmentLasts(item.facts), item.lasts) << item.name;
}

// Only a window shown and restored is spared the show normal before its place; a snapped one
// reads as restored by its style, yet must be restored out of its snap before it is placed.
TEST(ShowNormalChanges, OnlyAShownRestoredUnsnappedWindowIsSpared) {
    const struct {
        const char* name;
        ShowState state;
        bool changes;
    } cases[] = {
        {"shown, restored", {true, false, false, false}, false},
        {"snapped", {true, false, false, true}, true},
        {"minimized", {true, true, false, false}, true},
        {"maximized", {true, false, true, false}, true},
        {"hidden", {false, false, false, false}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowNormalChanges(c.state), c.changes) << c.name;
}

} // namespace
} // namespace kf
