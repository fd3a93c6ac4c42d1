/*
 * Checks the small text helpers that title matching and messages rest on. Titles are folded with
 * FoldAsciiCase and then compared by ContainsText, which does no folding itself. Messages are put
 * together with FormatMessageArg and WithClosingFullStop, and Error carries them as UTF-16 and as
 * UTF-8, using the conversions tested here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/error.h"
#include "core/text.h"
#include "rules/text_match.h"

namespace kf {
namespace {

TEST(FoldAsciiCase, FoldsOnlyLettersAToZ) {
    EXPECT_EQ(FoldAsciiCase(u"Untitled - NOTEPAD [x] @Z"), u"untitled - notepad [x] @z");
    // Accented and other-script capitals, and the neighbours of A and Z, stay as they are.
    EXPECT_EQ(FoldAsciiCase(u"\u00C9\u0130\u0391@[`{"), u"\u00C9\u0130\u0391@[`{");
    EXPECT_EQ(FoldAsciiCase(u""), u"");
}

struct ContainsCase {
    std::u16string haystack;
    std::u16string needle;
    bool expected;
};

TEST(ContainsText, MatchesConsecutiveCodeUnitsOnly) {
    // An empty needle is found nowhere, not even in an empty text, whereas a standard find would
    // report position 0. This keeps a row with an empty title from matching every window.
    const ContainsCase cases[] = {
        {u"untitled - notepad", u"notepad", true},
        {u"notepad", u"notepad", true},
        {u"notepad", u"note", true},
        {u"notes", u"notepad", false},
        {u"notepad", u"", false},
        {u"", u"", false},
        {u"", u"a", false},
        {u"note pad", u"notepad", false},
        {u"caf\u00e9", u"caf\u00c9", false},
        {u"abab", u"bab", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContainsText(c.haystack, c.needle), c.expected)
            << ToUtf8(c.haystack) << " / " << ToUtf8(c.needle);
    }
}

TEST(IntToText, PlainDecimalWithMinus) {
    EXPECT_EQ(IntToText(0), u"0");
    EXPECT_EQ(IntToText(1920), u"1920");
    EXPECT_EQ(IntToText(-8), u"-8");
    EXPECT_EQ(IntToText(std::numeric_limits<std::int32_t>::min()), u"-2147483648");
    // The smallest value has no positive counterpart in its type, so negating it first and then
    // writing the digits would overflow.
    EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
    EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::max()), u"9223372036854775807");
}

TEST(FormatMessageArg, ReplacesFirstPlaceholderOnly) {
    // The inserted text holds a placeholder of its own, which must stay as it is: a window title
    // may contain anything.
    EXPECT_EQ(FormatMessageArg(u"'%s' is bad", u"%s x"), u"'%s x' is bad");
    EXPECT_EQ(FormatMessageArg(u"no placeholder", u"x"), u"no placeholder");
}

TEST(WithClosingFullStop, AddsStopAfterCharactersBeyondFullStop) {
    EXPECT_EQ(WithClosingFullStop(u"'12 ' is not a valid integer value"),
              u"'12 ' is not a valid integer value.");
    // An apostrophe (U+0027) sorts before ".", so registry messages stay as they are.
    EXPECT_EQ(WithClosingFullStop(u"Invalid data type for 'Text'"),
              u"Invalid data type for 'Text'");
    EXPECT_EQ(WithClosingFullStop(u"Done."), u"Done.");
    // "/" is the character right after "." in code order and gets a stop; "-" in the next line is
    // the one right before it and gets none.
    EXPECT_EQ(WithClosingFullStop(u"ends in /"), u"ends in /.");
    EXPECT_EQ(WithClosingFullStop(u"ends in -"), u"ends in -");
    EXPECT_EQ(WithClosingFullStop(u""), u"");
}

TEST(Utf8, RoundTripsAndReplacesUnpairedSurrogates) {
    const std::u16string text = u"Caf\u00e9 \u4e2d \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    // The literal is split because a "b" directly after \xD800 would be read as one more hex
    // digit.
    EXPECT_EQ(ToUtf8(u"a\xD800"
                     u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf8("x\xC3"), u"x\xFFFD");
    // An overlong form of "/". Each byte becomes a replacement character; it must not decode to a
    // slash.
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\xFFFD\xFFFD");
}

TEST(Error, CarriesMessageInBothEncodings) {
    const Error error(u"'\u00e9' is not a valid integer value");
    EXPECT_EQ(error.message(), u"'\u00e9' is not a valid integer value");
    EXPECT_STREQ(error.what(), "'\xC3\xA9' is not a valid integer value");
}

} // namespace
} // namespace kf
