#include <gtest/gtest.h>

#include "watch/run_command.h"

namespace kf {
namespace {

constexpr std::u16string_view kProgram = u"C:\\Program Files\\Kestrafold\\Kestrafold.exe";

TEST(WatcherRunCommand, QuotesThePathAndAddsTheSwitch) {
    EXPECT_EQ(WatcherRunCommand(kProgram),
              u"\"C:\\Program Files\\Kestrafold\\Kestrafold.exe\" /watch");
    EXPECT_TRUE(RunCommandNamesProgram(WatcherRunCommand(kProgram), kProgram));
}

TEST(RunCommandNamesProgram, ThePathWithOrWithoutQuotesInAnyCase) {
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
    EXPECT_FALSE(RunCommandNamesProgram(u"\"\" /watch", u""));
}

} // namespace
} // namespace kf
