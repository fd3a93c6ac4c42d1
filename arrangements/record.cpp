/*
 * Turns a record into lines of text and back. EncodeRecord writes the header, the recency counter,
 * the monitors and then the places. DecodeRecord reads that layout strictly and throws through
 * Damaged at the first thing that does not fit, so a caller gets a whole record or none. Monitors
 * come before places because a place names its monitor by index in the list above it.
 */
#include "arrangements/record.h"

#include "core/error.h"
#include "core/record_text.h"
#include "core/text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kf {
namespace {

// One line per fact, fields separated by tabs; a backslash, tab or line break inside a text is
// written as \\, \t or \n.
constexpr std::u16string_view kHeader = u"Kestrafold window places 1";
constexpr std::size_t kMostMonitors = 64;
constexpr int kRows = 8;

[[noreturn]] void Damaged(std::u16string_view what) {
    throw Error(u"the remembered places are damaged (" + std::u16string(what) + u")");
}

// Called on a field after the line has been split, so a tab written as an escape inside a title
// cannot shift the fields.
std::u16string Unescaped(std::u16string_view text) {
    UnescapedText plain = Unescape(text, RecordEscapes::TabsAndLineFeeds);
    if (plain.fault == UnescapeFault::EndsInBackslash)
        Damaged(u"a text ends in a backslash");
    if (plain.fault)
        Damaged(u"an unknown escape in a text");
    return std::move(plain.text);
}

// Plain decimal only: an optional "-" and 1 to 19 digits, within [low, high].
std::int64_t Number(std::u16string_view text, std::int64_t low, std::int64_t high) {
    bool negative = false;
    if (!text.empty() && text.front() == u'-') {
        negative = true;
        text.remove_prefix(1);
    }
    // 19 digits stay below 2^64, so the sum in value cannot wrap around, and the check against the
    // signed maximum can safely wait until after the loop. Leading zeros count toward the 19.
    if (text.empty() || text.size() > 19)
        Damaged(u"a number is missing or too long");
    std::uint64_t value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            Damaged(u"a number has a character that is no digit");
        value = value * 10 + static_cast<std::uint64_t>(unit - u'0');
    }
    constexpr std::uint64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
    if (value > kInt64Max)
        Damaged(u"a number is out of range");
    // The magnitude is at most 2^63 - 1 here, so negating it cannot overflow. The lowest 64-bit
    // value, whose magnitude is one more, has already been refused.
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    if (signedValue < low || signedValue > high)
        Damaged(u"a number is out of range");
    return signedValue;
}

std::int32_t Int32(std::u16string_view text) {
    return static_cast<std::int32_t>(Number(text, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()));
}

std::u16string Text(std::int64_t value) {
    return IntToText(value);
}

} // namespace

// The first match wins. The pointer leads into places, so it may dangle once that vector grows or
// the record goes away.
const RememberedPlace* ArrangementRecord::PlaceForRow(int row) const {
    for (const RememberedPlace& place : places)
        if (place.row == row)
            return &place;
    return nullptr;
}

std::u16string EncodeRecord(const ArrangementRecord& record) {
    std::u16string text(kHeader);
    // The counter is kept below 2^63 by whoever sets it; written as a plain number.
    text += u"\nseen\t" + Text(static_cast<std::int64_t>(std::min<std::uint64_t>(
                              record.lastPresent, std::numeric_limits<std::int64_t>::max())));
    for (const DisplayMonitor& monitor : record.arrangement.monitors) {
        text += u"\nmonitor\t" + Escaped(monitor.identity, RecordEscapes::TabsAndLineFeeds) +
                u"\t" + Text(monitor.rect.left) + u"\t" + Text(monitor.rect.top) + u"\t" +
                Text(monitor.rect.right) + u"\t" + Text(monitor.rect.bottom);
    }
    for (const RememberedPlace& remembered : record.places) {
        const WindowPlace& place = remembered.place;
        // A dash marks a place that lies on no monitor; it cannot be taken for an index, which is
        // written in digits.
        text += u"\nplace\t" + Text(remembered.row) + u"\t" +
                (remembered.monitor ? Text(static_cast<std::int64_t>(*remembered.monitor))
                                    : std::u16string(u"-")) +
                u"\t" + Text(place.x) + u"\t" + Text(place.y) + u"\t" + Text(place.width) + u"\t" +
                Text(place.height) + u"\t" + (place.maximized ? u"maximized" : u"normal") + u"\t" +
                Escaped(remembered.title, RecordEscapes::TabsAndLineFeeds);
    }
    return text;
}

