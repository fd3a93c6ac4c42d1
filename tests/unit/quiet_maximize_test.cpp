#include <gtest/gtest.h>

#include "watcher_decisions/quiet_maximize.h"

namespace kf {
namespace {

// After a window was maximized in the background: the foreground is given back only when it was
// taken from another window, and the z-order is put back when the window was lifted, unless it
// kept the foreground (the person's keys go there: it stays where the person sees it).
TEST(QuietMaximize, GivesTheForegroundBackOnlyWhenTakenAndPutsTheZOrderBackWhenLifted) {
    const struct {
        const char* name;
        AfterQuietMaximize after;
        bool foregroundBackAfterAsking; // what the check after giving it back finds
        bool giveBack;
        bool putBack;
    } cases[] = {
        {"taken, given back, lifted", {true, true, true}, true, true, true},
        {"taken, the system refused to give it back, lifted",
         {true, true, true},
         false,
         true,
         false},
        {"not taken, lifted (the system's usual case)", {true, false, true}, false, false, true},
        {"not taken, not lifted", {true, false, false}, false, false, false},
        {"taken, given back, not lifted", {true, true, false}, true, true, false},
        {"nobody had it before", {false, true, true}, false, false, false},
        {"nobody had it, not taken, lifted", {false, false, true}, false, false, true},
        // Where the lock refuses, the call is not made (it would flash the person's taskbar
        // button); the window keeps the foreground, so it stays where the person sees it.
        {"taken, the lock refuses, lifted", {true, true, true, false}, false, false, false},
        {"not taken, the lock refuses, lifted", {true, false, true, false}, false, false, true},
    };
    for (const auto& item : cases) {
        const bool giveBack = GiveForegroundBack(item.after);
        EXPECT_EQ(giveBack, item.giveBack) << item.name;
        const bool foregroundBack =
            giveBack ? item.foregroundBackAfterAsking : !item.after.tookForeground;
        EXPECT_EQ(PutZOrderBack(item.after, foregroundBack), item.putBack) << item.name;
    }
}

// The documented rules of SetForegroundWindow: no lock and no open menu, and one of the rest.
TEST(QuietMaximize, TheForegroundLockAsDocumented) {
    const auto with = [](auto set) {
        ForegroundLockFacts facts;
        set(facts);
        return facts;
    };
    const struct {
        const char* name;
        ForegroundLockFacts facts;
        bool letsThrough;
    } cases[] = {
        {"a background process, the person busy elsewhere", {}, false},
        {"the caller has the foreground", with([](auto& f) { f.callerHasForeground = true; }),
         true},
        {"no foreground window", with([](auto& f) { f.noForegroundWindow = true; }), true},
        {"the lock's time-out has passed since the last input",
         with([](auto& f) { f.timeOutPassed = true; }), true},
        {"the caller had the last input", with([](auto& f) { f.callerHadLastInput = true; }), true},
        {"started by the foreground process", with([](auto& f) { f.startedByForeground = true; }),
         true},
        {"debugged", with([](auto& f) { f.debugged = true; }), true},
        {"the foreground process locked it, though the caller has the foreground",
         with([](auto& f) {
             f.locked = true;
             f.callerHasForeground = true;
         }),
         false},
        {"a menu is open, though the time-out has passed", with([](auto& f) {
             f.menuOpen = true;
             f.timeOutPassed = true;
         }),
         false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ForegroundLockLetsThrough(item.facts), item.letsThrough) << item.name;
}

// Put behind the person's window: never so that it changes its topmost style.
TEST(QuietMaximize, WhereItGoesBackByTheTopmostStyles) {
    EXPECT_EQ(WhereToPutBack(false, false), ZOrderPlace::BelowAnchor);
    EXPECT_EQ(WhereToPutBack(true, true), ZOrderPlace::BelowAnchor);
    EXPECT_EQ(WhereToPutBack(true, false), ZOrderPlace::TopOfOrdinary);
    EXPECT_EQ(WhereToPutBack(false, true), ZOrderPlace::Leave);
}

// Put behind the person's window, but never behind the desktop (it lies below every window, and
// a window put after it is hidden behind the wallpaper) nor judged by the taskbar (topmost, so
// above every ordinary window): a click on either leaves the window just above it before.
TEST(QuietMaximize, WhatItIsPutBehind) {
    const struct {
        const char* name;
        PersonsWindow persons;
        bool windowAbove;
        ZOrderAnchor anchor;
    } cases[] = {
        {"the person's window", {true, false, false}, true, ZOrderAnchor::PersonsWindow},
        {"the person's window, nothing was above",
         {true, false, false},
         false,
         ZOrderAnchor::PersonsWindow},
        {"a window the maximized one owns", {true, true, false}, true, ZOrderAnchor::None},
        {"the desktop or the taskbar", {true, false, true}, true, ZOrderAnchor::WindowAbove},
        {"the desktop, nothing was above", {true, false, true}, false, ZOrderAnchor::None},
        {"no window in front", {}, true, ZOrderAnchor::WindowAbove},
        {"no window in front, nothing was above", {}, false, ZOrderAnchor::None},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ChooseZOrderAnchor(item.persons, item.windowAbove), item.anchor) << item.name;
}

} // namespace
} // namespace kf
