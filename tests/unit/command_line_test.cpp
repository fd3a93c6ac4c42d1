#include <gtest/gtest.h>

#include "core/command_line.h"

namespace kf {
namespace {

TEST(ParseCommandLine, SwitchesAsWindowsProgramsTakeThem) {
    struct Case {
        std::vector<std::u16string> arguments;
        ProgramMode mode;
        bool autostartOn = false;
    };
    const Case cases[] = {
        {{}, ProgramMode::RuleWindow},
        {{u"/apply"}, ProgramMode::Apply},
        {{u"-Apply"}, ProgramMode::Apply},
        {{u"/APPLY"}, ProgramMode::Apply},
        {{u"/watch"}, ProgramMode::Watch},
        {{u"-WATCH"}, ProgramMode::Watch},
        {{u"/remember"}, ProgramMode::Remember},
        {{u"-Remember"}, ProgramMode::Remember},
        {{u"/FORGET"}, ProgramMode::Forget},
        {{u"/remember", u"/forget"}, ProgramMode::BadCommandLine},
        {{u"-forget", u"all"}, ProgramMode::BadCommandLine},
        {{u"/?"}, ProgramMode::Usage},
        {{u"-?"}, ProgramMode::Usage},
        {{u"/help"}, ProgramMode::Usage},
        {{u"-Help"}, ProgramMode::Usage},
        {{u"/autostart", u"on"}, ProgramMode::Autostart, true},
        {{u"-AutoStart", u"OFF"}, ProgramMode::Autostart, false},
        {{u"/autostart"}, ProgramMode::BadCommandLine},
        {{u"/autostart", u"yes"}, ProgramMode::BadCommandLine},
        {{u"/autostart", u"on", u"off"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"/watch"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"extra"}, ProgramMode::BadCommandLine},
        {{u"/aply"}, ProgramMode::BadCommandLine},
        {{u"apply"}, ProgramMode::BadCommandLine},
        {{u"/"}, ProgramMode::BadCommandLine},
        {{u"-"}, ProgramMode::BadCommandLine},
        {{u""}, ProgramMode::BadCommandLine},
        {{u"//apply"}, ProgramMode::BadCommandLine},
        {{u"/apply "}, ProgramMode::BadCommandLine},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += "[" + std::string(argument.begin(), argument.end()) + "]";
        SCOPED_TRACE(shown);
        const Command command = ParseCommandLine(c.arguments);
        EXPECT_EQ(command.mode, c.mode);
        if (c.mode == ProgramMode::Autostart) {
            EXPECT_EQ(command.autostartOn, c.autostartOn);
        }
        EXPECT_EQ(command.problem.empty(), c.mode != ProgramMode::BadCommandLine);
    }
}

} // namespace
} // namespace kf