ArrangementRecord DecodeRecord(std::u16string_view text) {
    const std::vector<std::u16string_view> lines = SplitAt(text, u'\n');
    if (lines.front() != kHeader)
        Damaged(u"not a record of window places");
    ArrangementRecord record;
    bool seen = false;
    std::vector<DisplayMonitor> monitors;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::u16string_view> fields = SplitAt(lines[index], u'\t');
        const std::u16string_view kind = fields.front();
        // The field count is part of the match, so a known kind with the wrong number of fields,
        // or a second seen line, falls through to the unknown line error.
        if (kind == u"seen" && fields.size() == 2 && !seen) {
            record.lastPresent = static_cast<std::uint64_t>(
                Number(fields[1], 0, std::numeric_limits<std::int64_t>::max()));
            seen = true;
        } else if (kind == u"monitor" && fields.size() == 6) {
            // Place indexes are checked against the monitors read so far, so that list must be
            // complete before the first place.
            if (!record.places.empty())
                Damaged(u"a monitor after the places");
            if (monitors.size() == kMostMonitors)
                Damaged(u"too many monitors");
            DisplayMonitor monitor{
                Unescaped(fields[1]),
                {Int32(fields[2]), Int32(fields[3]), Int32(fields[4]), Int32(fields[5])}};
            // Overlap with such a rectangle would be 0, so MonitorOf could never pick it.
            if (monitor.rect.right <= monitor.rect.left || monitor.rect.bottom <= monitor.rect.top)
                Damaged(u"a monitor with no area");
            monitors.push_back(std::move(monitor));
        } else if (kind == u"place" && fields.size() == 9) {
            RememberedPlace remembered;
            remembered.row = static_cast<int>(Number(fields[1], 1, kRows));
            // A second place for a row could never be used, as PlaceForRow stops at the first.
            if (record.PlaceForRow(remembered.row))
                Damaged(u"two places for one row");
            if (fields[2] != u"-") {
                // With no monitors the upper bound below would be -1, so this case gets its own
                // message. With two monitors, 0 and 1 are accepted.
                if (monitors.empty())
                    Damaged(u"a place on a monitor that is not there");
                remembered.monitor = static_cast<std::size_t>(
                    Number(fields[2], 0, static_cast<std::int64_t>(monitors.size()) - 1));
            }
            WindowPlace& place = remembered.place;
            place.x = Int32(fields[3]);
            place.y = Int32(fields[4]);
            place.width = Int32(fields[5]);
            place.height = Int32(fields[6]);
            if (fields[7] == u"maximized")
                place.maximized = true;
            else if (fields[7] != u"normal")
                Damaged(u"a place neither normal nor maximized");
            remembered.title = Unescaped(fields[8]);
            // UseRememberedPlaces passes over rows with no title and compares the others with this
            // one, so an empty title could never apply.
            if (remembered.title.empty())
                Damaged(u"a place with no title");
            record.places.push_back(std::move(remembered));
        } else {
            Damaged(u"an unknown line");
        }
    }
    if (!seen)
        Damaged(u"no time of presence");
    if (monitors.empty())
        Damaged(u"no monitors");
    // Written in the fixed order; a changed order would pair places with other monitors.
    Arrangement arrangement = MakeArrangement(monitors);
    // The comparison covers identities too: MakeArrangement folds them, so one stored with a
    // capital A-Z differs afterwards and is refused here as well.
    if (arrangement.monitors != monitors)
        Damaged(u"the monitors are out of order");
    record.arrangement = std::move(arrangement);
    return record;
}

} // namespace kf
