/*
 * Checks a run of stored placement rows from the stored texts through to the report. An in-memory
 * store feeds ReadStoredRows, whose rows go with a list of window titles, a fake window layer and
 * the monitors into RunStoredRows. The tests then compare the result's lines, skipped rows and
 * exit code with what the fake logged or recorded. Windows must be added to the fake before the
 * run, and it numbers them from 101 in that order, which the expected call logs rely on. One test
 * calls RunRule directly, to show where it differs from a stored run.
 */
#include <gtest/gtest.h>

#include "apply/stored_run.h"
#include "core/error.h"
#include "fake_window_ops.h"

#include <map>

namespace kf {
namespace {

using test_support::FakeWindowOps;
using test_support::WholeMonitors;

// The store in memory: "<control>/<value>" -> text; a value listed in `broken` cannot be read.
class FakeStore : public StoredValueReader {
public:
    // Builds the key as "control/value" and looks in `broken` first, so a value that is both
    // stored and listed there still throws. A key that was never stored reads as an empty text,
    // which a caller cannot tell from a stored empty one.
    std::u16string Read(std::u16string_view control, std::u16string_view value) override {
        const std::u16string key = std::u16string(control) + u"/" + std::u16string(value);
        // Being listed is what counts: the mapped bool is not looked at, so an entry set to false
        // would throw as well.
        if (broken.count(key))
            throw Error(u"Invalid data type for '" + std::u16string(value) + u"'");
        const auto found = values.find(key);
        return found == values.end() ? std::u16string() : found->second;
    }
    // Stores one row under the control names the reader asks for. The names do not follow the
    // parameters: x goes under txtTop, y under txtLeft, w under txtBottom and h under txtRight.
    // Row(1, "editor", "4000", "100", "640", "480") is therefore reported as 4000, 100, 640 x 480;
    // swapping two names here would swap the numbers in the tests that use it.
    void Row(int row, std::u16string title, std::u16string x, std::u16string y, std::u16string w,
             std::u16string h, std::u16string checked = u"0") {
        // An empty base name leaves just the row's suffix, which is put behind each control's own
        // prefix. Keys written by hand in the tests, such as txtLeft5/Text, must match what this
        // produces.
        const std::u16string n = RowControlName(u"", row);
        values[u"txtProgram" + n + u"/Text"] = std::move(title);
        values[u"txtTop" + n + u"/Text"] = std::move(x);
        values[u"txtLeft" + n + u"/Text"] = std::move(y);
        values[u"txtBottom" + n + u"/Text"] = std::move(w);
        values[u"txtRight" + n + u"/Text"] = std::move(h);
        // An empty `checked` stores no key at all, so the reader meets a missing value and its
        // default can be tested.
        if (!checked.empty())
            values[u"chkMax" + n + u"/Checked"] = std::move(checked);
    }
    // Holds what was stored, by full key. Rows that a test does not fill have no entries here and
    // so read as empty texts.
    std::map<std::u16string, std::u16string> values;
    std::map<std::u16string, bool> broken;
};

// Rows come back by position, so row 1 is rows[0] and row 8 is rows[7]. Five rows are given
// something here, yet eight are expected: a row with nothing stored still has its place in the
// list.
TEST(ReadStoredRows, TheEightRowsByTheReadingRules) {
    FakeStore store;
    // "-1" reads as checked, the missing value of row 2 does too, and "false" in row 3 reads as
    // unchecked.
    store.Row(1, u"notepad", u"1", u"2", u"3", u"4", u"-1");
    store.Row(2, u"calc", u"5", u"6", u"7", u"8", u""); // no "Checked": checked, as the window
    store.Row(3, u"paint", u"1", u"2", u"3", u"4", u"false");
    store.Row(4, u"x", u"1", u"2", u"3", u"4", u"yes"); // not a boolean: the row cannot be read
    // Nothing else is stored for row 5, so the exception from this one value is what must end up
    // as the row's problem instead of leaving ReadStoredRows and losing the other rows.
    store.broken[u"txtLeft5/Text"] = true;
    const std::vector<StoredRow> rows = ReadStoredRows(store, u'.');
    // An ASSERT, because the lines below index up to rows[7] and must not run on a shorter list.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].title, u"notepad");
    EXPECT_EQ(rows[0].fourth, u"4");
    EXPECT_TRUE(rows[0].maximize);
    EXPECT_TRUE(rows[1].maximize);
    EXPECT_FALSE(rows[2].maximize);
    EXPECT_EQ(rows[3].problem,
              std::optional<std::u16string>(u"'yes' is not a valid boolean value"));
    // The message names the value, "Text", and not the control, because the fake builds it from
    // the value name alone.
    EXPECT_EQ(rows[4].problem, std::optional<std::u16string>(u"Invalid data type for 'Text'"));
    // Nothing stored: empty texts (a row that acts on nothing), never the window's layout values.
    EXPECT_EQ(rows[7].title, u"");
    EXPECT_EQ(rows[7].first, u"");
    EXPECT_FALSE(rows[7].problem);
}

// Rows 1 and 2 both match the Notepad window. Row 2 would decide its place as the later row, but
// its "12 " cannot be read as a number, so row 1 keeps the window. Row 4 fails earlier, while it
// is being read, and both kinds of failure must end as a skipped row.
TEST(RunStoredRows, ABadRowIsSkippedAndReportedAndTheOthersStillRun) {
    FakeStore store;
    store.Row(1, u"notepad", u"0", u"0", u"500", u"500");
    store.Row(2, u"notepad", u"12 ", u"0", u"500", u"500"); // trailing blank: not an integer
    store.Row(3, u"calc", u"10", u"10", u"300", u"300");
    store.broken[u"txtProgram4/Text"] = true;
    FakeWindowOps ops;
    const WindowHandle notepad = ops.AddWindow(u"Untitled - Notepad");
    const WindowHandle calc = ops.AddWindow(u"Calculator");
    // The second argument lists window titles. "Kestrafold" matches none of the rows and must
    // leave no trace in the result.
    const StoredRunResult result = RunStoredRows(
        ReadStoredRows(store, u'.'), {u"Calculator", u"Kestrafold", u"Untitled - Notepad"}, ops,
        WholeMonitors({{0, 0, 1920, 1080}}));

    // These are row numbers counted from 1, not positions. Rows 5 to 8 hold nothing and are not
    // counted as skipped, nor do they get a line below.
    EXPECT_EQ(result.skippedRows, (std::vector<int>{2, 4}));
    // Both windows were placed, yet the code is that of a skipped row: a row that could not run
    // shows in the exit code even when no window failed.
    EXPECT_EQ(result.ExitCode(), kRowSkipped);
    // Row 2 never touched the window: row 1 left it where row 1 put it.
    EXPECT_EQ(ops.windows[notepad].x, 0);
    EXPECT_EQ(ops.windows[calc].width, 300);
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"Row 1, \"Untitled - Notepad\": 0, 0, 500 x 500: placed.",
                  u"Row 2 skipped: '12 ' is not a valid integer value.",
                  u"Row 3, \"Calculator\": 10, 10, 300 x 300: placed.",
                  u"Row 4 skipped: Invalid data type for 'Text'", u"Placed 2 windows."}));
}

