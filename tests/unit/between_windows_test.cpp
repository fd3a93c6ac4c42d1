/*
 * Runs PlaceWindows over four windows and checks that it gives way between windows and not within
 * one window's turn. The operations are layered: BreakableRunOps wraps RecordingWindowOps, which
 * wraps the fake. The callback that stands for other work writes into the fake's own log, so the
 * position of its entries among the window calls shows when it ran. The undo recorder is read
 * last, once the run is over.
 */
#include <gtest/gtest.h>

#include "fake_window_ops.h"
#include "undo/recording_ops.h"
#include "rules/window_run.h"
#include "watcher_decisions/between_windows.h"

#include <algorithm>

namespace kf {
namespace {

using test_support::FakeWindowOps;
using test_support::WholeMonitors;

// Fills in the handle alone, which is enough to tell whose entry was recorded and in what order.
class PlainSnapshots : public WindowSnapshots {
public:
    std::optional<UndoEntry> Take(WindowHandle window) override {
        UndoEntry entry;
        entry.identity.window = window;
        return entry;
    }
};

// Gives the index of the first matching call, or the log's size when the call was never made; the
// checks below use that size to mean absent.
std::ptrdiff_t At(const std::vector<std::string>& log, const std::string& call) {
    return std::find(log.begin(), log.end(), call) - log.begin();
}

// Four maximized windows of one row; the watcher asks to end while the third one's turn begins.
// Other work came only before a window's turn, never between its restore and its maximize; the
// two begun got every call, the last two none, and only the two begun are in the undo record.
TEST(BreakableRunOps, OtherWorkComesBetweenWindowsAndAStopLeavesTheRestUntouched) {
    FakeWindowOps fake;
    const std::vector<std::u16string> lines{u"Doc 1", u"Doc 2", u"Doc 3", u"Doc 4"};
    std::vector<PlacementRequest> requests;
    for (const std::u16string& line : lines) {
        PlacementRequest request;
        request.window = fake.AddWindow(line);
        request.title = line;
        request.ask = {10, 20, 500, 400, true};
        request.row = 1;
        requests.push_back(request);
    }
    PlainSnapshots snapshots;
    UndoRecorder recorder(snapshots);
    RecordingWindowOps recording(fake, recorder);
    int turns = 0;
    // Turns 1 and 2 go on and turn 3 stops, so a count still at 3 after the run proves the fourth
    // window did not ask again.
    BreakableRunOps ops(recording, [&] {
        fake.log.push_back("between");
        return ++turns == 3 ? BetweenWindows::Stop : BetweenWindows::GoOn;
    });
    const std::vector<MonitorArea> monitors = WholeMonitors({{0, 0, 1920, 1080}});
    RunRecord record;
    record.monitors = {{0, 0, 1920, 1080}};
    record.areas = monitors;
    record.row = 1;
    PlaceWindows(requests, ops, record, Watching::Unwatched);

    EXPECT_TRUE(ops.Stopped());
    EXPECT_EQ(turns, 3) << "asked again after it said stop";
    for (const WindowHandle begun : {101, 102}) {
        const std::string n = std::to_string(begun);
        SCOPED_TRACE(n);
        const auto between = At(fake.log, "look " + n) - 1;
        ASSERT_GE(between, 0);
        EXPECT_EQ(fake.log[static_cast<std::size_t>(between)], "between");
        const auto restored = At(fake.log, "show " + n + " 1");
        const auto maximized = At(fake.log, "show " + n + " 3");
        const auto settled = At(fake.log, "settle " + n);
        // A missing settle would give the log's size. Once it is known to be there, restored <
        // maximized < settled shows that the other two calls were made as well.
        ASSERT_LT(settled, static_cast<std::ptrdiff_t>(fake.log.size()));
        EXPECT_LT(restored, maximized);
        EXPECT_LT(maximized, settled);
        EXPECT_EQ(std::count(fake.log.begin() + restored, fake.log.begin() + settled, "between"),
                  0);
    }
    for (const WindowHandle leftOut : {103, 104}) {
        const std::string n = std::to_string(leftOut);
        for (const std::string& call :
             {"show " + n + " 1", "show " + n + " 3", "settle " + n, "foreground " + n})
            EXPECT_EQ(At(fake.log, call), static_cast<std::ptrdiff_t>(fake.log.size())) << call;
        // The count comes first so that indexing does not add an entry for a window the fake
        // lacks; 500 is the width every request asked for.
        EXPECT_FALSE(fake.windows.count(leftOut) && fake.windows[leftOut].width == 500) << n;
    }
    const UndoRecord undo = recorder.Take();
    ASSERT_EQ(undo.entries.size(), 2u);
    EXPECT_EQ(undo.entries[0].identity.window, 101u);
    EXPECT_EQ(undo.entries[1].identity.window, 102u);
}

} // namespace
} // namespace kf
