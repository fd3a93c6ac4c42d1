#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/text.h"
#include "desktop_memory/memory.h"
#include "desktop_memory/memory_store.h"
#include "desktop_memory/restore_run.h"
#include "fake_window_ops.h"

namespace kf {
namespace {

DisplayMonitor Monitor(std::u16string identity, std::int32_t left, std::int32_t width) {
    return {std::move(identity), {left, 0, left + width, 1080}};
}

const Arrangement kDocked =
    MakeArrangement({Monitor(u"laptop", 0, 1920), Monitor(u"desk", 1920, 1920)});
const Arrangement kUndocked = MakeArrangement({Monitor(u"laptop", 0, 1920)});

OpenWindow Open(WindowHandle window, std::u16string title, std::uint32_t process = 7,
                std::u16string program = u"ed.exe") {
    return {{window, process, 1000, u"EdMain"}, std::move(program), std::move(title)};
}

// At x on the docked monitors (the laptop's left of the desk's).
StoodWindow Stood(const OpenWindow& open, std::int32_t x) {
    StoodWindow stood;
    stood.title = open.title;
    stood.program = open.program;
    stood.identity = open.identity;
    stood.place = {x, 100, 800, 600, false, false};
    stood.monitor = MonitorOf(kDocked, {x, 100, x + 800, 700});
    return stood;
}

std::vector<std::int32_t> Xs(const PlacesRecord& record) {
    std::vector<std::int32_t> xs;
    for (const StoodWindow& window : record.windows)
        xs.push_back(window.place.x);
    return xs;
}

// Five windows of one program, two of them titled alike, as the watcher keeps them; then the
// program ends and its windows open again (new handles and process), at their own places.
TEST(DesktopMemory, KeptPlacesAndTheWindowsThatTakeThemAfterARestart) {
    const std::vector<OpenWindow> before{Open(1, u"a - Ed"), Open(2, u"b - Ed"),
                                         Open(3, u"Untitled - Ed"), Open(4, u"Untitled - Ed"),
                                         Open(5, u"c - Ed")};
    PlacesRecord record{kDocked};
    for (std::size_t index = 0; index < before.size(); ++index)
        KeepPlace(record, Stood(before[index], 100 * static_cast<std::int32_t>(index)), false,
                  before);
    EXPECT_EQ(Xs(record), (std::vector<std::int32_t>{0, 100, 200, 300, 400}));
    // The same window moved: its own entry changes, no other.
    KeepPlace(record, Stood(before[3], 2500), true, before);
    EXPECT_EQ(Xs(record), (std::vector<std::int32_t>{0, 100, 200, 2500, 400}));

    // Reopened in another order, each at its program's own place 40,40.
    const std::vector<OpenWindow> after{Open(14, u"Untitled - Ed", 9), Open(15, u"c - Ed", 9),
                                        Open(11, u"a - Ed", 9), Open(13, u"Untitled - Ed", 9)};
    for (const OpenWindow& window : after)
        KeepPlace(record, Stood(window, 40), false, after);
    EXPECT_EQ(Xs(record), (std::vector<std::int32_t>{0, 100, 200, 2500, 400}))
        << "where a window opened does not replace where its predecessor stood";

    std::map<WindowHandle, std::int32_t> placed;
    for (const PlacementRequest& request : RestoreRequestsOf(PlanRestore(record, after, kDocked),
                                                             after, {false, false, false, false}))
        placed[request.window] = request.ask.x;
    // The two alike take their predecessors' places in order of appearance; "b" is not open.
    EXPECT_EQ(placed,
              (std::map<WindowHandle, std::int32_t>{{11, 0}, {13, 2500}, {14, 200}, {15, 400}}));

    // Moved by the person (or put back), a reopened window's place replaces its predecessor's.
    KeepPlace(record, Stood(after[1], 777), true, after);
    EXPECT_EQ(Xs(record), (std::vector<std::int32_t>{0, 100, 200, 2500, 777}));
    EXPECT_EQ(record.windows[4].identity.window, 15U);
}

TEST(DesktopMemory, TheRulesWinAndAMissingMonitorIsLeft) {
    const std::vector<OpenWindow> open{Open(1, u"a - Ed"), Open(2, u"b - Ed"), Open(3, u"c - Ed")};
    PlacesRecord record{kDocked};
    KeepPlace(record, Stood(open[0], 10), false, open);
    KeepPlace(record, Stood(open[1], 20), false, open);
    KeepPlace(record, Stood(open[2], 2000), false, open); // on the desk's monitor
    StoodWindow row;
    row.row = 2;
    row.title = u"Ed";
    record.windows.push_back(row); // a row's place is never a window's
    const auto docked =
        RestoreRequestsOf(PlanRestore(record, open, kDocked), open, {false, true, false});
    ASSERT_EQ(docked.size(), 2U);
    EXPECT_EQ(docked[0].window, 1U);
    EXPECT_EQ(docked[1].window, 3U);
    EXPECT_EQ(docked[1].ask.x, 2000);
    // Undocked, the window of the desk's monitor is left where it is.
    EXPECT_EQ(
        RestoreRequestsOf(PlanRestore(record, open, kUndocked), open, {false, false, false}).size(),
        2U);
}

// The desk's monitor plugged in on the other side: the same arrangement, its places moved along.
TEST(DesktopMemory, ARecordMovesToItsMonitorsWhereTheyStandNow) {
    const std::vector<OpenWindow> open{Open(1, u"a - Ed"), Open(2, u"b - Ed")};
    PlacesRecord record{kDocked};
    KeepPlace(record, Stood(open[0], 100), false, open);  // on the laptop's monitor
    KeepPlace(record, Stood(open[1], 2000), false, open); // on the desk's, 80 px into it
    const Arrangement deskOnTheLeft =
        MakeArrangement({Monitor(u"laptop", 0, 1920), Monitor(u"desk", -1920, 1920)});
    ASSERT_TRUE(SameArrangement(record.arrangement, deskOnTheLeft));
    MoveToPresent(record, deskOnTheLeft);
    EXPECT_EQ(Xs(record), (std::vector<std::int32_t>{100, -1840}));
    EXPECT_EQ(record.arrangement.monitors, deskOnTheLeft.monitors);
}

TEST(DesktopMemory, BoundedWithTheWindowsClosedGivenUpFirst) {
    std::vector<OpenWindow> open;
    PlacesRecord record{kDocked};
    for (WindowHandle window = 1; window <= kMemoryWindows; ++window)
        open.push_back(Open(window,
                            u"w" + std::u16string(1, static_cast<char16_t>(u'0' + window % 10)),
                            static_cast<std::uint32_t>(window)));
    for (const OpenWindow& window : open)
        KeepPlace(record, Stood(window, static_cast<std::int32_t>(window.identity.window)), false,
                  open);
    ASSERT_EQ(record.windows.size(), kMemoryWindows);
    // Window 3 closes; one more opens: 3 goes, not the first one, which is still open.
    open.erase(open.begin() + 2);
    open.push_back(Open(500, u"new", 500, u"other.exe"));
    KeepPlace(record, Stood(open.back(), 500), false, open);
    ASSERT_EQ(record.windows.size(), kMemoryWindows);
    EXPECT_EQ(record.windows[0].place.x, 1);
    EXPECT_EQ(record.windows[2].place.x, 4);
    EXPECT_EQ(record.windows.back().place.x, 500);
}

// The store in memory; a write can be cut off after a number of code units, as a crash would.
class FakeStore : public PlacesStore {
public:
    std::u16string Read(int slot) override {
        const auto found = slots.find(slot);
        return found == slots.end() ? std::u16string() : found->second;
    }
    void Write(int slot, std::u16string_view text) override {
        if (refuse)
            throw Error(u"Failed to set data");
        slots[slot] = std::u16string(text.substr(0, cutAfter));
    }
    void Remove(int slot) override { slots.erase(slot); }
    std::map<int, std::u16string> slots;
    std::size_t cutAfter = std::u16string_view::npos;
    bool refuse = false;
};

PlacesRecord RecordAt(const Arrangement& arrangement, std::int32_t x) {
    PlacesRecord record{arrangement};
    record.windows.push_back(Stood(Open(1, u"a - Ed"), x));
    record.windows.back().monitor = MonitorOf(arrangement, {x, 100, x + 800, 700});
    return record;
}

TEST(MemoryStore, ACutOffWriteLeavesThePreviousStateAndIsNamed) {
    FakeStore store;
    MemoryRecords records = ReadMemory(store);
    WriteMemoryRecord(store, records, RecordAt(kDocked, 10));
    WriteMemoryRecord(store, records, RecordAt(kUndocked, 20));
    WriteMemoryRecord(store, records, RecordAt(kDocked, 30));
    {
        const MemoryRecords read = ReadMemory(store);
        EXPECT_TRUE(read.problems.empty());
        ASSERT_NE(read.Find(kDocked), nullptr);
        EXPECT_EQ(read.Find(kDocked)->windows[0].place.x, 30);
        EXPECT_EQ(read.Find(kUndocked)->windows[0].place.x, 20);
    }
    // Cut off half-way through the next write of the docked places: the one before is read.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{40},
                                  EncodeRecord(RecordAt(kDocked, 40)).size() - 1}) {
        FakeStore copy = store;
        MemoryRecords before = ReadMemory(copy);
        copy.cutAfter = cut;
        WriteMemoryRecord(copy, before, RecordAt(kDocked, 40));
        const MemoryRecords read = ReadMemory(copy);
        ASSERT_NE(read.Find(kDocked), nullptr) << cut;
        EXPECT_EQ(read.Find(kDocked)->windows[0].place.x, 30) << cut;
        EXPECT_EQ(read.problems.size(), cut == 0 ? 0U : 1U) << cut;
        // Written again whole, over the damaged copy: the new places are read, nothing named.
        copy.cutAfter = std::u16string_view::npos;
        MemoryRecords again = ReadMemory(copy);
        WriteMemoryRecord(copy, again, RecordAt(kDocked, 50));
        const MemoryRecords mended = ReadMemory(copy);
        EXPECT_EQ(mended.Find(kDocked)->windows[0].place.x, 50) << cut;
        EXPECT_TRUE(mended.problems.empty()) << cut;
    }
}

