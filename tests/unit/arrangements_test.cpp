/*
 * Checks how a set of monitors is recognised again and how the window places remembered for it are
 * brought back into rule rows. MakeArrangement puts the monitors in a fixed order, SameArrangement
 * compares two such sets, and MonitorOf gives a window's monitor as an index into that order.
 * EncodeRecord and DecodeRecord carry the whole record through text, and UseRememberedPlaces then
 * shifts a place by as much as its monitor has moved. Places refer to monitors by index, so the
 * order must be the same when a record is written and when it is read.
 */
#include <gtest/gtest.h>

#include "arrangements/arrangement.h"
#include "arrangements/numbers.h"
#include "arrangements/record.h"
#include "core/error.h"
#include "core/text.h"

namespace kf {
namespace {

const std::u16string kLaptop = u"\\\\?\\DISPLAY#LEN40A0#4&1a2b&0&UID265988#{e6f07b5f}";
const std::u16string kDeskLeft = u"\\\\?\\DISPLAY#DEL4321#5&aa&0&UID4352#{e6f07b5f}";
// Differs from kDeskLeft in one digit of the UID part alone, so a comparison that stopped at the
// model part would take the two for the same monitor.
const std::u16string kDeskLeftTwin = u"\\\\?\\DISPLAY#DEL4321#5&aa&0&UID4353#{e6f07b5f}";

// Takes a corner and a size, while DisplayMonitor holds edges: -1280, 0, 1280, 1024 becomes left
// -1280, top 0, right 0, bottom 1024.
DisplayMonitor Monitor(std::u16string identity, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height) {
    return {std::move(identity), {left, top, left + width, top + height}};
}

struct ArrangementCase {
    const char* name;
    std::vector<DisplayMonitor> remembered;
    std::vector<DisplayMonitor> present;
    bool same;
};

// A monitor with an identity matches by identity, letter case ignored, and by size; where it
// stands does not count. Without an identity only the rectangle can tell monitors apart, so
// position counts too. A nameless monitor does not match one with an identity, even when their
// rectangles are equal.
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
        // Both lists pass through MakeArrangement first, so they are in the fixed order before
        // they are compared.
        EXPECT_EQ(SameArrangement(MakeArrangement(test.remembered), MakeArrangement(test.present)),
                  test.same);
    }
}

// The result is an index into the arrangement's own order, not into the list handed to
// MakeArrangement: "a" is given second here but is number 0.
TEST(Arrangement, AWindowLiesOnTheMonitorItOverlapsMost) {
    const Arrangement arrangement =
        MakeArrangement({Monitor(u"b", 0, 0, 1920, 1080), Monitor(u"a", -1280, 0, 1280, 1024)});
    // The fixed order puts "a" first.
    EXPECT_EQ(MonitorOf(arrangement, {-1000, 100, -400, 600}), 0u);
    // Straddles both monitors over a height of 500: 100 wide on "a" makes 50,000 pixels, 700 wide
    // on "b" makes 350,000. So "b" wins, although the window's left edge is on "a".
    EXPECT_EQ(MonitorOf(arrangement, {-100, 100, 700, 600}), 1u);
    // Overlaps neither monitor. The answer is empty rather than the nearest monitor, and a place
    // can be stored that way.
    EXPECT_EQ(MonitorOf(arrangement, {5000, 5000, 5100, 5100}), std::nullopt);
}

// A record that strains the text format: a nameless monitor, negative numbers, a place on no
// monitor and both states of the maximize flag. The damage test searches the encoded text for
// values set here, such as -1000 and 42, so changing one means changing those searches too.
ArrangementRecord SampleRecord() {
    ArrangementRecord record;
    record.arrangement =
        MakeArrangement({Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(u"", -1280, 0, 1280, 1024)});
    record.lastPresent = 42;
    // With two monitors the valid indexes are 0 and 1, so this 1 is the last good one; the damage
    // test turns it into 2.
    record.places.push_back({1, u"Notepad", 1, {-1000, 100, 600, 500, false}});
    // The tab and the line break in this title also separate fields and lines in the encoded text,
    // and the backslash begins its escapes, so the title comes back intact only if all three are
    // escaped.
    record.places.push_back(
        {3, u"odd\ttitle \\ with\nbreaks", std::nullopt, {5, -6, 70, 80, true}});
    return record;
}

