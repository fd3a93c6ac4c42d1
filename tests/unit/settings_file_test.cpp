#include "settings_file/key_scope.h"
#include "settings_file/settings_file.h"

#include <gtest/gtest.h>

#include <string>

namespace kf {
namespace {

std::vector<std::uint8_t> Utf16Data(std::u16string_view text, bool terminated = true) {
    std::vector<std::uint8_t> data;
    for (const char16_t unit : text) {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminated)
        data.insert(data.end(), {0, 0});
    return data;
}

TEST(SettingsFile, WritesTheDocumentedForm) {
    SettingsSnapshot snapshot;
    snapshot.keys.push_back(
        {u"KestrafoldtxtProgram1", {{u"Text", 1, Utf16Data(u"Untitled - Notepad")}}});
    snapshot.keys.push_back({u"KestrafoldchkMax1", {}});
    snapshot.keys.push_back({u"Kestrafold Settings", {{u"Count", 4, {0x2A, 0, 0, 0}}}});
    EXPECT_EQ(WriteSettingsFile(snapshot), "Kestrafold settings\r\n"
                                           "version\t1\r\n"
                                           "key\tKestrafoldtxtProgram1\r\n"
                                           "text\tText\tUntitled - Notepad\r\n"
                                           "key\tKestrafoldchkMax1\r\n"
                                           "key\tKestrafold Settings\r\n"
                                           "data\t4\tCount\t2a000000\r\n"
                                           "end\t3\t2\r\n");
}

// Every kind of value the registry can hold comes back byte for byte, whatever its text holds.
TEST(SettingsFile, RoundTripGivesBackExactlyWhatWasThere) {
    const std::u16string awkward = u"a\\b\tc\nd\re\u0001f\u007F\u00e9\u20ac"
                                   u"\U0001F600 \xD800 end\xDC00";
    std::u16string withZero = u"before";
    withZero += u'\0';
    withZero += u"after";
    SettingsSnapshot snapshot;
    snapshot.keys.push_back({u"KestrafoldtxtProgram1",
                             {{u"Text", 1, Utf16Data(awkward)},
                              {u"", 1, Utf16Data(u"default value")},
                              {u"name\twith\\tab", 1, Utf16Data(u"")}}});
    snapshot.keys.push_back({u"KestrafoldchkMax1",
                             {{u"Checked", 1, {}},                           // no data at all
                              {u"Odd", 1, {0x41, 0x00, 0x42}},               // an odd byte
                              {u"Unended", 1, Utf16Data(u"no zero", false)}, // no terminator
                              {u"Zero inside", 1, Utf16Data(withZero)},
                              {u"Expand", 2, Utf16Data(u"%TEMP%\\x")},
                              {u"Multi", 7, Utf16Data(std::u16string_view(u"a\0b\0", 4))},
                              {u"Binary", 3, {0x00, 0xFF, 0x10}},
                              {u"Qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
                              {u"Odd type", 0xFFFFFFFFu, {9}}}});
    snapshot.keys.push_back({u"Kestrafold Layouts\\Work\\Evening", {}});
    snapshot.keys.push_back(
        {u"KESTRAFOLD Places \u00e9", {{u"Arrangement 1", 1, Utf16Data(u"x")}}});
    const std::string file = WriteSettingsFile(snapshot);
    EXPECT_EQ(ReadSettingsFile(file), snapshot);
    EXPECT_EQ(ReadSettingsFile(WriteSettingsFile({})), SettingsSnapshot{});
}

TEST(SettingsFile, TakesLineFeedsAndAByteOrderMarkAsANotepadCopyHasThem) {
    const SettingsSnapshot expected{{{u"KestrafoldtxtTop1", {{u"Text", 1, Utf16Data(u"250")}}}}};
    EXPECT_EQ(ReadSettingsFile("Kestrafold settings\nversion\t1\nkey\tKestrafoldtxtTop1\n"
                               "text\tText\t250\nend\t1\t1\n"),
              expected);
    EXPECT_EQ(ReadSettingsFile("\xEF\xBB\xBFKestrafold settings\r\nversion\t1\r\n"
                               "key\tKestrafoldtxtTop1\r\ntext\tText\t250\r\nend\t1\t1\r\n"),
              expected);
}

struct Refusal {
    const char* file;
    std::size_t line;
    const char* reason; // a part of the reason
};

// A file that is damaged, cut short, foreign, of another version, or aimed at a key that is not
// the program's is refused as a whole, with the line where reading stopped.
TEST(SettingsFile, RefusesAFaultyFileAtTheLineOfItsFault) {
    const std::string head = "Kestrafold settings\r\nversion\t1\r\n";
    const std::string key = head + "key\tKestrafoldtxtTop1\r\n";
    const std::string cases[][3] = {
        {"", "1", "empty"},
        {"[HKEY_CURRENT_USER\\Software]\r\n", "1", "not a Kestrafold settings file"},
        {"Kestrafold settings\r\n", "2", "cut short"},
        {"Kestrafold settings\r\nversion\t2\r\nkey\tKestrafoldX\r\nend\t1\t0\r\n", "2",
         "version 2"},
        {"Kestrafold settings\r\nversion\t01\r\n", "2", "version line"},
        {key + "text\tText\t250\r\n", "5", "end line is missing"},
        {key + "text\tText\t25", "4", "no line end"},
        {key + "end\t1\t1\r\n", "4", "lost lines"},
        {key + "text\tText\t250\r\nend\t2\t1\r\n", "5", "lost lines"},
        {key + "end\t1\t0\r\nkey\tKestrafoldtxtTop2\r\n", "5", "more after the end"},
        {head + "text\tText\t250\r\n", "3", "before any key"},
        {head + "key\tKestrafoldUndo\r\nend\t1\t0\r\n", "3", "not one of Kestrafold's"},
        {head + "key\tkestrafoldundo\tSub\r\nend\t1\t0\r\n", "3", "not one of Kestrafold's"},
        {head + "key\tMicrosoft\r\nend\t1\t0\r\n", "3", "not one of Kestrafold's"},
        {head + "key\tKestrafoldX\t..\t..\tMicrosoft\r\nend\t1\t0\r\n", "3", "not one of"},
        {head + "key\tKestrafoldX\t\tSub\r\nend\t1\t0\r\n", "3", "not one of"},
        {head + "key\tKestrafoldX\ta\\0\r\nend\t1\t0\r\n", "3", "not one of"},
        {head + "key\tKestrafoldX\\\\..\\\\..\\\\Microsoft\r\nend\t1\t0\r\n", "3", "backslash"},
        {head + "key\r\nend\t1\t0\r\n", "3", "names a key"},
        {head + "key\tKestrafoldX\r\nkey\tkestrafoldx\r\nend\t2\t0\r\n", "4", "named twice"},
        {key + "text\tText\t1\r\ntext\tTEXT\t2\r\nend\t1\t2\r\n", "5", "named twice"},
        {key + "text\tText\r\nend\t1\t1\r\n", "4", "three fields"},
        {key + "data\t4\tN\t2a00000\r\nend\t1\t1\r\n", "4", "odd number"},
        {key + "data\t4\tN\t2g000000\r\nend\t1\t1\r\n", "4", "not hexadecimal"},
        {key + "data\t4294967296\tN\t00\r\nend\t1\t1\r\n", "4", "type is not a number"},
        {key + "data\t1\tText\t41000000\r\nend\t1\t1\r\n", "4", "written as data"},
        {key + "text\tText\ta\\x\r\nend\t1\t1\r\n", "4", "unknown escape"},
        {key + "text\tText\ta\\\r\nend\t1\t1\r\n", "4", "lone backslash"},
        {key + "text\tText\t\\u12\r\nend\t1\t1\r\n", "4", "four hex digits"},
        {key + "text\tText\t\xC3\r\nend\t1\t1\r\n", "4", "not UTF-8"},
        {key + "text\tText\t\xED\xA0\x80\r\nend\t1\t1\r\n", "4", "not UTF-8"},
        {key + "text\tText\ta\x01\r\nend\t1\t1\r\n", "4", "control character"},
        {key + "[Text]=250\r\nend\t1\t1\r\n", "4", "not a key, a value or the end"},
        {key + "end\t1\r\n", "4", "end line is damaged"},
    };
    for (const auto& [file, line, reason] : cases) {
        SCOPED_TRACE(file);
        try {
            ReadSettingsFile(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const SettingsFileError& error) {
            EXPECT_EQ(std::to_string(error.line()), line);
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

// The reason is shown on a console and in a message box: what the file holds after a backslash
// is quoted only when it is a visible character, never a control (an escape sequence for the
// console) or a byte of a UTF-8 sequence cut in half.
TEST(SettingsFile, QuotesNoControlOrStrayByteOfTheFileInItsReason) {
    const std::string key = "Kestrafold settings\r\nversion\t1\r\nkey\tKestrafoldtxtTop1\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"\\x", "the text has an unknown escape \\x"},
        {"\\\x1b[2J", "the text has an unknown escape"},
        {"\\\x07", "the text has an unknown escape"},
        {"\\\xC3\xA9", "the text has an unknown escape"},
        {"\\ ", "the text has an unknown escape"},
    };
    for (const auto& [field, reason] : cases) {
        SCOPED_TRACE(field);
        try {
            ReadSettingsFile(key + "text\tText\t" + field + "\r\nend\t1\t1\r\n");
            ADD_FAILURE() << "read without complaint";
        } catch (const SettingsFileError& error) {
            EXPECT_EQ(std::string(error.what()), reason);
        }
    }
}

TEST(SettingsKeyScope, TakesTheProgramsKeysAndNothingElse) {
    struct Case {
        std::u16string_view path;
        bool taken;
    };
    const Case cases[] = {
        {u"KestrafoldtxtProgram1", true},
        {u"Kestrafold Settings", true},
        {u"Kestrafold Layouts\\Work", true},
        {u"kestrafold memory", true},
        {u"Kestrafold", true},
        {u"KestrafoldUndo", false}, // this desktop's windows at one moment
        {u"KESTRAFOLDUNDO", false},
        {u"KestrafoldUndo\\Sub", false},
        {u"KestrafoldUndo2", true},
        {u"Kestrafol", false},
        {u"HarnessCheck", false},
        {u"", false},
        {u"\\KestrafoldX", false},
        {u"KestrafoldX\\", false},
        {u"KestrafoldX\\.", false},
        {u"KestrafoldX\\..", false},
        {u"Kestrafold\u0007", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(IsSettingsKeyPath(c.path), c.taken);
    }
    EXPECT_FALSE(IsSettingsKeyPath(std::u16string_view(u"KestrafoldX\\a\0b", 15)));
    EXPECT_TRUE(IsSettingsKeyPath(u"Kestrafold" + std::u16string(245, u'x')));
    EXPECT_FALSE(IsSettingsKeyPath(u"Kestrafold" + std::u16string(246, u'x'))); // 256 long
}

} // namespace
} // namespace kf