// A store that refuses the first write of an arrangement leaves the records as they were: the
// arrangement is written whole once the store takes it, and no empty record stands for it.
TEST(MemoryStore, ARefusedWriteOfANewArrangementLeavesNothingBehind) {
    FakeStore store;
    MemoryRecords records = ReadMemory(store);
    store.refuse = true;
    EXPECT_THROW(WriteMemoryRecord(store, records, RecordAt(kDocked, 10)), Error);
    EXPECT_TRUE(records.kept.empty());
    EXPECT_EQ(records.Find(Arrangement{}), nullptr);
    store.refuse = false;
    WriteMemoryRecord(store, records, RecordAt(kDocked, 20));
    WriteMemoryRecord(store, records, RecordAt(kDocked, 30));
    ASSERT_EQ(records.kept.size(), 1U);
    const MemoryRecords read = ReadMemory(store);
    ASSERT_NE(read.Find(kDocked), nullptr);
    EXPECT_EQ(read.Find(kDocked)->windows[0].place.x, 30);
    EXPECT_EQ(read.kept.size(), 1U);
}

TEST(MemoryStore, TheArrangementLeastRecentlyPresentIsGivenUpFirst) {
    FakeStore store;
    MemoryRecords records = ReadMemory(store);
    std::vector<Arrangement> arrangements;
    for (int index = 0; index <= kMemoryArrangements; ++index)
        arrangements.push_back(MakeArrangement({Monitor(u"m" + IntToText(index), 0, 1920)}));
    for (int index = 0; index < kMemoryArrangements; ++index)
        WriteMemoryRecord(store, records, RecordAt(arrangements[index], index));
    WriteMemoryRecord(store, records, RecordAt(arrangements[0], 100)); // present again
    WriteMemoryRecord(store, records, RecordAt(arrangements[kMemoryArrangements], 200));
    const MemoryRecords read = ReadMemory(store);
    EXPECT_EQ(read.kept.size(), static_cast<std::size_t>(kMemoryArrangements));
    EXPECT_EQ(read.Find(arrangements[1]), nullptr);
    ASSERT_NE(read.Find(arrangements[0]), nullptr);
    EXPECT_EQ(read.Find(arrangements[0])->windows[0].place.x, 100);
    EXPECT_EQ(read.Find(arrangements[kMemoryArrangements])->windows[0].place.x, 200);
    EXPECT_TRUE(read.problems.empty());
}

} // namespace
} // namespace kf