TEST(ArrangementRecord, ComesBackAsItWasWritten) {
    const ArrangementRecord record = SampleRecord();
    const ArrangementRecord read = DecodeRecord(EncodeRecord(record));
    EXPECT_EQ(read.arrangement.monitors, record.arrangement.monitors);
    EXPECT_EQ(read.lastPresent, 42u);
    EXPECT_EQ(read.places, record.places);
}

// Starts from a good encoding and spoils one thing at a time, so that a refusal can be put down to
// that one thing. An exception of another type than Error fails the case.
TEST(ArrangementRecord, ADamagedRecordIsAnErrorThatSaysSo) {
    const std::u16string good = EncodeRecord(SampleRecord());
    // Works on a copy of the good text and swaps only the first occurrence. If the searched text
    // is absent, the check names it before replace throws std::out_of_range for the position npos.
    const auto replaced = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::u16string::npos) << ToUtf8(from);
        return text.replace(at, from.size(), to);
    };
    // Some cases sit right at a limit: -2147483649 is one below the smallest 32-bit value. Others
    // are well formed line by line and wrong only in context, such as a second place for row 1, a
    // monitor line after the places, or monitor b listed before a.
    const std::vector<std::pair<const char*, std::u16string>> cases = {
        {"empty", u""},
        {"another header", replaced(u"places 1", u"places 2")},
        {"cut short after the header", good.substr(0, good.find(u'\n'))},
        {"an unknown line", good + u"\nwindow\t1"},
        {"a field too few", replaced(u"\tnormal", u"")},
        {"a number with a letter", replaced(u"-1000", u"-10o0")},
        {"a number in hexadecimal", replaced(u"-1000", u"0x10")},
        {"a number beyond 32 bits", replaced(u"-1000", u"-2147483649")},
        {"row 9", replaced(u"place\t1", u"place\t9")},
        {"two places for one row", replaced(u"place\t3", u"place\t1")},
        {"a monitor that is not there", replaced(u"place\t1\t1", u"place\t1\t2")},
        {"neither normal nor maximized", replaced(u"normal", u"minimized")},
        {"an unknown escape", replaced(u"\\\\ with", u"\\q with")},
        {"a monitor with no area", replaced(u"\t0\t0\t1920\t1080", u"\t0\t0\t0\t1080")},
        {"a monitor after the places", good + u"\nmonitor\t\t9\t9\t99\t99"},
        {"monitors out of order",
         u"Kestrafold window places 1\nseen\t1\nmonitor\tb\t0\t0\t9\t9\nmonitor\ta\t0\t0\t9\t9"},
        {"no monitors", u"Kestrafold window places 1\nseen\t1"},
        {"no time of presence", replaced(u"seen\t42\n", u"")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DecodeRecord(text), Error);
    }
    // The loop above already requires this same text to throw, so only the wording of the message
    // is checked here.
    try {
        DecodeRecord(replaced(u"normal", u"minimized"));
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  u"the remembered places are damaged (a place neither normal nor maximized)");
    }
}

// The default 10, 20, 300, 200 equals no remembered place in these tests, so a result shows at
// once which numbers were used. The numbers are texts because a row may hold empty boxes.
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