// The store is shared by the three blocks while each has its own fake, so what differs is the
// windows alone. The empty monitor list holds nothing back: the place at 0, 0 in the first block
// still counts as placed.
TEST(RunStoredRows, ExitCodeSaysWhetherEveryWindowWasPlaced) {
    FakeStore store;
    store.Row(1, u"target", u"0", u"0", u"500", u"500");
    {
        FakeWindowOps ops;
        ops.AddWindow(u"target");
        EXPECT_EQ(RunStoredRows(ReadStoredRows(store, u'.'), {u"target"}, ops, {}).ExitCode(),
                  kAllPlaced);
    }
    {
        // No window is added and "target" does not match "other", so there is nothing that could
        // fail, and the code is the same as for a full success.
        FakeWindowOps ops;
        EXPECT_EQ(RunStoredRows(ReadStoredRows(store, u'.'), {u"other"}, ops, {}).ExitCode(),
                  kAllPlaced); // nothing matched
    }
    {
        FakeWindowOps ops;
        const WindowHandle hung = ops.AddWindow(u"target");
        // The second field is false: the window exists but does not answer when the run waits for
        // it to settle. That is enough to count it as not placed, although the calls were made.
        ops.settled[hung] = SettledWindow{true, false, false, {}, false};
        const StoredRunResult result =
            RunStoredRows(ReadStoredRows(store, u'.'), {u"target"}, ops, {});
        EXPECT_EQ(result.ExitCode(), kSomeNotPlaced);
        EXPECT_EQ(result.lines.back(),
                  u"Placed 0 of 1 window; not placed: \"target\" (not responding).");
    }
}

