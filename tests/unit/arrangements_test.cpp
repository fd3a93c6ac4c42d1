/*
 * Checks how remembered window places survive storage and find their way back to the rules.
 * Monitors built by small helpers go through MakeArrangement into a PlacesRecord, which
 * EncodeRecord turns to text and DecodeRecord reads back or refuses with an Error.
 * UseRememberedPlaces then puts a record's places over the rows' own numbers, shifted when a
 * monitor has moved. SampleRecord is shared by several tests, and the damage test searches its
 * encoded text for particular values, so a change to the sample can break cases far from it.
 */
#include <gtest/gtest.h>

#include "arrangements/arrangement.h"
#include "arrangements/numbers.h"
#include "arrangements/record.h"
#include "core/error.h"
#include "core/text.h"

namespace kf {
namespace {

// Identities in the form of Windows display device paths. The last two differ in one digit of the
// UID, so a case that swaps one for the other with the same rectangle can be told apart by the
// identity alone.
const std::u16string kLaptop = u"\\\\?\\DISPLAY#LEN40A0#4&1a2b&0&UID265988#{e6f07b5f}";
const std::u16string kDeskLeft = u"\\\\?\\DISPLAY#DEL4321#5&aa&0&UID4352#{e6f07b5f}";
const std::u16string kDeskLeftTwin = u"\\\\?\\DISPLAY#DEL4321#5&aa&0&UID4353#{e6f07b5f}";

// Takes a size but stores edges: left -1280 with width 1280 becomes a right edge of 0, which just
// touches a monitor that starts at 0 without overlapping it.
DisplayMonitor Monitor(std::u16string identity, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height) {
    return {std::move(identity), {left, top, left + width, top + height}};
}

// The monitors a record was saved with, those standing now, and whether the two count as one
// arrangement.
struct ArrangementCase {
    const char* name;
    std::vector<DisplayMonitor> remembered;
    std::vector<DisplayMonitor> present;
    bool same;
};

// The cases together fix the rule: a monitor with an identity is compared by identity, without
// regard to letter case, and by size, while its position may change. One without an identity has
// only its rectangle to go by, so moving it makes another arrangement. The order in which monitors
// are reported does not matter in either case.
TEST(Arrangement, SameWhenItsMonitorsAre) {
    const std::vector<ArrangementCase> cases = {
        {"the same monitors",
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         true},
        {"reported in another order",
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         {Monitor(kDeskLeft, -1280, 0, 1280, 1024), Monitor(kLaptop, 0, 0, 1920, 1080)},
         true},
        {"a monitor moved to the other side",
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, 1920, 200, 1280, 1024)},
         true},
        {"identities in another letter case",
         {Monitor(kLaptop, 0, 0, 1920, 1080)},
         {Monitor(u"\\\\?\\display#len40a0#4&1A2B&0&uid265988#{E6F07B5F}", 0, 0, 1920, 1080)},
         true},
        {"a monitor swapped for another of the same size",
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeftTwin, -1280, 0, 1280, 1024)},
         false},
        {"one more monitor",
         {Monitor(kLaptop, 0, 0, 1920, 1080)},
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         false},
        {"one monitor fewer",
         {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)},
         {Monitor(kLaptop, 0, 0, 1920, 1080)},
         false},
        {"the same monitor at another resolution",
         {Monitor(kLaptop, 0, 0, 1920, 1080)},
         {Monitor(kLaptop, 0, 0, 1280, 720)},
         false},
        {"no identity: the same rectangles",
         {Monitor(u"", 0, 0, 1920, 1080), Monitor(u"", 1920, 0, 1280, 1024)},
         {Monitor(u"", 1920, 0, 1280, 1024), Monitor(u"", 0, 0, 1920, 1080)},
         true},
        {"no identity: a monitor moved",
         {Monitor(u"", 0, 0, 1920, 1080), Monitor(u"", 1920, 0, 1280, 1024)},
         {Monitor(u"", 0, 0, 1920, 1080), Monitor(u"", -1280, 0, 1280, 1024)},
         false},
        {"one monitor gains an identity",
         {Monitor(u"", 0, 0, 1920, 1080)},
         {Monitor(kLaptop, 0, 0, 1920, 1080)},
         false},
        {"two of a kind, moved crosswise",
         {Monitor(kDeskLeft, 0, 0, 1920, 1080), Monitor(kDeskLeft, 1920, 0, 1920, 1080)},
         {Monitor(kDeskLeft, 1920, 0, 1920, 1080), Monitor(kDeskLeft, 0, 0, 1920, 1080)},
         true},
    };
    for (const ArrangementCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Both lists go through MakeArrangement first, which puts the monitors into a fixed order,
        // so lists given in different orders can be compared.
        EXPECT_EQ(SameArrangement(MakeArrangement(test.remembered), MakeArrangement(test.present)),
                  test.same);
    }
}

