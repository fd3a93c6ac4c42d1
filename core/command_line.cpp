/*
 * Turns the argument list into one Command: the first argument picks the mode, and whatever
 * follows it is checked against what that mode takes. Parsing carries nothing out and throws no
 * error of its own for a bad line; it returns a BadCommandLine command whose problem text says
 * what was wrong. The switch names are compared here and spelled out again in UsageText, so a
 * change to one needs the same change in the other.
 */
#include "core/command_line.h"

#include "core/text.h"

namespace kf {
namespace {

// The switch's name folded to lower case, or nothing when the argument is not a switch.
bool SwitchName(const std::u16string& argument, std::u16string& name) {
    // The size test runs first, so an empty argument is never indexed, and a lone "/" or "-" is no
    // switch. When this returns false, name is left untouched.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
        return false;
    // Just one prefix character is dropped: "-Apply" gives "apply", but "--help" gives "-help",
    // which ends up as an unknown switch.
    name = FoldAsciiCase(std::u16string_view(argument).substr(1));
    return true;
}

Command Bad(std::u16string problem) {
    return Command{ProgramMode::BadCommandLine, false, std::move(problem)};
}

} // namespace

Command ParseCommandLine(const std::vector<std::u16string>& arguments) {
    // Besides choosing the default mode, RuleWindow, this return is what makes arguments[0] valid
    // and keeps the subtraction for extra from wrapping below zero.
    if (arguments.empty())
        return {};
    std::u16string name;
    if (!SwitchName(arguments[0], name))
        return Bad(u"Unknown argument: " + arguments[0]);
    const std::size_t extra = arguments.size() - 1;
    if (name == u"?" || name == u"help")
        return extra == 0 ? Command{ProgramMode::Usage, false, {}} : Bad(u"Unknown argument: " + arguments[1]);
    if (name == u"apply" || name == u"watch") {
        if (extra != 0)
            return Bad(u"Unknown argument: " + arguments[1]);
        return Command{name == u"apply" ? ProgramMode::Apply : ProgramMode::Watch, false, {}};
    }
    if (name == u"remember" || name == u"forget") {
        if (extra != 0)
            return Bad(u"Unknown argument: " + arguments[1]);
        return Command{name == u"remember" ? ProgramMode::Remember : ProgramMode::Forget, false,
                       {}};
    }
    if (name == u"autostart") {
        // Both a missing value and a surplus one end here, so arguments[1] exists below.
        if (extra != 1)
            return Bad(u"/autostart needs on or off");
        const std::u16string value = FoldAsciiCase(arguments[1]);
        if (value == u"on" || value == u"off")
            return Command{ProgramMode::Autostart, value == u"on", {}};
        // The value is quoted as typed, not in its folded form.
        return Bad(u"/autostart needs on or off, not " + arguments[1]);
    }
    return Bad(u"Unknown switch: " + arguments[0]);
}

std::u16string UsageText() {
    return u"Usage: Kestrafold.exe [/apply | /remember | /forget | /watch | /autostart on|off | /?]\r\n"
           u"\r\n"
           u"  (no switch)         Open the rule window.\r\n"
           u"  /apply              Apply the stored rules once, without the window, and exit.\r\n"
           u"                      Exit code 0: every window placed (or none matched);\r\n"
           u"                      1: a window was not placed; 2: a rule was skipped;\r\n"
           u"                      3: a command line that was not understood.\r\n"
           u"                      Rows use the window places remembered for the display\r\n"
           u"                      arrangement present, where there are any.\r\n"
           u"  /remember           Remember where the rules' windows are now, for the display\r\n"
           u"                      arrangement present (the set of monitors).\r\n"
           u"  /forget             Forget the window places remembered for the display\r\n"
           u"                      arrangement present.\r\n"
           u"  /watch              Keep windows in place from the notification area.\r\n"
           u"  /autostart on|off   Start the watcher with Windows, or stop doing so.\r\n"
           u"  /? or /help         Show this text.\r\n"
           u"\r\n"
           u"Switches may start with / or - and be written in any letter case.";
}

} // namespace kf