TEST(RunStoredRows, APlaceOnNoMonitorLeavesTheWindowUntouchedAndCountsAsNotPlaced) {
    // Two monitors side by side; row 1 sends "Editor" to where a third one was, row 2 half onto
    // the second one, row 3 maximized just past the right edge.
    FakeStore store;
    // The desktop ends at x = 3840. Row 1 starts at 4000, wholly past it. Row 2 spans 3500 to
    // 4140, so 340 of its 640 columns are visible, which is enough. Row 3 starts at 3840 itself,
    // and since the right edge is not part of the monitor, none of it is visible.
    store.Row(1, u"editor", u"4000", u"100", u"640", u"480");
    store.Row(2, u"mail", u"3500", u"100", u"640", u"480");
    store.Row(3, u"chat", u"3840", u"0", u"300", u"300", u"-1");
    FakeWindowOps ops;
    const WindowHandle editor = ops.AddWindow(u"Editor");
    ops.AddWindow(u"Mail");
    const WindowHandle chat = ops.AddWindow(u"Chat");
    // Each area is given as left, top, right and bottom, so the second monitor spans x from 1920
    // up to 3840 and is 1920 wide.
    const std::vector<MonitorArea> monitors =
        WholeMonitors({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}});
    const StoredRunResult result =
        RunStoredRows(ReadStoredRows(store, u'.'), {u"Chat", u"Editor", u"Mail"}, ops, monitors);

    // Every window is found before any is judged and acted on.
    EXPECT_EQ(ops.log, (std::vector<std::string>{"find editor", "find mail", "find chat",
                                                 "refuses? 101", "refuses? 102", "look 102",
                                                 "show 102 1", "place 102 3500 100 640 480",
                                                 "foreground 102", "settle 102", "refuses? 103"}));
    // AddWindow makes no entry in `windows`; a call that changes the window does. Use count here,
    // because reading with [] would itself insert the entry.
    EXPECT_FALSE(ops.windows.count(editor));
    EXPECT_FALSE(ops.windows.count(chat));
    EXPECT_EQ(result.ExitCode(), kSomeNotPlaced);
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"Row 1, \"Editor\": 4000, 100, 640 x 480: not placed: its place is on no "
                  u"monitor now.",
                  u"Row 2, \"Mail\": 3500, 100, 640 x 480: placed.",
                  u"Row 3, \"Chat\": 3840, 0, 300 x 300, maximized: not placed: its place is on "
                  u"no monitor now.",
                  u"Placed 1 of 3 windows; not placed: \"Editor\" (its place is on no monitor "
                  u"now), \"Chat\" (its place is on no monitor now)."}));
}