// The result is an index into the arrangement's sorted monitors, not into the list handed to
// MakeArrangement: "b" is given first here and still gets index 1.
TEST(Arrangement, AWindowLiesOnTheMonitorItOverlapsMost) {
    const Arrangement arrangement =
        MakeArrangement({Monitor(u"b", 0, 0, 1920, 1080), Monitor(u"a", -1280, 0, 1280, 1024)});
    // The fixed order puts "a" first.
    EXPECT_EQ(MonitorOf(arrangement, {-1000, 100, -400, 600}), 0u);
    // Straddles the edge at 0: 100 columns lie on "a" and 700 on "b", each 500 high, so "b" wins
    // with 350000 pixels against 50000.
    EXPECT_EQ(MonitorOf(arrangement, {-100, 100, 700, 600}), 1u);
    // A window that overlaps no monitor gets no index; the nearest one is not taken instead.
    EXPECT_EQ(MonitorOf(arrangement, {5000, 5000, 5100, 5100}), std::nullopt);
}

// A record that reaches the edges of the format: both kinds of monitor, a place on no monitor, and
// windows with a row number beside windows with row 0, which are known by their identity. The
// order of the windows matters, as tests reach them by index and cut the encoded text between
// them.
PlacesRecord SampleRecord() {
    PlacesRecord record;
    record.arrangement =
        MakeArrangement({Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(u"", -1280, 0, 1280, 1024)});
    record.lastPresent = 42;
    record.savedAt = 1799999999;
    record.visibleFrame = true;
    record.windows.push_back({1, u"Notepad", 1, {-1000, 100, 600, 500, false}});
    // The tab, backslash and line break are the characters the text format uses itself, so this
    // title comes back whole only if they are escaped.
    record.windows.push_back(
        {3, u"odd\ttitle \\ with\nbreaks", std::nullopt, {5, -6, 70, 80, true}});
    // Windows known by who they were, in each state.
    record.windows.push_back(
        {0,
         u"a.txt - Editor",
         0,
         {-1200, 10, 640, 480, false, true},
         u"editor.exe",
         {0xFFFFFFFF00012345u, 4294967295u, 18446744073709551615u, u"Ed\\it"}});
    // Empty texts must come back as empty fields. A window with row 0 may have no title, while a
    // row's place without one is refused as damaged.
    record.windows.push_back({0, u"", 1, {10, 20, 30, 40, true, true}, u"", {7, 1, 0, u""}});
    // The x here is -2147483648, the smallest 32-bit value, written as a difference because
    // 2147483648 does not fit an int. The damage test tries the number one below the limit.
    record.windows.push_back({0,
                              u"b.txt - Editor",
                              1,
                              {-2147483647 - 1, 20, 30, 40, true},
                              u"editor.exe",
                              {8, 1, 2, u"Ed"}});
    return record;
}

TEST(PlacesRecord, ComesBackAsItWasWritten) {
    const PlacesRecord record = SampleRecord();
    EXPECT_EQ(DecodeRecord(EncodeRecord(record)), record);
    // The bounds are what a writer may fill.
    PlacesRecord full = record;
    // Fills the record up to the bound with copies of a window whose row is 0. Such windows may
    // repeat, whereas a second place for the same numbered row makes a record damaged.
    full.windows.resize(kMostRecordWindows, record.windows[2]);
    for (StoodWindow& stood : full.windows)
        stood.row = 0;
    EXPECT_EQ(DecodeRecord(EncodeRecord(full)).windows.size(), kMostRecordWindows);
    // One window past the bound makes the encoder throw; it does not drop the surplus silently.
    full.windows.push_back(record.windows[2]);
    EXPECT_THROW(EncodeRecord(full), Error);
}