namespace kf {
namespace {

using test_support::FakeWindowOps;
using test_support::WholeMonitors;

// Three windows put back by the run that exists: one already where it stood, one to move, one
// whose place meets no monitor now; only the second gets any call that changes it.
TEST(RunRestore, AsEveryUnattendedRunWithItsOwnReportLines) {
    FakeWindowOps ops;
    const WindowHandle inPlace = ops.AddWindow(u"a - Ed", u"ed.exe");
    const WindowHandle moved = ops.AddWindow(u"b - Ed", u"ed.exe");
    const WindowHandle away = ops.AddWindow(u"c - Ed", u"ed.exe");
    ops.windows[inPlace] = {10, 20, 800, 600, kShowNormal};
    ops.windows[moved] = {0, 0, 800, 600, kShowNormal};
    ops.windows[away] = {0, 0, 800, 600, kShowNormal};
    const std::vector<PlacementRequest> requests{
        {inPlace, u"a - Ed", {10, 20, 800, 600, false}, 0, u"ed.exe"},
        {moved, u"b - Ed", {300, 200, 640, 480, true}, 0, u"ed.exe"},
        {away, u"c - Ed", {5000, 200, 640, 480, false}, 0, u"ed.exe"}};
    const StoredRunResult result = RunRestore(requests, ops, WholeMonitors({{0, 0, 1920, 1080}}));
    // Only the window to move gets a call that changes a window.
    for (const std::string& call : ops.log) {
        const bool changes = call.rfind("show ", 0) == 0 || call.rfind("place ", 0) == 0 ||
                             call.rfind("foreground ", 0) == 0;
        EXPECT_TRUE(!changes || call.find(std::to_string(moved)) != std::string::npos) << call;
    }
    ASSERT_EQ(result.reports.size(), 3U);
    EXPECT_EQ(result.reports[0].outcome, PlacementOutcome::AlreadyInPlace);
    EXPECT_EQ(result.reports[1].outcome, PlacementOutcome::Placed);
    EXPECT_EQ(ops.windows[moved].showCommand, kShowMaximized);
    EXPECT_EQ(result.reports[2].outcome, PlacementOutcome::NoMonitor);
    EXPECT_EQ(result.ExitCode(), kSomeNotPlaced); // as /apply's, for the window left away
    ASSERT_EQ(result.lines.size(), 4U);
    EXPECT_EQ(result.lines[0], u"Put back ed.exe \"a - Ed\": 10, 20, 800 x 600: already in place.");
    EXPECT_EQ(
        result.lines[1].rfind(u"Put back ed.exe \"b - Ed\": 300, 200, 640 x 480, maximized", 0),
        0U);
}

} // namespace
} // namespace kf
