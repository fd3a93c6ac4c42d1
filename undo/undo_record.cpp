/*
 * Turns an UndoRecord into text and back. EncodeUndoRecord writes the header, then one line of
 * tab-separated fields per entry; DecodeUndoRecord splits the text the same way and reads each
 * line through LineReader, whose calls must follow the order in which the encoder wrote the
 * fields. The first fault abandons the whole record with an Error, so a caller never gets part of
 * one. IsSameWindow compares identities without using the text form.
 */
#include "undo/undo_record.h"

#include "core/error.h"
#include "core/record_text.h"
#include "core/text.h"

#include <limits>
#include <optional>
#include <utility>

namespace kf {
namespace {

constexpr std::u16string_view kHeader = u"Kestrafold undo record 1";
// Fourteen numbers, then the class name and the title. A field added to the encoder needs this
// count and the decoder's reads changed with it.
constexpr std::size_t kFieldCount = 16;

std::u16string Unescaped(std::u16string_view text) {
    UnescapedText plain = Unescape(text, RecordEscapes::AlsoCarriageReturns);
    if (plain.fault == UnescapeFault::EndsInBackslash)
        throw Error(u"a text ends in the middle of an escape");
    if (plain.fault)
        throw Error(u"a text holds an unknown escape");
    return std::move(plain.text);
}

// Puts each lower digit in first and the higher ones before it: 47 gives "f", then "2f". The loop
// tests at its end so that 0 becomes "0" and not an empty field, which ParseUnsigned would refuse.
std::u16string Hex(std::uint64_t value) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// Digits only, no sign, no blanks, at most `high`.
std::optional<std::uint64_t> ParseUnsigned(std::u16string_view text, unsigned base,
                                           std::uint64_t high) {
    // An empty text would otherwise skip the loop and read as 0.
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t unit : text) {
        unsigned digit = 0;
        if (unit >= u'0' && unit <= u'9')
            digit = unit - u'0';
        else if (base == 16 && unit >= u'a' && unit <= u'f')
            digit = unit - u'a' + 10;
        else
            return std::nullopt;
        if (value > (high - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// The limit depends on the sign because the range reaches one further below zero: "-2147483648" is
// accepted, "2147483648" is not. A lone "-" leaves an empty text and fails.
std::optional<std::int32_t> ParseInt32(std::u16string_view text) {
    const bool negative = !text.empty() && text[0] == u'-';
    if (negative)
        text.remove_prefix(1);
    const auto magnitude = ParseUnsigned(text, 10, negative ? 2147483648u : 2147483647u);
    if (!magnitude)
        return std::nullopt;
    // Negated in 64 bits, where 2147483648 still fits, and narrowed only afterwards.
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                              : static_cast<std::int64_t>(*magnitude));
}

// Hands out the fields of one line from left to right. The constructor's count check is what lets
// the readers index fields_ without a bounds check, as long as no more than kFieldCount reads are
// made.
class LineReader {
public:
    explicit LineReader(std::u16string_view line) : fields_(SplitAt(line, u'\t')) {
        if (fields_.size() != kFieldCount)
            throw Error(u"a line has " + IntToText(static_cast<std::int64_t>(fields_.size())) +
                        u" fields instead of " + IntToText(kFieldCount));
    }
    std::uint64_t Unsigned(unsigned base, std::uint64_t high) {
        return Checked(ParseUnsigned(fields_[next_++], base, high));
    }
    std::int32_t Int32() { return Checked(ParseInt32(fields_[next_++])); }
    std::u16string Text() { return Unescaped(fields_[next_++]); }

private:
    // The caller has already advanced next_ past the field, so the number in the message counts
    // from 1: a bad first field is "field 1".
    template <typename Number> Number Checked(const std::optional<Number>& value) const {
        if (!value)
            throw Error(u"field " + IntToText(static_cast<std::int64_t>(next_)) +
                        u" is not a number in range");
        return *value;
    }

    std::vector<std::u16string_view> fields_;
    std::size_t next_ = 0;
};

} // namespace

// The line feed goes before each entry, not after it, so an empty record is the header alone and
// the text has no empty last line.
std::u16string EncodeUndoRecord(const UndoRecord& record) {
    std::u16string text(kHeader);
    for (const UndoEntry& entry : record.entries) {
        const SavedPlacement& place = entry.placement;
        text += u'\n';
        for (const std::u16string& field :
             {Hex(entry.identity.window), IntToText(entry.identity.processId),
              Hex(entry.identity.processStart), IntToText(place.visible ? 1 : 0),
              IntToText(place.flags), IntToText(place.showCommand), IntToText(place.minX),
              IntToText(place.minY), IntToText(place.maxX), IntToText(place.maxY),
              IntToText(place.normal.left), IntToText(place.normal.top),
              IntToText(place.normal.right), IntToText(place.normal.bottom)}) {
            text += field;
            text += u'\t';
        }
        // A raw tab or line feed in these texts would look like a separator to the decoder. The
        // escape mode must stay the same as in Unescaped.
        AppendEscaped(text, entry.identity.className, RecordEscapes::AlsoCarriageReturns);
        text += u'\t';
        AppendEscaped(text, entry.title, RecordEscapes::AlsoCarriageReturns);
    }
    return text;
}

UndoRecord DecodeUndoRecord(std::u16string_view text) {
    const std::vector<std::u16string_view> lines = SplitAt(text, u'\n');
    if (lines.front() != kHeader)
        throw Error(u"it is not a record this version of Kestrafold knows");
    // Checked before the reserve below, so the number of lines cannot ask for more room than the
    // limit allows.
    if (lines.size() - 1 > kMaxUndoEntries)
        throw Error(u"it names more windows than any run acts on");
    UndoRecord record;
    record.entries.reserve(lines.size() - 1);
    for (std::size_t index = 1; index < lines.size(); ++index) {
        try {
            LineReader fields(lines[index]);
            UndoEntry entry;
            WindowIdentity& who = entry.identity;
            SavedPlacement& place = entry.placement;
            constexpr std::uint64_t kAny64 = std::numeric_limits<std::uint64_t>::max();
            constexpr std::uint64_t kAny32 = std::numeric_limits<std::uint32_t>::max();
            // Window and processStart are read in base 16 and the other numbers in base 10,
            // matching Hex and IntToText in the encoder.
            who.window = static_cast<WindowHandle>(
                fields.Unsigned(16, std::numeric_limits<WindowHandle>::max()));
            who.processId = static_cast<std::uint32_t>(fields.Unsigned(10, kAny32));
            who.processStart = fields.Unsigned(16, kAny64);
            place.visible = fields.Unsigned(10, 1) == 1;
            place.flags = static_cast<std::uint32_t>(fields.Unsigned(10, kAny32));
            place.showCommand = static_cast<std::uint32_t>(fields.Unsigned(10, kAny32));
            place.minX = fields.Int32();
            place.minY = fields.Int32();
            place.maxX = fields.Int32();
            place.maxY = fields.Int32();
            place.normal.left = fields.Int32();
            place.normal.top = fields.Int32();
            place.normal.right = fields.Int32();
            place.normal.bottom = fields.Int32();
            who.className = fields.Text();
            entry.title = fields.Text();
            // Hex writes a zero handle as "0", which parses well, so it has to be refused
            // separately.
            if (who.window == 0)
                throw Error(u"a window without a handle");
            record.entries.push_back(std::move(entry));
        } catch (const Error& error) {
            throw Error(u"window " + IntToText(static_cast<std::int64_t>(index)) + u": " +
                        error.message());
        }
    }
    return record;
}

bool IsSameWindow(const WindowIdentity& recorded, const WindowIdentity& now) {
    if (recorded.window != now.window || recorded.processId != now.processId)
        return false;
    // Plain equality of the identities would not do here: a start time of 0 means unknown, so 0
    // against 500 is no mismatch and the class name decides, while 400 against 500 is another
    // process.
    if (recorded.processStart != 0 && now.processStart != 0 &&
        recorded.processStart != now.processStart)
        return false;
    return recorded.className == now.className;
}

} // namespace kf