TEST(PlacesRecord, LongTextsAreCutToTheBoundAndNeverInsideAPair) {
    PlacesRecord record = SampleRecord();
    // The x's fill all but one unit of the bound, so the first half of the pair would be the last
    // unit to fit and the second half the first to fall outside. A cut at the bound would leave
    // half a character, so the whole pair goes and the title ends one unit short.
    std::u16string title(kMostRecordTextUnits - 1, u'x');
    title += u"\U0001F600"; // a surrogate pair across the bound
    title += u"tail";
    record.windows[2].title = title;
    // No pair stands at the cut here, so the program keeps the full bound. Only writing shortens a
    // text; reading one that is too long is an error, as the damage test shows.
    record.windows[2].program = std::u16string(kMostRecordTextUnits + 5, u'p');
    const PlacesRecord read = DecodeRecord(EncodeRecord(record));
    EXPECT_EQ(read.windows[2].title, title.substr(0, kMostRecordTextUnits - 1));
    EXPECT_EQ(read.windows[2].program, std::u16string(kMostRecordTextUnits, u'p'));
}

TEST(PlacesRecord, TheRowsPlacesWrittenBeforeAreStillRead) {
    // As the rows' remembered places have been stored until now.
    const std::u16string before = u"Kestrafold window places 1\nseen\t7\n"
                                  u"monitor\t\t-1280\t0\t0\t1024\n"
                                  u"monitor\tlaptop\t0\t0\t1920\t1080\n"
                                  u"place\t2\t0\t-1000\t100\t600\t500\tnormal\tNotepad\n"
                                  u"place\t5\t-\t1\t2\t3\t4\tmaximized\tMail\\tbox";
    // The older text has no saving time, no kind of numbers and no end line, and these may be
    // missing only under its header. Its monitor lines hold edges, while its place lines hold a
    // position and a size.
    const PlacesRecord read = DecodeRecord(before);
    EXPECT_EQ(read.lastPresent, 7u);
    EXPECT_EQ(read.arrangement.monitors.size(), 2u);
    ASSERT_EQ(read.windows.size(), 2u);
    EXPECT_EQ(read.windows[0], (StoodWindow{2, u"Notepad", 0, {-1000, 100, 600, 500, false}}));
    // The "-" in the monitor field reads as no monitor, and the escaped tab in the title becomes a
    // real one.
    EXPECT_EQ(read.windows[1], (StoodWindow{5, u"Mail\tbox", std::nullopt, {1, 2, 3, 4, true}}));
    // The pointer leads into the record's own windows, so it lasts only as long as they are left
    // unchanged. A row with nothing remembered gives null.
    EXPECT_EQ(read.PlaceForRow(5), &read.windows[1]);
    EXPECT_EQ(read.PlaceForRow(1), nullptr);
    // Written again in the one format, and read back alike.
    EXPECT_EQ(DecodeRecord(EncodeRecord(read)), read);
    // The first form holds rows' places only.
    EXPECT_THROW(DecodeRecord(before + u"\nsaved\t1"), Error);
}

