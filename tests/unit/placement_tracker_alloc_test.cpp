// A survey in which nothing has changed runs four times a second over every top-level window,
// so it must not allocate. Counted by replacing the global allocation functions, which is why
// this is a program of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "watcher_decisions/placement_tracker.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace kf {
namespace {

std::vector<SurveyedWindow> ManyWindows(std::size_t count) {
    std::vector<SurveyedWindow> windows;
    for (std::size_t index = 0; index < count; ++index) {
        // Long enough titles that no short-string buffer hides an allocation.
        std::u16string title = u"Document number " + std::u16string(index % 40, u'x') +
                               (index % 5 == 0 ? u" - Notepad" : u" - Some Editor");
        windows.push_back({0x10000 + index * 4, index % 3 != 0, std::move(title), index % 97 == 0});
    }
    return windows;
}

TEST(PlacementTrackerAllocations, UnchangedSurveyAllocatesNothing) {
    const std::vector<std::u16string> rules{u"notepad", u"Firefox", u"", u"editor"};
    const auto windows = ManyWindows(5'000);
    PlacementTracker tracker;
    ASSERT_FALSE(tracker.Survey(windows, rules).empty());

    const long before = allocations.load();
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(tracker.Survey(windows, rules).empty());
        EXPECT_FALSE(tracker.Observe(windows[1], rules));
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

} // namespace
} // namespace kf
