/*
 * Checks how stored registry data becomes settings and back. DecodeStoredText turns a value's type
 * and raw bytes into text, TextToBool reads such a text as a yes or no, and BoolToStoredText
 * writes one that TextToBool can read again. SettingsKeyFor and StoredKindOfClass settle where a
 * control's value is kept and which kind of value its class has. Failures come as Error, and the
 * tests compare the full message because it names the value or text at fault.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text.h"
#include "settings/stored_value.h"

namespace kf {
namespace {

// Type numbers as the Windows registry uses them. kRegSz and kRegExpandSz, the two types accepted
// with data, come from the included headers.
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

// UTF-16LE bytes of `text`, as the registry holds them.
std::vector<std::uint8_t> Utf16LeBytes(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        // Low byte first: U+4E2D becomes 2D 4E. No terminating zero is added, so a case that needs
        // one has it in its text.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// `what` names the case in a failure message; the other fields are the input and the text it must
// give.
struct DecodeCase {
    const char* what;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
    std::u16string expected;
};

TEST(DecodeStoredText, ReadsTextUpToTheFirstZero) {
    using namespace std::string_literals;
    // Five bytes: two whole units and half of a third. The half unit must be dropped, not read
    // past the end of the data.
    auto withStrayByte = Utf16LeBytes(u"ab");
    withStrayByte.push_back(0x63);
    // The s suffix keeps the zeros written inside the literals; without it the text would end at
    // the first one and "zero in the middle" would test nothing. The last four cases show that no
    // data means an empty text for every type listed, even one that is refused as soon as it has
    // data.
    const DecodeCase cases[] = {
        {"string", kRegSz, Utf16LeBytes(u"Untitled - Notepad\0"s), u"Untitled - Notepad"},
        {"empty string", kRegSz, Utf16LeBytes(u"\0"s), u""},
        {"blanks kept", kRegSz, Utf16LeBytes(u"  a  \0"s), u"  a  "},
        {"expandable, literal", kRegExpandSz, Utf16LeBytes(u"%TEMP%\\x\0"s), u"%TEMP%\\x"},
        {"zero in the middle", kRegSz, Utf16LeBytes(u"ab\0cd\0"s), u"ab"},
        {"no terminating zero", kRegSz, Utf16LeBytes(u"abc"), u"abc"},
        {"odd byte count", kRegSz, withStrayByte, u"ab"},
        {"single byte", kRegSz, {0x41}, u""},
        {"little-endian units", kRegSz, Utf16LeBytes(u"\u00e9\u4e2d\0"s), u"\u00e9\u4e2d"},
        {"zero bytes, string", kRegSz, {}, u""},
        {"zero bytes, number", kRegDword, {}, u""},
        {"zero bytes, binary", kRegBinary, {}, u""},
        {"zero bytes, unknown type", 0xFFFF, {}, u""},
    };
    for (const auto& c : cases) {
        // data() of an empty vector may be null, so the size has to be looked at before the
        // pointer is used.
        EXPECT_EQ(DecodeStoredText(u"Text", c.type, c.data.data(), c.data.size()), c.expected)
            << c.what;
    }
}

TEST(DecodeStoredText, OtherTypesWithDataFailNamingTheValue) {
    // The data must not be empty here, since zero bytes are accepted whatever the type.
    const std::vector<std::uint8_t> four{1, 0, 0, 0};
    const std::pair<std::uint32_t, std::u16string_view> cases[] = {
        {kRegDword, u"Text"},
        {kRegBinary, u"Checked"},
        {kRegMultiSz, u"Text"},
        {0, u"Text"},
    };
    for (const auto& [type, valueName] : cases) {
        try {
            DecodeStoredText(valueName, type, four.data(), four.size());
            // Reached when nothing was thrown. The try block is used in place of EXPECT_THROW so
            // that the message can be compared too.
            ADD_FAILURE() << "type " << type << " was accepted";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(),
                      u"Invalid data type for '" + std::u16string(valueName) + u"'");
        }
    }
}

TEST(TextToBool, NumbersAreTrueWhenNotZero) {
    // The digits before the exponent decide: "0e5" is false, and "1e99999" is true although no
    // double can hold it. Digits on one side of the separator are enough, and blanks around a
    // number are allowed.
    const std::pair<std::u16string, bool> cases[] = {
        {u"-1", true},           {u"1", true},       {u"7", true},
        {u" 1 ", true},          {u"0", false},      {u"-0", false},
        {u"+0", false},          {u"000", false},    {u"1.5", true},
        {u"0.5", true},          {u"0.0", false},    {u".5", true},
        {u"1.", true},           {u"0.", false},     {u"1e3", true},
        {u"1E-3", true},         {u"0e5", false},    {u"2e+0", true},
        {u"  -3.25e10  ", true}, {u"1e99999", true}, {u"0.000e-5", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TextToBool(text), expected) << ToUtf8(text);
    }
}

TEST(TextToBool, WordsTrueAndFalseInAnyCase) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"True", true},   {u"TRUE", true},   {u"true", true},   {u"tRuE", true},
        {u"False", false}, {u"FALSE", false}, {u"false", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TextToBool(text), expected) << ToUtf8(text);
    }
}

TEST(TextToBool, AnythingElseFailsNamingTheText) {
    // Blanks are accepted around numbers but not around words, and a tab is accepted nowhere. An
    // empty text fails as well, so a caller that takes a missing value for a default must deal
    // with it before calling.
    const std::u16string cases[] = {
        u"yes", u"",      u" ",   u".",   u"-",      u"+",     u"1,000", u"1e",
        u"e5",  u"- 1",   u"--1", u"1 2", u"\t1",    u"1\t",   u" True", u"True ",
        u"Tru", u"1.5.0", u"0x1", u"$1",  u"\uFF11", u"1e5.0", u"1..0",
    };
    for (const auto& text : cases) {
        try {
            TextToBool(text);
            ADD_FAILURE() << "'" << ToUtf8(text) << "' was accepted";
        } catch (const Error& error) {
            // The text is quoted exactly as given, blanks included.
            EXPECT_EQ(error.message(), u"'" + text + u"' is not a valid boolean value");
        }
    }
}

TEST(TextToBool, UsesTheGivenDecimalSeparator) {
    EXPECT_TRUE(TextToBool(u"0,5", u','));
    EXPECT_FALSE(TextToBool(u"0,0", u','));
    // The given separator replaces the full stop; the two are not both accepted.
    EXPECT_THROW(TextToBool(u"0.5", u','), Error);
}

TEST(TextToBool, UsesTheGivenWordComparison) {
    // Comparing exactly shows which spelling the text is held against: "True" passes and "TRUE"
    // does not.
    const CaseInsensitiveEquals exactOnly = [](std::u16string_view left,
                                               std::u16string_view right) { return left == right; };
    EXPECT_TRUE(TextToBool(u"True", u'.', exactOnly));
    EXPECT_THROW(TextToBool(u"TRUE", u'.', exactOnly), Error);
    // Numbers do not go through the word comparison.
    EXPECT_TRUE(TextToBool(u"-1", u'.', exactOnly));
}

TEST(BoolToStoredText, MinusOneAndZero) {
    EXPECT_EQ(BoolToStoredText(true), u"-1");
    EXPECT_EQ(BoolToStoredText(false), u"0");
    // What is written must read back as the same value.
    EXPECT_TRUE(TextToBool(BoolToStoredText(true)));
    EXPECT_FALSE(TextToBool(BoolToStoredText(false)));
}

TEST(SettingsKeyFor, ControlNameFollowsWithoutBackslash) {
    // The control name is joined straight on, so each control has a key of its own beside the
    // others, not one below a common key. A backslash added here would make stored settings
    // unfindable.
    EXPECT_EQ(SettingsKeyFor(u"txtProgram1"), u"Software\\Quorvell\\KestrafoldtxtProgram1");
    EXPECT_EQ(SettingsKeyFor(u"chkMinimize"), u"Software\\Quorvell\\KestrafoldchkMinimize");
}

TEST(StoredKindOfClass, ExactClassNamesAfterFoldingAToZ) {
    // The whole name has to match: a longer name, a related class or a leading blank gives None.
    // The dotted capital I (U+0130) is not folded to i, so that name is no edit class either.
    const std::pair<std::u16string, StoredKind> cases[] = {
        {u"TEdit", StoredKind::Text},
        {u"tedit", StoredKind::Text},
        {u"TEDIT", StoredKind::Text},
        {u"TCheckBox", StoredKind::Checked},
        {u"tcheckbox", StoredKind::Checked},
        {u"TMemo", StoredKind::None},
        {u"TCustomEdit", StoredKind::None},
        {u"TEdit2", StoredKind::None},
        {u"TButton", StoredKind::None},
        {u"TListBox", StoredKind::None},
        {u"", StoredKind::None},
        {u"TEd\u0130t", StoredKind::None},
        {u" TEdit", StoredKind::None},
    };
    for (const auto& [className, expected] : cases) {
        EXPECT_EQ(StoredKindOfClass(className), expected) << ToUtf8(className);
    }
}

} // namespace
} // namespace kf