// Each case breaks one rule and leaves the rest of the text valid, so the error can come only from
// the rule that the case names.
TEST(PlacesRecord, ADamagedRecordIsAnErrorThatSaysSo) {
    const std::u16string good = EncodeRecord(SampleRecord());
    // Changes the first match only, and reports a search text that is not found. Without that
    // report a changed sample would show up merely as a record that was unexpectedly accepted.
    const auto replaced = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::u16string::npos) << ToUtf8(from);
        return at == std::u16string::npos ? text : text.replace(at, from.size(), to);
    };
    // The numeric cases go one past a limit, such as 4294967296 for a 32-bit field. The last few
    // use the older header because it needs fewer lines, which lets a short text be complete but
    // for its one fault. Monitors out of order are refused since windows refer to them by their
    // index in the fixed order.
    const std::vector<std::pair<const char*, std::u16string>> cases = {
        {"empty", u""},
        {"another header", replaced(u"places 2", u"places 3")},
        {"cut short after the header", good.substr(0, good.find(u'\n'))},
        {"cut short in the last line", good.substr(0, good.size() - 12)},
        {"an unknown line", replaced(u"\nend", u"\nwhere\t1\nend")},
        {"a line after the end", good + u"\nseen\t1"},
        {"a row's place line of the first form",
         replaced(u"\nend", u"\nplace\t2\t-\t1\t2\t3\t4\tnormal\tA\nend")},
        {"a field too few", replaced(u"\teditor.exe\tEd\\\\it", u"\teditor.exe")},
        {"a number with a letter", replaced(u"-1000", u"-10o0")},
        {"a number in hexadecimal", replaced(u"-1000", u"0x10")},
        {"a number beyond 32 bits", replaced(u"-1000", u"-2147483649")},
        {"a process id beyond 32 bits", replaced(u"4294967295", u"4294967296")},
        {"a handle beyond 64 bits", replaced(u"18446744073709551615", u"18446744073709551616")},
        {"row 9", replaced(u"window\t1\t", u"window\t9\t")},
        {"two places for one row", replaced(u"window\t3\t", u"window\t1\t")},
        {"a row's place with no title", replaced(u"\tNotepad", u"\t")},
        {"a monitor that is not there", replaced(u"window\t1\t1", u"window\t1\t2")},
        {"an unknown state", replaced(u"minimized maximized", u"hidden")},
        {"an unknown escape", replaced(u"\\\\ with", u"\\q with")},
        {"a text ends in a backslash", replaced(u"b.txt - Editor", u"b.txt - Editor\\")},
        {"a monitor with no area", replaced(u"\t0\t0\t1920\t1080", u"\t0\t0\t0\t1080")},
        {"a monitor after the places", replaced(u"\nend", u"\nmonitor\t\t9\t9\t99\t99\nend")},
        {"two times of presence", replaced(u"seen\t42\n", u"seen\t42\nseen\t43\n")},
        {"no time of presence", replaced(u"seen\t42\n", u"")},
        {"no time of saving", replaced(u"saved\t1799999999\n", u"")},
        {"unknown numbers", replaced(u"visible frame", u"inner")},
        {"a text beyond its bound",
         replaced(u"\tNotepad", u"\t" + std::u16string(kMostRecordTextUnits + 1, u'n'))},
        {"monitors out of order",
         u"Kestrafold window places 1\nseen\t1\nmonitor\tb\t0\t0\t9\t9\nmonitor\ta\t0\t0\t9\t9"},
        {"no monitors", u"Kestrafold window places 1\nseen\t1"},
        {"first form: neither normal nor maximized",
         u"Kestrafold window places 1\nseen\t1\nmonitor\ta\t0\t0\t9\t9\n"
         u"place\t1\t0\t1\t2\t3\t4\tminimized\tA"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DecodeRecord(text), Error);
    }
    // The message is compared whole, so that the reason in brackets is known to name the fault and
    // not merely that there was one.
    try {
        DecodeRecord(replaced(u"minimized maximized", u"hidden"));
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), u"the remembered places are damaged (a place neither normal, "
                                   u"maximized nor minimized)");
    }
    // Too many windows, whatever the lines say.
    const std::size_t from = good.find(u"\nwindow\t0");
    // Cuts out the line of the sample's third window, the first with row 0. The end is found by
    // the next line with row 0 and monitor 1; the third window itself has monitor 0, so the search
    // does not stop on it. The piece starts with its line break, which keeps the lines whole when
    // it is inserted.
    const std::u16string line = good.substr(from, good.find(u"\nwindow\t0\t1") - from);
    std::u16string many = good;
    // The copies come on top of the windows already there and each is valid alone, so only their
    // number can be refused. The text is built by hand because EncodeRecord would not write so
    // many.
    for (std::size_t count = 0; count < kMostRecordWindows; ++count)
        many.insert(from, line);
    EXPECT_THROW(DecodeRecord(many), Error);
}

// A stored row holds its numbers as text, in the order x, y, width, height. The defaults match no
// remembered place used below, so a leftover "10" shows that the row kept its own.
StoredRow Row(int row, std::u16string title, std::u16string x = u"10", std::u16string y = u"20",
              std::u16string w = u"300", std::u16string h = u"200", bool maximize = false) {
    StoredRow stored;
    stored.row = row;
    stored.title = std::move(title);
    stored.first = std::move(x);
    stored.second = std::move(y);
    stored.third = std::move(w);
    stored.fourth = std::move(h);
    stored.maximize = maximize;
    return stored;
}

