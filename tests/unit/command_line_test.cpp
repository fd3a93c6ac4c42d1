/*
 * Checks how a command line becomes a Command, and how arguments are joined into one string and
 * split again. The two ParseCommandLine tests are tables of argument lists, each run through the
 * parser and compared field by field; the second adds the switches that carry a layout name. The
 * last test compares SplitArguments with fixed results and then uses it to check JoinArguments, so
 * a wrong split would also blur what the round trip proves.
 */
#include <gtest/gtest.h>

#include "core/command_line.h"

namespace kf {
namespace {

TEST(ParseCommandLine, SwitchesAsWindowsProgramsTakeThem) {
    // The flags default to false, so a row names only those it expects to be set, in the order
    // autostartOn, quiet, whatIf.
    struct Case {
        std::vector<std::u16string> arguments;
        ProgramMode mode;
        bool autostartOn = false;
        bool quiet = false;
        bool whatIf = false;
    };
    // A switch starts with / or - and matches in any letter case, but otherwise exactly: a doubled
    // slash, a trailing space or a missing prefix is refused. /quiet and /whatif may stand before
    // or after /apply, each at most once, and mean nothing alone. Two modes together are refused,
    // as are leftover arguments.
    const Case cases[] = {
        {{}, ProgramMode::RuleWindow},
        {{u"/apply"}, ProgramMode::Apply},
        {{u"-Apply"}, ProgramMode::Apply},
        {{u"/APPLY"}, ProgramMode::Apply},
        {{u"/apply", u"/quiet"}, ProgramMode::Apply, false, true},
        {{u"-Quiet", u"/APPLY"}, ProgramMode::Apply, false, true},
        {{u"/quiet"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"/quiet", u"/quiet"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"quiet"}, ProgramMode::BadCommandLine},
        {{u"/watch", u"/quiet"}, ProgramMode::BadCommandLine},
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
        {{u"/apply", u"/whatif"}, ProgramMode::Apply, false, false, true},
        {{u"-WhatIf", u"/APPLY"}, ProgramMode::Apply, false, false, true},
        {{u"/apply", u"/whatif", u"/quiet"}, ProgramMode::Apply, false, true, true},
        {{u"/Quiet", u"/apply", u"-whatif"}, ProgramMode::Apply, false, true, true},
        {{u"/remember"}, ProgramMode::Remember},
        {{u"-FORGET"}, ProgramMode::Forget},
        {{u"/remember", u"/apply"}, ProgramMode::BadCommandLine},
        {{u"/whatif"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"/whatif", u"/whatif"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"/apply"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"whatif"}, ProgramMode::BadCommandLine},
        {{u"/list"}, ProgramMode::List},
        {{u"-LIST"}, ProgramMode::List},
        {{u"/list", u"notepad.exe"}, ProgramMode::BadCommandLine},
        {{u"/apply", u"/list"}, ProgramMode::BadCommandLine},
        {{u"/undo"}, ProgramMode::Undo},
        {{u"-UNDO"}, ProgramMode::Undo},
        {{u"/undo", u"/apply"}, ProgramMode::BadCommandLine},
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
        // The arguments are ASCII here, so narrowing them one code unit at a time loses nothing.
        // The brackets make an empty argument or a trailing space visible in a failure message.
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += "[" + std::string(argument.begin(), argument.end()) + "]";
        SCOPED_TRACE(shown);
        const Command command = ParseCommandLine(c.arguments);
        EXPECT_EQ(command.mode, c.mode);
        // Compared for refused lines too: /whatif alone must come back with whatIf false, and
        // likewise quiet below, so no half-read flag survives a bad command line.
        EXPECT_EQ(command.whatIf, c.whatIf);
        // The on or off value is compared only where the mode gives it a meaning.
        if (c.mode == ProgramMode::Autostart) {
            EXPECT_EQ(command.autostartOn, c.autostartOn);
        }
        EXPECT_EQ(command.quiet, c.quiet);
        // A problem text is present exactly when the line is refused, so a caller may test either
        // one.
        EXPECT_EQ(command.problem.empty(), c.mode != ProgramMode::BadCommandLine);
    }
}

TEST(ParseCommandLine, TheLayoutsSwitchesTakeTheNameAsTyped) {
    struct Case {
        std::vector<std::u16string> arguments;
        ProgramMode mode;
        // No name and an empty name are different results: /restore alone gives nullopt, while
        // /save followed by an empty argument gives an empty string.
        std::optional<std::u16string> name = std::nullopt;
        bool whatIf = false;
    };
    using M = ProgramMode;
    // The first argument that is not a switch is the name, its case and spaces kept. Anything
    // starting with / or - is not taken as one, so /delete -x is refused. /whatif may stand
    // anywhere around /restore: "/restore /whatif coding" still yields the name coding with whatIf
    // set. /save and /delete need a name, /restore can do without, and /layouts takes none.
    const Case cases[] = {
        {{u"/save", u"coding"}, M::SaveLayout, u"coding"},
        {{u"-SAVE", u"My layout"}, M::SaveLayout, u"My layout"},
        {{u"/save", u""}, M::SaveLayout, u""}, // the layouts say why an empty name will not do
        {{u"/save"}, M::BadCommandLine},
        {{u"/save", u"a", u"b"}, M::BadCommandLine},
        {{u"/save", u"/whatif"}, M::BadCommandLine},
        {{u"/restore", u"coding"}, M::RestoreLayout, u"coding"},
        {{u"/restore", u"coding", u"/whatif"}, M::RestoreLayout, u"coding", true},
        {{u"-WhatIf", u"/Restore", u"coding"}, M::RestoreLayout, u"coding", true},
        {{u"/restore", u"/whatif", u"coding"}, M::RestoreLayout, u"coding", true},
        {{u"/restore"}, M::RestoreLayout},
        {{u"/restore", u"/whatif"}, M::RestoreLayout, std::nullopt, true},
        {{u"/restore", u"a", u"b"}, M::BadCommandLine},
        {{u"/restore", u"a", u"/whatif", u"/whatif"}, M::BadCommandLine},
        {{u"/restore", u"a", u"/quiet"}, M::BadCommandLine},
        {{u"/restore", u"/restore"}, M::BadCommandLine},
        {{u"/whatif", u"coding"}, M::BadCommandLine},
        {{u"/layouts"}, M::ListLayouts},
        {{u"/layouts", u"coding"}, M::BadCommandLine},
        {{u"/delete", u"coding"}, M::DeleteLayout, u"coding"},
        {{u"/delete"}, M::BadCommandLine},
        {{u"/delete", u"-x"}, M::BadCommandLine},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += "[" + std::string(argument.begin(), argument.end()) + "]";
        SCOPED_TRACE(shown);
        const Command command = ParseCommandLine(c.arguments);
        EXPECT_EQ(command.mode, c.mode);
        // Refused rows expect nullopt, so /save a b must not leave a behind as the name.
        EXPECT_EQ(command.layoutName, c.name);
        EXPECT_EQ(command.whatIf, c.whatIf);
        EXPECT_EQ(command.problem.empty(), c.mode != M::BadCommandLine);
    }
}

TEST(JoinArguments, SplitsBackIntoTheSameArgumentsAsWindowsSplitsThem) {
    // How the system splits a few tails (the documented rules), then joined and split again.
    struct Case {
        std::u16string tail;
        std::vector<std::u16string> arguments;
    };
    // Blanks around an argument vanish without producing empty ones, whereas a bare pair of quotes
    // does produce one empty argument. An unclosed quote runs to the end of the tail.
    const Case cases[] = {
        {u"/apply /whatif", {u"/apply", u"/whatif"}},
        {u"  /apply\t ", {u"/apply"}},
        {u"\"a b\" c", {u"a b", u"c"}},
        {u"\"\"", {u""}},
        {u"a\\\\b", {u"a\\\\b"}},         // backslashes alone are literal
        {u"a\\\"b", {u"a\"b"}},           // \" is a quote
        {u"\"a\\\\\" b", {u"a\\", u"b"}}, // \\" is a backslash, then the quote ends
        {u"\"a\"\"b\"", {u"a\"b"}},       // "" inside quotes is one quote
        {u"a\"b c\"d", {u"ab cd"}},       // quotes in the middle of an argument
        {u"\"unclosed", {u"unclosed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tail.begin(), c.tail.end()));
        EXPECT_EQ(SplitArguments(c.tail), c.arguments);
        // Only the arguments must survive, not the spelling: the tail with blanks around /apply is
        // joined again without them.
        EXPECT_EQ(SplitArguments(JoinArguments(c.arguments)), c.arguments);
    }
    EXPECT_EQ(JoinArguments({u"/apply", u"a b", u"", u"x\\", u"q\""}),
              u"/apply \"a b\" \"\" x\\ \"q\\\"\"");
}

} // namespace
} // namespace kf
