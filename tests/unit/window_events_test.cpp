/*
 * Feeds batches of window events to PlanEvents and compares the whole plan it returns with an
 * expected one. The plan depends only on the batch passed in, so no window or fake system is set
 * up. A failed comparison is printed through PrintTo.
 */
#include <gtest/gtest.h>

#include "watcher_decisions/window_events.h"

#include <ostream>
#include <vector>

namespace kf {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EventStep; inside the unnamed namespace below it would not be found.
void PrintTo(const EventStep& step, std::ostream* out) {
    *out << "{" << step.window << " " << static_cast<int>(step.action)
         << (step.created ? " created" : "") << "}";
}

namespace {

using K = WindowEventKind;
using A = EventAction;

// What Windows sends and Wine does not (Wine reports only creations): the order of a batch's
// events decides what is done with each.
TEST(PlanEvents, EachWindowIsLookedAtOnceForItsLastEventAndThePersonComesFirst) {
    // Steps run parallel to the batch, one per event in the same order, each giving window, action
    // and created. In the reused-handle row, Created, Destroyed, Shown expects None, Forget, Look
    // with created false: the destruction ends what the first event said about handle 1.
    const struct {
        const char* name;
        std::vector<WindowEvent> batch;
        std::vector<EventStep> steps;
    } cases[] = {
        {"a main window shown long after its creation is looked at",
         {{K::Shown, 1}},
         {{1, A::Look, false}}},
        {"created, shown and renamed at once: one look, for the last event",
         {{K::Created, 1}, {K::Shown, 1}, {K::Renamed, 1}},
         {{1, A::None, false}, {1, A::None, false}, {1, A::Look, true}}},
        {"created hidden: looked at, and watched while it stays hidden",
         {{K::Created, 1}},
         {{1, A::Look, true}}},
        {"shown, then moved by the person before the watcher reached it: the person's",
         {{K::Shown, 1}, {K::MoveSizeStarted, 1}},
         {{1, A::None, false}, {1, A::Persons, false}}},
        {"the person's move ends, then the window is renamed: looked at after",
         {{K::MoveSizeStarted, 1}, {K::MoveSizeEnded, 1}, {K::Renamed, 1}},
         {{1, A::Persons, false}, {1, A::Persons, false}, {1, A::Look, false}}},
        {"destroyed: forgotten, its earlier events not looked at; its handle reused after",
         {{K::Created, 1}, {K::Shown, 1}, {K::Destroyed, 1}, {K::Created, 1}},
         {{1, A::None, false}, {1, A::None, false}, {1, A::Forget, false}, {1, A::Look, true}}},
        {"a reused handle's creation does not count for the window before it",
         {{K::Created, 1}, {K::Destroyed, 1}, {K::Shown, 1}},
         {{1, A::None, false}, {1, A::Forget, false}, {1, A::Look, false}}},
        {"hidden (a hung program's window the system hides), brought to the front, uncloaked",
         {{K::Hidden, 1}, {K::Foreground, 2}, {K::Uncloaked, 3}},
         {{1, A::Look, false}, {2, A::Look, false}, {3, A::Look, false}}},
        {"windows apart keep their own order",
         {{K::Shown, 1}, {K::Shown, 2}, {K::Renamed, 1}, {K::MoveSizeStarted, 2}},
         {{1, A::None, false}, {2, A::None, false}, {1, A::Look, false}, {2, A::Persons, false}}},
        {"nothing", {}, {}},
    };
    // Vector equality also compares lengths, so a dropped or extra step fails too. EXPECT_EQ lets
    // the remaining rows run after a failure.
    for (const auto& item : cases)
        EXPECT_EQ(PlanEvents(item.batch), item.steps) << item.name;
}

} // namespace
} // namespace kf
