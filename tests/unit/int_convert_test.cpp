/*
 * Pins down which texts convert to a 32-bit integer and which are refused. One table pairs texts
 * with the value TryParseInt32 must give, the other lists texts for which it must give no value.
 * The last test checks that TextToInt32 turns such a refusal into an Error that quotes the text
 * unchanged.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text.h"
#include "rules/int_convert.h"

namespace kf {
namespace {

struct ValidNumber {
    std::u16string text;
    std::int32_t value;
};

TEST(TryParseInt32, AcceptsDecimalAndHexadecimalForms) {
    // Hexadecimal digits give the 32-bit pattern, so $FFFFFFFF is -1, and a minus sign then
    // negates that: -$FFFFFFFF is 1, while -$80000000 wraps back to the minimum. 010 is ten,
    // because a leading zero does not mean octal.
    const ValidNumber cases[] = {
        {u"0", 0},
        {u"12", 12},
        {u" 12", 12},
        {u"   12", 12},
        {u"+12", 12},
        {u"-12", -12},
        {u"007", 7},
        {u"010", 10},
        {u"-0", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"00000000002147483647", 2147483647},
        {u"$1F", 31},
        {u"x1F", 31},
        {u"X1f", 31},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"$FFFFFFFF", -1},
        {u"$80000000", -2147483647 - 1},
        {u"$7FFFFFFF", 2147483647},
        {u"$000000000001", 1},
        {u"-$1F", -31},
        {u"-$FFFFFFFF", 1},
        {u"-$80000000", -2147483647 - 1},
        {u"+0x10", 16},
        {u" -x10", -16},
    };
    for (const auto& c : cases) {
        const auto parsed = TryParseInt32(c.text);
        // Must end the test on an empty result, since the next line dereferences it.
        ASSERT_TRUE(parsed.has_value()) << ToUtf8(c.text);
        EXPECT_EQ(*parsed, c.value) << ToUtf8(c.text);
    }
}

TEST(TryParseInt32, RejectsEverythingElse) {
    // Leading spaces are accepted, but trailing ones, tabs and non-ASCII digits are not. The last
    // text needs its explicit length of 3 to keep what follows the NUL.
    const std::u16string cases[] = {
        u"",
        u" ",
        u"+",
        u"-",
        u"12 ",
        u"1.5",
        u"1e3",
        u"1,000",
        u"- 5",
        u"--5",
        u"+-5",
        u"0x",
        u"$",
        u"x",
        u"2147483648",
        u"-2147483649",
        u"99999999999999999999",
        u"$100000000",
        u"0x1G",
        u"\t12",
        u"12\t",
        u"$ 1",
        u"0x-1",
        u"$$1",
        u"0xx1",
        u"\uFF11\uFF12",
        u"\u0661",
        u"12a",
        u"0b101",
        u"1 2",
        std::u16string(u"1\0"
                       u"2",
                       3),
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(TryParseInt32(text).has_value()) << ToUtf8(text);
    }
}

TEST(TextToInt32, ErrorNamesTheWholeText) {
    EXPECT_EQ(TextToInt32(u" -7"), -7);
    try {
        TextToInt32(u"12 ");
        FAIL() << "expected an error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), u"'12 ' is not a valid integer value");
    }
    try {
        TextToInt32(u"");
        FAIL() << "expected an error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), u"'' is not a valid integer value");
    }
}

} // namespace
} // namespace kf