TEST(RememberedNumbers, EachRowRunsWithItsRememberedPlaceOrItsOwn) {
    PlacesRecord record = SampleRecord();
    record.windows.push_back({4, u"Calculator", 0, {100, 100, 400, 300, false}});
    record.windows.push_back({5, u"Paint", 1, {200, 200, 500, 400, true}});
    // Row 5 has a remembered place under the same title, so only the problem set on the row can
    // keep that place from being used.
    StoredRow unreadable = Row(5, u"Paint");
    unreadable.problem = u"Invalid data type for 'Text'";
    std::vector<StoredRow> rows = {
        Row(1, u"NOTEPAD"),                              // remembered; title in another case
        Row(2, u"Mail"),                                 // nothing remembered for it
        Row(3, u"odd\ttitle \\ with\nbreaks", u"", u""), // remembered; own numbers empty
        Row(4, u"Calculator app", u"1", u"2"),           // its title text changed since
        unreadable,                                      // cannot be read: stays as it is
    };

    // The present arrangement is the record's own, so no monitor has moved and the places come out
    // unshifted.
    const RowsForArrangement used = UseRememberedPlaces(rows, &record, record.arrangement);
    using N = NumbersFrom;
    EXPECT_EQ(used.numbers,
              (std::vector<N>{N::Remembered, N::RuleOwn, N::Remembered, N::RuleOwn, N::RuleOwn}));
    const auto numbers = [](const StoredRow& row) {
        return std::vector<std::u16string>{row.first, row.second, row.third, row.fourth};
    };
    EXPECT_EQ(numbers(used.rows[0]),
              (std::vector<std::u16string>{u"-1000", u"100", u"600", u"500"}));
    EXPECT_FALSE(used.rows[0].maximize);
    // Only the numbers and the maximize mark come from the record; the title stays as the row
    // spells it.
    EXPECT_EQ(used.rows[0].title, u"NOTEPAD");
    EXPECT_EQ(numbers(used.rows[1]), numbers(rows[1]));
    EXPECT_EQ(numbers(used.rows[2]), (std::vector<std::u16string>{u"5", u"-6", u"70", u"80"}));
    EXPECT_TRUE(used.rows[2].maximize);
    // Row 4 has a remembered place, but for "Calculator", and the row now says "Calculator app".
    // Titles must be equal apart from letter case, so a longer one does not match.
    EXPECT_EQ(numbers(used.rows[3]), numbers(rows[3]));
    EXPECT_EQ(used.rows[4].problem, rows[4].problem);
    EXPECT_EQ(numbers(used.rows[4]), numbers(rows[4]));

    // Nothing remembered for the arrangement: the rows as they are, and nothing to say.
    const RowsForArrangement none = UseRememberedPlaces(rows, nullptr, record.arrangement);
    // Unsaid differs from RuleOwn: without a record there is nothing to report for a row, while
    // RuleOwn says that a record exists but this row did not use it.
    EXPECT_EQ(none.numbers, std::vector<N>(rows.size(), N::Unsaid));
    EXPECT_EQ(numbers(none.rows[0]), numbers(rows[0]));
}

TEST(RememberedNumbers, APlaceMovesWithItsMonitor) {
    PlacesRecord record;
    record.arrangement = MakeArrangement(
        {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)});
    // The same place in two forms: MonitorOf takes edges, the stored place a position and a size,
    // so the right edge -400 is -1000 plus the width 600.
    record.windows.push_back({1,
                              u"Notepad",
                              MonitorOf(record.arrangement, {-1000, 100, -400, 600}),
                              {-1000, 100, 600, 500, false}});
    record.windows.push_back({2, u"Mail", std::nullopt, {2147483000, 0, 100, 100, false}});
    // The desk monitor now stands right of the laptop's, and lower.
    const Arrangement present = MakeArrangement(
        {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, 1920, 56, 1280, 1024)});
    // A precondition of what follows: the desk monitor keeps its identity and size, so its new
    // position still leaves this the same arrangement.
    ASSERT_TRUE(SameArrangement(record.arrangement, present));

    const RowsForArrangement used =
        UseRememberedPlaces({Row(1, u"Notepad"), Row(2, u"Mail")}, &record, present);
    // The monitor's corner went from (-1280, 0) to (1920, 56), a shift of 3200 and 56, so x is
    // -1000 + 3200 = 2200 and y is 100 + 56 = 156.
    EXPECT_EQ(used.rows[0].first, u"2200");
    EXPECT_EQ(used.rows[0].second, u"156");
    // On no monitor when remembered: taken as it stands.
    EXPECT_EQ(used.rows[1].first, u"2147483000");

    // A move that would carry a place beyond the numbers a window can have leaves the row its own.
    record.windows[0].place.x = 2147483000;
    // The shift of 3200 would make x 2147486200, above the 32-bit limit of 2147483647. The
    // remembered place is then given up whole, not clamped or wrapped round, and the row runs with
    // its own 10.
    const RowsForArrangement beyond = UseRememberedPlaces({Row(1, u"Notepad")}, &record, present);
    EXPECT_EQ(beyond.numbers[0], NumbersFrom::RuleOwn);
    EXPECT_EQ(beyond.rows[0].first, u"10");
}

} // namespace
} // namespace kf