// RunRule does not hold a window back for lying off the monitors: 4000 is past the 1920 wide
// monitor, yet the window goes there and the record merely notes OffScreen. A stored run given the
// same place leaves the window alone.
TEST(RunRule, TheButtonsRunPlacesAsAskedWhereverThatIs) {
    FakeWindowOps ops;
    ops.AddWindow(u"Editor");
    RunRecord record;
    record.monitors = {{0, 0, 1920, 1080}};
    record.row = 1;
    RunRule({u"editor", u"4000", u"100", u"640", u"480"}, false, {u"Editor"}, ops, &record);
    EXPECT_EQ(ops.windows[101].x, 4000);
    ASSERT_EQ(record.reports.size(), 1u);
    EXPECT_EQ(record.reports[0].outcome, PlacementOutcome::OffScreen);
}

// Each row meets one outcome. "gone" is in the title list but is never added to the fake, so it
// stands for a window that closed after the titles were listed.
TEST(RunStoredRows, AWhatIfRunSaysWhatItWouldDoToEachWindow) {
    FakeStore store;
    store.Row(1, u"move me", u"10", u"20", u"300", u"200");
    store.Row(2, u"in place", u"10", u"20", u"300", u"200");
    store.Row(3, u"maximize", u"0", u"0", u"800", u"600", u"-1");
    store.Row(4, u"hung", u"10", u"20", u"300", u"200");
    store.Row(5, u"far away", u"5000", u"0", u"300", u"200");
    store.Row(6, u"gone", u"10", u"20", u"300", u"200");
    FakeWindowOps ops;
    ops.settled[ops.AddWindow(u"move me")] = {true, true, false, {0, 0, 50, 50}, false};
    // The rect holds corners while the rule holds a size: 10 + 300 = 310 and 20 + 200 = 220, so
    // this window stands exactly where row 2 wants it.
    ops.settled[ops.AddWindow(u"in place")] = {true, true, false, {10, 20, 310, 220}, false};
    ops.settled[ops.AddWindow(u"maximize")] = {true, true, false, {0, 0, 50, 50}, false};
    ops.settled[ops.AddWindow(u"hung")] = {true, false, false, {0, 0, 50, 50}, false};
    ops.settled[ops.AddWindow(u"far away")] = {true, true, false, {0, 0, 50, 50}, false};
    const StoredRunResult result =
        RunStoredRows(ReadStoredRows(store, u'.'),
                      {u"far away", u"gone", u"hung", u"in place", u"maximize", u"move me"}, ops,
                      WholeMonitors({{0, 0, 1920, 1080}}), RunKind::WhatIf);
    // The summary adds up to the six windows: two would be placed, one is in place and three would
    // not be placed. Here the window in place is named apart from the count, whereas a real run
    // counts it among the placed ones.
    EXPECT_EQ(result.lines,
              (std::vector<std::u16string>{
                  u"Row 1, \"move me\": would be placed at 10, 20, 300 x 200.",
                  u"Row 2, \"in place\": already in place.",
                  u"Row 3, \"maximize\": would be maximized (placed at 0, 0, 800 x 600 first).",
                  u"Row 4, \"hung\": would not be placed: not responding.",
                  u"Row 5, \"far away\": would not be placed: its place is on no monitor now.",
                  u"Row 6, \"gone\": would not be placed: gone.",
                  u"Would place 2 of 6 windows; already in place: \"in place\"; would not place: "
                  u"\"hung\" (not responding), \"far away\" (its place is on no monitor now), "
                  u"\"gone\" (gone)."}));
    EXPECT_EQ(result.ExitCode(), kSomeNotPlaced);
}

