#include <gtest/gtest.h>

#include "watcher_decisions/run_command.h"

namespace kf {
namespace {

// The space in "Program Files" matters: without quotes, a command cut at its first space would
// name "C:\Program".
constexpr std::u16string_view kProgram = u"C:\\Program Files\\Kestrafold\\Kestrafold.exe";

TEST(WatcherRunCommand, QuotesThePathAndAddsTheSwitch) {
    EXPECT_EQ(WatcherRunCommand(kProgram),
              u"\"C:\\Program Files\\Kestrafold\\Kestrafold.exe\" /watch");
    // The two functions have to agree: a command written by one must be recognised by the other.
    EXPECT_TRUE(RunCommandNamesProgram(WatcherRunCommand(kProgram), kProgram));
}

TEST(RunCommandNamesProgram, ThePathWithOrWithoutQuotesInAnyCase) {
    // Without quotes the whole path has to match and then end or be followed by a space. So
    // "Kestrafold.exe /watch" passes, while "Kestrafold.exe2 /watch" does not.
    const struct {
        std::u16string_view command;
        bool names;
    } cases[] = {
        {u"\"C:\\Program Files\\Kestrafold\\Kestrafold.exe\" /watch", true},
        {u"\"c:\\program files\\KESTRAFOLD\\kestrafold.EXE\" /watch", true},
        {u"  \"C:\\Program Files\\Kestrafold\\Kestrafold.exe\"", true},
        {u"C:\\Program Files\\Kestrafold\\Kestrafold.exe /watch", true},
        {u"C:\\Program Files\\Kestrafold\\Kestrafold.exe", true},
        // Another copy, or a longer name that starts the same.
        {u"\"D:\\Kestrafold\\Kestrafold.exe\" /watch", false},
        {u"\"C:\\Program Files\\Kestrafold\\Kestrafold.exe.old\" /watch", false},
        {u"C:\\Program Files\\Kestrafold\\Kestrafold.exe2 /watch", false},
        {u"\"C:\\Program Files\\Kestrafold\\Kestrafold.exe /watch", false}, // quote not closed
        {u"", false},
        {u"   ", false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(RunCommandNamesProgram(item.command, kProgram), item.names)
            << std::string(item.command.begin(), item.command.end());
    }
    // An empty program path matches nothing, not even a command whose quotes are empty.
    EXPECT_FALSE(RunCommandNamesProgram(u"\"\" /watch", u""));
}

TEST(StartupApprovedTurnsOff, TheFirstByteSaysWhetherTheUserTurnedItOff) {
    // The data may be of any length: a single byte is enough for an answer, and an empty value
    // must give false without reading a first byte.
    const struct {
        std::vector<std::uint8_t> data;
        bool off;
    } cases[] = {
        {{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{0x03, 0, 0, 0, 0x9A, 0x31, 0x5E, 0x21, 0x7C, 0x12, 0xDA, 0x01}, true},
        {{0x07, 0, 0, 0}, true},
        {{0x03}, true},
        {{}, false}, // an empty value: nothing recorded
    };
    // The message prints -1 for empty data, which has no first element to read, and converts the
    // byte to int so that it shows as a number.
    for (const auto& item : cases)
        EXPECT_EQ(StartupApprovedTurnsOff(item.data), item.off)
            << (item.data.empty() ? -1 : int{item.data[0]});
}

} // namespace
} // namespace kf