// A remembered place is used only if the row could be read and both its number and its title
// match, letter case ignored. Otherwise the row keeps its own numbers.
TEST(RememberedNumbers, EachRowRunsWithItsRememberedPlaceOrItsOwn) {
    ArrangementRecord record = SampleRecord();
    record.places.push_back({4, u"Calculator", 0, {100, 100, 400, 300, false}});
    // Number and title both match row 5 below, so only that row's problem can keep this place from
    // being used.
    record.places.push_back({5, u"Paint", 1, {200, 200, 500, 400, true}});
    StoredRow unreadable = Row(5, u"Paint");
    unreadable.problem = u"Invalid data type for 'Text'";
    std::vector<StoredRow> rows = {
        Row(1, u"NOTEPAD"),                              // remembered; title in another case
        Row(2, u"Mail"),                                 // nothing remembered for it
        Row(3, u"odd\ttitle \\ with\nbreaks", u"", u""), // remembered; own numbers empty
        Row(4, u"Calculator app", u"1", u"2"),           // its title text changed since
        unreadable,                                      // cannot be read: stays as it is
    };

    // The record's own arrangement is passed as the present one, so no monitor has moved and the
    // places come out with the numbers they were stored with.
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
    // The row keeps its own spelling of the title, not the record's "Notepad".
    EXPECT_EQ(used.rows[0].title, u"NOTEPAD");
    EXPECT_EQ(numbers(used.rows[1]), numbers(rows[1]));
    // This row's first two boxes were empty, and the remembered place fills them all the same.
    EXPECT_EQ(numbers(used.rows[2]), (std::vector<std::u16string>{u"5", u"-6", u"70", u"80"}));
    EXPECT_TRUE(used.rows[2].maximize);
    EXPECT_EQ(numbers(used.rows[3]), numbers(rows[3]));
    EXPECT_EQ(used.rows[4].problem, rows[4].problem);
    EXPECT_EQ(numbers(used.rows[4]), numbers(rows[4]));

    // Nothing remembered for the arrangement: the rows as they are, and nothing to say.
    const RowsForArrangement none = UseRememberedPlaces(rows, nullptr, record.arrangement);
    // Without a record the answer is Unsaid rather than RuleOwn, which keeps "there was nothing to
    // look in" apart from "no place fitted this row".
    EXPECT_EQ(none.numbers, std::vector<N>(rows.size(), N::Unsaid));
    EXPECT_EQ(numbers(none.rows[0]), numbers(rows[0]));
}

TEST(RememberedNumbers, APlaceMovesWithItsMonitor) {
    ArrangementRecord record;
    record.arrangement = MakeArrangement(
        {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, -1280, 0, 1280, 1024)});
    // MonitorOf takes edges while the place takes a size, yet both describe one window: -1000 +
    // 600 = -400 and 100 + 500 = 600.
    record.places.push_back({1,
                             u"Notepad",
                             MonitorOf(record.arrangement, {-1000, 100, -400, 600}),
                             {-1000, 100, 600, 500, false}});
    record.places.push_back({2, u"Mail", std::nullopt, {2147483000, 0, 100, 100, false}});
    // The desk monitor now stands right of the laptop's, and lower.
    const Arrangement present = MakeArrangement(
        {Monitor(kLaptop, 0, 0, 1920, 1080), Monitor(kDeskLeft, 1920, 56, 1280, 1024)});
    // The shifts below make sense only between two positions of the same monitors, so the test
    // stops here if the sets do not match.
    ASSERT_TRUE(SameArrangement(record.arrangement, present));

    const RowsForArrangement used =
        UseRememberedPlaces({Row(1, u"Notepad"), Row(2, u"Mail")}, &record, present);
    // The desk monitor's left edge went from -1280 to 1920, a shift of 3200, and its top from 0 to
    // 56: -1000 + 3200 = 2200 and 100 + 56 = 156.
    EXPECT_EQ(used.rows[0].first, u"2200");
    EXPECT_EQ(used.rows[0].second, u"156");
    // On no monitor when remembered: taken as it stands.
    EXPECT_EQ(used.rows[1].first, u"2147483000");

    // A move that would carry a place beyond the numbers a window can have leaves the row its own.
    record.places[0].place.x = 2147483000;
    // The same shift now gives 2147483000 + 3200 = 2147486200, above the 32-bit limit of
    // 2147483647, so the whole place is dropped instead of being clamped or wrapped.
    const RowsForArrangement beyond = UseRememberedPlaces({Row(1, u"Notepad")}, &record, present);
    EXPECT_EQ(beyond.numbers[0], NumbersFrom::RuleOwn);
    EXPECT_EQ(beyond.rows[0].first, u"10");
}

} // namespace
} // namespace kf