// A run that nobody watches makes no call on a window that already stands where and as its rule
// wants it: the person may be working in it. It counts as placed. Whatever else, it is placed
// as always.
TEST(RunStoredRows, AWindowAlreadyInPlaceIsNotTouched) {
    const std::vector<MonitorArea> monitors =
        WholeMonitors({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}});
    // The corners of the place the rule asks for: 100 + 640 = 740 and 50 + 480 = 530.
    const WindowRect atAsk{100, 50, 740, 530};
    const WindowRect elsewhere{10, 10, 410, 310};
    // A maximized window hangs 8 over the edges, so its rect is not the monitor's. This one
    // reaches to 1928 and the next begins at 1912, so both touch both monitors, and touching the
    // rule's monitor cannot be enough to count as in place.
    const WindowRect maximizedLeft{-8, -8, 1928, 1048};
    const WindowRect maximizedRight{1912, -8, 3848, 1048};
    // The rule's place lies on the left monitor in all cases. Position alone does not settle it: a
    // window minimized or maximized when the rule wants it restored must be acted on, even if its
    // rect matches.
    const struct {
        const char* name;
        bool maximize;
        SettledWindow standing; // exists, responded, refused, rect, maximized, minimized, visible
        bool touched;
    } cases[] = {
        {"restored at the place", false, {true, true, false, atAsk, false, false, true}, false},
        {"restored elsewhere", false, {true, true, false, elsewhere, false, false, true}, true},
        {"maximized, the rule wants it restored",
         false,
         {true, true, false, maximizedLeft, true, false, true},
         true},
        {"minimized where it would restore to the place",
         false,
         {true, true, false, atAsk, false, true, true},
         true},
        {"maximized on the rule's monitor",
         true,
         {true, true, false, maximizedLeft, true, false, true},
         false},
        {"maximized on another monitor",
         true,
         {true, true, false, maximizedRight, true, false, true},
         true},
        {"restored at the place, the rule maximizes",
         true,
         {true, true, false, atAsk, false, false, true},
         true},
    };
    for (const auto& item : cases) {
        FakeStore store;
        store.Row(1, u"editor", u"100", u"50", u"640", u"480", item.maximize ? u"-1" : u"0");
        FakeWindowOps ops;
        const WindowHandle editor = ops.AddWindow(u"Editor");
        // `standing` is what the run sees when it looks before acting. What it sees after acting
        // is left to the fake's default, which lets a touched window count as placed.
        ops.standing[editor] = item.standing;
        const StoredRunResult result =
            RunStoredRows(ReadStoredRows(store, u'.'), {u"Editor"}, ops, monitors);
        // An entry in `windows` shows that some call changed the window, so its presence must
        // equal `touched`.
        EXPECT_EQ(ops.windows.count(editor) != 0, item.touched) << item.name;
        EXPECT_EQ(result.ExitCode(), kAllPlaced) << item.name;
        if (!item.touched) {
            EXPECT_EQ(result.lines.front(),
                      std::u16string(u"Row 1, \"Editor\": 100, 50, 640 x 480") +
                          (item.maximize ? u", maximized" : u"") + u": already in place.")
                << item.name;
            EXPECT_EQ(result.lines.back(), u"Placed 1 window.") << item.name;
        }
    }
}

} // namespace
} // namespace kf

