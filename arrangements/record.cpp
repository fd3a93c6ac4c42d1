/*
 * Turns a record of window places into one tab-separated text and back. EncodeRecord walks the
 * record once and writes the header, the single lines, the monitors, the windows and the closing
 * line. DecodeRecord splits the text, picks the form by its first line and feeds the other lines
 * in order to one RecordReader, which gathers the record and hands it out in Finish once the
 * checks on the whole have passed. Monitors have to come before windows, because a window names
 * its monitor by index in the list read so far. A refusal in reading throws through Damaged, so a
 * caller gets a whole record or none.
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

// One line per fact, fields separated by tabs, and "end" last; a backslash, tab or line break
// inside a text is written as \\, \t or \n. Records of the first form hold only the rows' places
// and are still read: stores written before every window was kept hold them.
constexpr std::u16string_view kHeader = u"Kestrafold window places 2";
constexpr std::u16string_view kRowsHeader = u"Kestrafold window places 1";
// Rule rows are numbered 1 to 8; 0 marks a window that belongs to no row, so only the newer form
// accepts it.
constexpr int kRows = 8;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

[[noreturn]] void Damaged(std::u16string_view what) {
    throw Error(u"the remembered places are damaged (" + std::u16string(what) + u")");
}

// The length is checked on the plain text, the same measure Bounded cuts by: a title of 1024 tabs
// takes 2048 units escaped and is still taken back.
std::u16string Unescaped(std::u16string_view text) {
    UnescapedText plain = Unescape(text, RecordEscapes::TabsAndLineFeeds);
    if (plain.fault == UnescapeFault::EndsInBackslash)
        Damaged(u"a text ends in a backslash");
    // Any other fault ends up here, so the lone trailing backslash has to be tested first to get
    // its own message.
    if (plain.fault)
        Damaged(u"an unknown escape in a text");
    if (plain.text.size() > kMostRecordTextUnits)
        Damaged(u"a text is too long");
    return std::move(plain.text);
}

// Plain decimal digits, 1 to 20 of them, at most `high`.
std::uint64_t Unsigned(std::u16string_view text, std::uint64_t high) {
    // Twenty digits are what the largest 64-bit value, 18446744073709551615, needs; the cap also
    // limits leading zeros.
    if (text.empty() || text.size() > 20)
        Damaged(u"a number is missing or too long");
    std::uint64_t value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            Damaged(u"a number has a character that is no digit");
        const auto digit = static_cast<std::uint64_t>(unit - u'0');
        // This is value * 10 + digit <= high rearranged so that it cannot overflow. With high
        // 4294967295 and value 429496729, digit 5 gives 4294967290 / 10 = 429496729 and passes,
        // while digit 6 gives 429496728 and is refused. `high` must be at least 9, or the
        // subtraction wraps.
        if (value > (high - digit) / 10)
            Damaged(u"a number is out of range");
        value = value * 10 + digit;
    }
    return value;
}

// Plain decimal only: an optional "-" and digits, within [low, high].
std::int64_t Number(std::u16string_view text, std::int64_t low, std::int64_t high) {
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative)
        text.remove_prefix(1);
    // A negative number may have a magnitude one larger, 2^63, because the lowest 64-bit value has
    // no positive counterpart. A lone "-" leaves an empty text, which Unsigned refuses.
    const std::uint64_t magnitude =
        Unsigned(text, negative ? static_cast<std::uint64_t>(kInt64Max) + 1 : kInt64Max);
    // The negation is done unsigned, where it wraps instead of overflowing: for 5 it gives 2^64 -
    // 5, which converts to -5, and 2^63 converts to the lowest value.
    const std::int64_t value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < low || value > high)
        Damaged(u"a number is out of range");
    return value;
}

std::int32_t Int32(std::u16string_view text) {
    return static_cast<std::int32_t>(Number(text, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()));
}

std::u16string Text(std::int64_t value) {
    return IntToText(value);
}

// Handles and process start times may lie above the signed range that Text takes, so they get
// their own conversion. The loop runs at least once, so 0 gives "0"; 120 grows from the front as
// "0", "20", "120".
std::u16string UnsignedText(std::uint64_t value) {
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}

// A text cut to the bound, never between the two halves of a surrogate pair.
std::u16string_view Bounded(std::u16string_view text) {
    if (text.size() <= kMostRecordTextUnits)
        return text;
    std::size_t size = kMostRecordTextUnits;
    // A high surrogate in the last kept unit would lose its other half to the cut, so it is
    // dropped too and 1023 units remain.
    if (text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF)
        --size;
    return text.substr(0, size);
}

// The text is cut before it is escaped: cutting afterwards could split an escape such as \t and
// leave a trailing backslash, which the reader refuses.
void AppendText(std::u16string& out, std::u16string_view text) {
    out += u'\t';
    AppendEscaped(out, Bounded(text), RecordEscapes::TabsAndLineFeeds);
}

std::u16string_view StateText(const WindowPlace& place) {
    if (place.minimized)
        return place.maximized ? u"minimized maximized" : u"minimized";
    return place.maximized ? u"maximized" : u"normal";
}

// The inverse of StateText. The four spellings are compared whole first, since the prefix and
// suffix tests alone would let through a text that merely starts or ends correctly. "minimized
// maximized" then sets both flags and "normal" neither.
void ReadState(std::u16string_view text, WindowPlace& place) {
    if (text == u"normal" || text == u"maximized" || text == u"minimized" ||
        text == u"minimized maximized") {
        place.minimized = text.starts_with(u"minimized");
        place.maximized = text.ends_with(u"maximized");
        return;
    }
    Damaged(u"a place neither normal, maximized nor minimized");
}

// The index counts the monitors read so far: with two of them "0" and "1" pass and "2" is refused,
// so later code can index the list with it.
std::optional<std::size_t> MonitorField(std::u16string_view text,
                                        const std::vector<DisplayMonitor>& monitors) {
    if (text == u"-")
        return std::nullopt;
    if (monitors.empty())
        Damaged(u"a place on a monitor that is not there");
    return static_cast<std::size_t>(
        Number(text, 0, static_cast<std::int64_t>(monitors.size()) - 1));
}

// Reads four fields starting at `from` without checking that they exist; the caller has tested the
// field count. Both state flags come back false.
WindowPlace PlaceFields(const std::vector<std::u16string_view>& fields, std::size_t from) {
    return WindowPlace{Int32(fields[from]), Int32(fields[from + 1]), Int32(fields[from + 2]),
                       Int32(fields[from + 3])};
}

// What both forms share: the lines they have in common, the bounds, the order of monitors.
class RecordReader {
public:
    explicit RecordReader(bool rowsOnly) : rowsOnly_(rowsOnly) {}

    // A branch is taken only if the kind, the field count (the kind included), the form and, for
    // single lines, the not-yet-seen flag all fit, so the indexes below are in range. A second
    // "seen" or a "window" in the older form therefore falls through to the last branch. `fields`
    // must hold at least one entry.
    void Line(const std::vector<std::u16string_view>& fields) {
        const std::u16string_view kind = fields.front();
        if (kind == u"seen" && fields.size() == 2 && !seen_) {
            record_.lastPresent = static_cast<std::uint64_t>(Number(fields[1], 0, kInt64Max));
            seen_ = true;
        } else if (kind == u"saved" && fields.size() == 2 && !rowsOnly_ && !saved_) {
            record_.savedAt = Number(fields[1], 0, kInt64Max);
            saved_ = true;
        } else if (kind == u"numbers" && fields.size() == 2 && !rowsOnly_ && !numbers_) {
            if (fields[1] == u"visible frame")
                record_.visibleFrame = true;
            else if (fields[1] != u"outer")
                Damaged(u"numbers neither of the visible frame nor outer");
            numbers_ = true;
        } else if (kind == u"monitor" && fields.size() == 6) {
            // Window indexes are checked against the monitors read so far, so that list must be
            // complete when the first place arrives.
            if (!record_.windows.empty())
                Damaged(u"a monitor after the places");
            if (monitors_.size() == kMostRecordMonitors)
                Damaged(u"too many monitors");
            DisplayMonitor monitor{
                Unescaped(fields[1]),
                {Int32(fields[2]), Int32(fields[3]), Int32(fields[4]), Int32(fields[5])}};
            // Edges may be negative, as for a monitor from -1920 to 0, but right and bottom must
            // lie strictly beyond left and top.
            if (monitor.rect.right <= monitor.rect.left || monitor.rect.bottom <= monitor.rect.top)
                Damaged(u"a monitor with no area");
            monitors_.push_back(std::move(monitor));
        } else if (kind == u"place" && fields.size() == 9 && rowsOnly_) {
            StoodWindow stood;
            stood.row = static_cast<int>(Number(fields[1], 1, kRows));
            stood.monitor = MonitorField(fields[2], monitors_);
            stood.place = PlaceFields(fields, 3);
            if (fields[7] == u"maximized")
                stood.place.maximized = true;
            else if (fields[7] != u"normal")
                Damaged(u"a place neither normal nor maximized");
            stood.title = Unescaped(fields[8]);
            Add(std::move(stood));
        } else if (kind == u"window" && fields.size() == 14 && !rowsOnly_) {
            StoodWindow stood;
            stood.row = static_cast<int>(Number(fields[1], 0, kRows));
            stood.monitor = MonitorField(fields[2], monitors_);
            ReadState(fields[3], stood.place);
            // Read into a separate place and copied number by number: assigning it whole would
            // reset the flags that ReadState has just set.
            const WindowPlace place = PlaceFields(fields, 4);
            stood.place.x = place.x;
            stood.place.y = place.y;
            stood.place.width = place.width;
            stood.place.height = place.height;
            // These identity numbers are bounded by the largest value of their own type, so the
            // casts lose nothing.
            stood.identity.window = static_cast<WindowHandle>(
                Unsigned(fields[8], std::numeric_limits<WindowHandle>::max()));
            stood.identity.processId = static_cast<std::uint32_t>(
                Unsigned(fields[9], std::numeric_limits<std::uint32_t>::max()));
            stood.identity.processStart =
                Unsigned(fields[10], std::numeric_limits<std::uint64_t>::max());
            stood.program = Unescaped(fields[11]);
            stood.identity.className = Unescaped(fields[12]);
            stood.title = Unescaped(fields[13]);
            Add(std::move(stood));
        } else {
            Damaged(u"an unknown line");
        }
    }

    // Call once, after the last line: the record is moved out and the reader is spent.
    PlacesRecord Finish() {
        if (!seen_)
            Damaged(u"no time of presence");
        if (monitors_.empty())
            Damaged(u"no monitors");
        // The older form has no such lines, so its records keep the defaults: an unknown time and
        // outer numbers.
        if (!rowsOnly_ && (!saved_ || !numbers_))
            Damaged(u"a line of the record is missing");
        // Written in the fixed order; a changed order would pair places with other monitors.
        Arrangement arrangement = MakeArrangement(monitors_);
        if (arrangement.monitors != monitors_)
            Damaged(u"the monitors are out of order");
        record_.arrangement = std::move(arrangement);
        return std::move(record_);
    }

private:
    void Add(StoodWindow stood) {
        if (record_.windows.size() == kMostRecordWindows)
            Damaged(u"too many windows");
        // Only rows' places must be unique and titled; windows with row 0 may repeat and may have
        // an empty title. The test comes before the push, or the new entry would find itself.
        if (stood.row != 0) {
            if (record_.PlaceForRow(stood.row))
                Damaged(u"two places for one row");
            if (stood.title.empty())
                Damaged(u"a place with no title");
        }
        record_.windows.push_back(std::move(stood));
    }

    bool rowsOnly_;
    // Each flag refuses a second line of its kind and lets Finish notice a missing one.
    bool seen_ = false;
    bool saved_ = false;
    bool numbers_ = false;
    // Kept in the order read, apart from the record, so that Finish can compare it with the order
    // MakeArrangement gives.
    std::vector<DisplayMonitor> monitors_;
    PlacesRecord record_;
};

} // namespace

// Row 0 is shared by all windows outside the rows, so asking for it finds nothing. The pointer
// leads into `windows` and holds only until that list changes.
const StoodWindow* PlacesRecord::PlaceForRow(int row) const {
    if (row == 0)
        return nullptr;
    for (const StoodWindow& stood : windows)
        if (stood.row == row)
            return &stood;
    return nullptr;
}

std::u16string EncodeRecord(const PlacesRecord& record) {
    if (record.arrangement.monitors.size() > kMostRecordMonitors)
        throw Error(u"too many monitors to keep their window places");
    if (record.windows.size() > kMostRecordWindows)
        throw Error(u"too many windows to keep their places");
    std::u16string text(kHeader);
    const auto field = [&text](std::u16string_view value) {
        text += u'\t';
        text += value;
    };
    // The counter is kept below 2^63 by whoever sets it; written as a plain number.
    text += u"\nseen";
    field(UnsignedText(
        std::min<std::uint64_t>(record.lastPresent, static_cast<std::uint64_t>(kInt64Max))));
    text += u"\nsaved";
    // The reader refuses a negative time, so one is written as 0, the value for unknown.
    field(Text(std::max<std::int64_t>(record.savedAt, 0)));
    text += u"\nnumbers";
    field(record.visibleFrame ? u"visible frame" : u"outer");
    for (const DisplayMonitor& monitor : record.arrangement.monitors) {
        text += u"\nmonitor";
        AppendText(text, monitor.identity);
        for (const std::int32_t edge :
             {monitor.rect.left, monitor.rect.top, monitor.rect.right, monitor.rect.bottom})
            field(Text(edge));
    }
    for (const StoodWindow& stood : record.windows) {
        const WindowPlace& place = stood.place;
        // The kind and the thirteen values after it make the 14 fields that RecordReader::Line
        // expects, in this order; a change here needs the same change there.
        text += u"\nwindow";
        field(Text(stood.row));
        field(stood.monitor ? Text(static_cast<std::int64_t>(*stood.monitor)) : u"-");
        field(StateText(place));
        for (const std::int32_t number : {place.x, place.y, place.width, place.height})
            field(Text(number));
        field(UnsignedText(stood.identity.window));
        field(UnsignedText(stood.identity.processId));
        field(UnsignedText(stood.identity.processStart));
        AppendText(text, stood.program);
        AppendText(text, stood.identity.className);
        AppendText(text, stood.title);
    }
    // The last line says the record is whole: one cut short anywhere is never taken for one.
    text += u"\nend";
    // Escaping lengthens texts, so the size is known only now. DecodeRecord applies the same
    // bound.
    if (text.size() > kMostRecordUnits)
        throw Error(u"too many window places to keep");
    return text;
}

PlacesRecord DecodeRecord(std::u16string_view text) {
    if (text.size() > kMostRecordUnits)
        Damaged(u"too long");
    const std::vector<std::u16string_view> lines = SplitAt(text, u'\n');
    const bool rowsOnly = lines.front() == kRowsHeader;
    if (!rowsOnly && lines.front() != kHeader)
        Damaged(u"not a record of window places");
    std::size_t count = lines.size();
    // Only the newer form closes with "end", which is checked and left out of the loop; an "end"
    // further up reaches the reader and is refused as an unknown line.
    if (!rowsOnly) {
        if (count < 2 || lines.back() != u"end")
            Damaged(u"cut short");
        --count;
    }
    RecordReader reader(rowsOnly);
    for (std::size_t index = 1; index < count; ++index)
        reader.Line(SplitAt(lines[index], u'\t'));
    return reader.Finish();
}

} // namespace kf