namespace kf {
namespace {

// Builds a row directly, without the store. The second to fourth values default to 20, 300 and
// 400, so Stored(2, u"edit", u"30") asks for 30, 20, 300 x 400, with corners 30, 20, 330, 420.
// `problem` stays unset even for a bad `fourth` such as "12 ", so that fault is found by the run
// and not by the reading.
StoredRow Stored(int row, std::u16string title, std::u16string x, std::u16string fourth = u"400") {
    StoredRow stored;
    // The number reported to the person comes from here and not from the position in the list: one
    // case passes rows 1 and 3 and expects "overridden by row 3".
    stored.row = row;
    stored.title = std::move(title);
    stored.first = std::move(x);
    stored.second = u"20";
    stored.third = u"300";
    stored.fourth = std::move(fourth);
    stored.maximize = false;
    return stored;
}

// The calls that change a window, in order.
std::vector<std::string> Changes(const std::vector<std::string>& log) {
    // Keeps a call whose text begins with "show" or "place"; rfind from position 0 tests just the
    // beginning. Finds, looks, settles, the question whether a window refuses, and the call to the
    // foreground are dropped.
    std::vector<std::string> changes;
    for (const std::string& call : log)
        if (call.rfind("show", 0) == 0 || call.rfind("place", 0) == 0)
            changes.push_back(call);
    return changes;
}

// Rows that match one window (by its title, by its program) do not each act on it: the last
// row that can run decides, once, before any call; the earlier rows' lines say so, in every
// run that nobody watches and in the run that only says what it would do.
TEST(RunStoredRows, EachWindowIsDecidedOnceByTheLastRowThatMatchesIt) {
    const std::vector<MonitorArea> monitors = WholeMonitors({{0, 0, 1920, 1080}});
    struct Case {
        const char* name;
        std::vector<StoredRow> rows;
        std::optional<WindowRect> standing; // how "Editor" stands before the run
        RunKind kind;
        std::vector<std::string> changes;
        std::vector<std::u16string> lines;
        int exitCode;
    };
    // "editor" and "edit" both match the title "Editor", and "editor.exe" matches its program. An
    // overridden row counts for nothing in the exit code: with row 1 at x = 5000, off the monitor,
    // the result is still kAllPlaced. A later row that cannot run overrides nothing, but it does
    // bring kRowSkipped.
    const Case cases[] = {
        {"a title row, then a program row",
         {Stored(1, u"editor", u"10"), Stored(2, u"editor.exe", u"30")},
         std::nullopt,
         RunKind::Place,
         {"show 101 1", "place 101 30 20 300 400"},
         {u"Row 1, \"Editor\": overridden by row 2.",
          u"Row 2, editor.exe \"Editor\": 30, 20, 300 x 400: placed.", u"Placed 1 window."},
         kAllPlaced},
        {"already where the later row puts it",
         {Stored(1, u"editor", u"10"), Stored(2, u"editor.exe", u"30")},
         WindowRect{30, 20, 330, 420},
         RunKind::Place,
         {},
         {u"Row 1, \"Editor\": overridden by row 2.",
          u"Row 2, editor.exe \"Editor\": 30, 20, 300 x 400: already in place.",
          u"Placed 1 window."},
         kAllPlaced},
        // (The fake's calls change nothing here: they stand for the would-be calls.)
        {"what if: exactly what the run would do",
         {Stored(1, u"editor", u"10"), Stored(3, u"edit", u"30")},
         WindowRect{0, 0, 50, 50},
         RunKind::WhatIf,
         {"show 101 1", "place 101 30 20 300 400"},
         {u"Row 1, \"Editor\": overridden by row 3.",
          u"Row 3, \"Editor\": would be placed at 30, 20, 300 x 400.", u"Would place 1 window."},
         kAllPlaced},
        {"an earlier row that could not place it counts for nothing",
         {Stored(1, u"editor", u"5000"), Stored(2, u"edit", u"30")},
         std::nullopt,
         RunKind::Place,
         {"show 101 1", "place 101 30 20 300 400"},
         {u"Row 1, \"Editor\": overridden by row 2.",
          u"Row 2, \"Editor\": 30, 20, 300 x 400: placed.", u"Placed 1 window."},
         kAllPlaced},
        {"a later row that cannot run decides nothing",
         {Stored(1, u"editor", u"10"), Stored(2, u"edit", u"30", u"12 ")},
         std::nullopt,
         RunKind::Place,
         {"show 101 1", "place 101 10 20 300 400"},
         {u"Row 1, \"Editor\": 10, 20, 300 x 400: placed.",
          u"Row 2 skipped: '12 ' is not a valid integer value.", u"Placed 1 window."},
         kRowSkipped},
    };
    for (const Case& c : cases) {
        FakeWindowOps ops;
        // The program name is needed for the rows titled "editor.exe". As the fake's first window
        // it gets handle 101, which the expected calls name.
        const WindowHandle editor = ops.AddWindow(u"Editor", u"editor.exe");
        if (c.standing) {
            // Both answers are set alike, so a look and a wait for the window to settle agree on
            // where it stands. Without `standing` the fake answers with its defaults, and the run
            // goes on to place the window.
            ops.standing[editor] = {true, true, false, *c.standing, false};
            ops.settled[editor] = ops.standing[editor];
        }
        const StoredRunResult result = RunStoredRows(c.rows, {u"Editor"}, ops, monitors, c.kind);
        EXPECT_EQ(Changes(ops.log), c.changes) << c.name;
        EXPECT_EQ(result.lines, c.lines) << c.name;
        EXPECT_EQ(result.ExitCode(), c.exitCode) << c.name;
    }
}

// A window whose program runs with higher rights gets no call at all, so nothing of it is
// recorded for undo or waited for; the other windows are placed as always.
TEST(RunStoredRows, ARefusedWindowIsToldBeforeTheFirstCall) {
    FakeWindowOps ops;
    const WindowHandle admin = ops.AddWindow(u"Admin tool");
    ops.AddWindow(u"Editor");
    // The fake answers yes when asked whether this window refuses. That question is logged too,
    // but Changes drops it, so the list below shows that window 101 got no call that changes it.
    ops.refusing[admin] = true;
    const StoredRunResult result =
        RunStoredRows({Stored(1, u"admin", u"10"), Stored(2, u"editor", u"30")},
                      {u"Admin tool", u"Editor"}, ops, WholeMonitors({{0, 0, 1920, 1080}}));
    EXPECT_EQ(Changes(ops.log),
              (std::vector<std::string>{"show 102 1", "place 102 30 20 300 400"}));
    EXPECT_EQ(result.lines.front(),
              u"Row 1, \"Admin tool\": 10, 20, 300 x 400: refused: it runs as administrator.");
    EXPECT_EQ(result.ExitCode(), kSomeNotPlaced);
}

// The run leaves a window that stands where its rule puts it alone before it asks anything of
// it, so a hung window already in place is "already in place" in the run and in what it says it
// would do; one elsewhere is not responding in both.
TEST(RunStoredRows, AHungWindowAlreadyInPlaceIsSoInTheRunAndInItsWhatIf) {
    // Corners of what Stored(1, u"editor", u"30") asks for: 30 + 300 = 330 and 20 + 400 = 420.
    const WindowRect atAsk{30, 20, 330, 420};
    for (const RunKind kind : {RunKind::Place, RunKind::WhatIf}) {
        for (const bool inPlace : {true, false}) {
            FakeWindowOps ops;
            const WindowHandle hung = ops.AddWindow(u"Editor");
            const WindowRect rect = inPlace ? atAsk : WindowRect{0, 0, 50, 50};
            // Looking needs no answer; settling waits for one, which does not come.
            ops.standing[hung] = {true, true, false, rect, false};
            // Same rect, but with `responded` false. If a run waited for an answer before
            // comparing the place, the window in place would come out as not responding.
            ops.settled[hung] = {true, false, false, rect, false};
            const StoredRunResult result =
                RunStoredRows({Stored(1, u"editor", u"30")}, {u"Editor"}, ops,
                              WholeMonitors({{0, 0, 1920, 1080}}), kind);
            // A real run repeats the asked place before its verdict; a what-if run gives the
            // verdict alone. Elsewhere, the lines end "30, 20, 300 x 400: not responding." and
            // "would not be placed: not responding."
            const std::u16string said = kind == RunKind::WhatIf ? u"" : u"30, 20, 300 x 400: ";
            const std::u16string verdict =
                inPlace ? u"already in place."
                        : (kind == RunKind::WhatIf ? u"would not be placed: not responding."
                                                   : u"not responding.");
            EXPECT_EQ(result.lines.front(), u"Row 1, \"Editor\": " + said + verdict)
                << (kind == RunKind::WhatIf ? "what if, " : "run, ") << inPlace;
        }
    }
}

} // namespace
} // namespace kf
