/*
 * Turns the program's arguments into one Command value, and converts argument lists to and from a
 * single command line text. ParseCommandLine picks a parser by the first switch, looking further
 * ahead only when that switch is /whatif, which several commands share. Each parser either fills
 * in a Command or returns one made by Bad, so a mistake travels to the caller as a mode with a
 * message and not as an exception. JoinArguments and SplitArguments are a pair: what the first
 * quotes, the second must read back unchanged, so their quoting rules have to change together.
 */
#include "core/command_line.h"

#include "core/text.h"

namespace kf {
namespace {

// The switch's name folded to lower case, or nothing when the argument is not a switch.
bool SwitchName(const std::u16string& argument, std::u16string& name) {
    // A lone "/" or "-" is too short to be a switch and counts as plain text. "-WhatIf" yields
    // "whatif". On false, name keeps its former value, so callers must not use it then.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
        return false;
    name = FoldAsciiCase(std::u16string_view(argument).substr(1));
    return true;
}

// Wraps a message in a Command whose mode marks the failure. Callers have to look at the mode
// before the other fields, because nothing else is filled in.
Command Bad(std::u16string problem) {
    Command command;
    command.mode = ProgramMode::BadCommandLine;
    command.problem = std::move(problem);
    return command;
}

Command Mode(ProgramMode mode) {
    Command command;
    command.mode = mode;
    return command;
}

// `/apply` with `/quiet` and `/whatif` in any order, each at most once.
Command ParseApply(const std::vector<std::u16string>& arguments) {
    Command command = Mode(ProgramMode::Apply);
    bool apply = false;
    std::u16string name;
    for (const std::u16string& argument : arguments) {
        if (!SwitchName(argument, name))
            return Bad(u"Unknown argument: " + argument);
        // The flags double as the check for repeats: a second /apply fails its condition, falls
        // through to the last branch and is reported as an unknown argument.
        if (name == u"apply" && !apply)
            apply = true;
        else if (name == u"quiet" && !command.quiet)
            command.quiet = true;
        else if (name == u"whatif" && !command.whatIf)
            command.whatIf = true;
        else
            return Bad(u"Unknown argument: " + argument);
    }
    // Reached with only /quiet or /whatif given. When both are there, the message about /whatif
    // wins.
    if (!apply)
        return Bad(command.whatIf ? u"/whatif goes with /apply: Kestrafold.exe /apply /whatif"
                                  : u"/quiet goes with /apply: Kestrafold.exe /apply /quiet");
    return command;
}

// `/rescue` with `/whatif`, in either order, each at most once. Always as the watcher places:
// there is no /quiet to ask for.
Command ParseRescue(const std::vector<std::u16string>& arguments) {
    Command command = Mode(ProgramMode::Rescue);
    bool rescue = false;
    std::u16string name;
    for (const std::u16string& argument : arguments) {
        if (!SwitchName(argument, name))
            return Bad(u"Unknown argument: " + argument);
        if (name == u"rescue" && !rescue)
            rescue = true;
        else if (name == u"whatif" && !command.whatIf)
            command.whatIf = true;
        else
            return Bad(u"Unknown argument: " + argument);
    }
    // No check for a missing /rescue is needed: ParseCommandLine comes here only when that switch
    // is among the arguments.
    return command;
}

// `/restore` with a layout's name and `/whatif` in any order, each at most once.
Command ParseRestore(const std::vector<std::u16string>& arguments) {
    Command command = Mode(ProgramMode::RestoreLayout);
    bool restore = false;
    std::u16string name;
    for (const std::u16string& argument : arguments) {
        // Text that is no switch is taken as the layout's name, wherever it stands; a second such
        // text is an error. Without one, layoutName stays unset, which is how /restore with no
        // NAME is told apart.
        if (!SwitchName(argument, name)) {
            if (command.layoutName)
                return Bad(u"Unknown argument: " + argument);
            command.layoutName = argument;
        } else if (name == u"restore" && !restore) {
            restore = true;
        } else if (name == u"whatif" && !command.whatIf) {
            command.whatIf = true;
        } else {
            return Bad(u"Unknown argument: " + argument);
        }
    }
    return command;
}

// `/save NAME` and `/delete NAME`: exactly one name, which may be empty (the layouts say why
// that will not do).
Command ParseNamed(const std::vector<std::u16string>& arguments, ProgramMode mode,
                   std::u16string_view usage) {
    // The count includes the switch itself, so 2 means one name. With more, the first surplus
    // argument, at index 2, is the one reported.
    if (arguments.size() != 2)
        return Bad(arguments.size() < 2 ? std::u16string(usage)
                                        : u"Unknown argument: " + arguments[2]);
    std::u16string name;
    // A name that looks like a switch gets the usage message, so "/save /quiet" does not create a
    // layout called /quiet. A single "-" still passes, as SwitchName wants at least two
    // characters.
    if (SwitchName(arguments[1], name))
        return Bad(std::u16string(usage));
    Command command = Mode(mode);
    command.layoutName = arguments[1];
    return command;
}

// Looks for a switch at any position. wanted must be in lower case, since it is compared with
// folded names. Plain text is passed over, so in "/whatif /restore rescue" the layout name is not
// mistaken for /rescue.
bool HasSwitch(const std::vector<std::u16string>& arguments, std::u16string_view wanted) {
    std::u16string name;
    for (const std::u16string& argument : arguments)
        if (SwitchName(argument, name) && name == wanted)
            return true;
    return false;
}

} // namespace

// Chooses the command from the first argument, which must be a switch: "/whatif Home /restore" is
// accepted, "Home /restore" is not. The order of the tests matters for /whatif, which is tried for
// /rescue, then /restore, and is left to /apply if neither is present.
Command ParseCommandLine(const std::vector<std::u16string>& arguments) {
    // No arguments is not an error: the default Command goes back as it is, for the case that the
    // usage text describes as opening the rule window.
    if (arguments.empty())
        return {};
    std::u16string name;
    if (!SwitchName(arguments[0], name))
        return Bad(u"Unknown argument: " + arguments[0]);
    // The list is not empty here, so this cannot wrap below zero.
    const std::size_t extra = arguments.size() - 1;
    if ((name == u"rescue" || name == u"whatif") && HasSwitch(arguments, u"rescue"))
        return ParseRescue(arguments);
    if (name == u"restore" || (name == u"whatif" && HasSwitch(arguments, u"restore")))
        return ParseRestore(arguments);
    if (name == u"save")
        return ParseNamed(arguments, ProgramMode::SaveLayout,
                          u"/save needs a layout name: Kestrafold.exe /save NAME");
    if (name == u"delete")
        return ParseNamed(arguments, ProgramMode::DeleteLayout,
                          u"/delete needs a layout name: Kestrafold.exe /delete NAME");
    // A /whatif without /rescue or /restore ends up here too, so "/whatif" alone gets ParseApply's
    // hint that it goes with /apply.
    if (name == u"apply" || name == u"quiet" || name == u"whatif")
        return ParseApply(arguments);
    if (name == u"autostart") {
        if (extra != 1)
            return Bad(u"/autostart needs on or off");
        // The value is folded like a switch name, so "ON" works, while the error message quotes it
        // as it was typed.
        const std::u16string value = FoldAsciiCase(arguments[1]);
        if (value != u"on" && value != u"off")
            return Bad(u"/autostart needs on or off, not " + arguments[1]);
        Command command = Mode(ProgramMode::Autostart);
        command.autostartOn = value == u"on";
        return command;
    }
    // The settings file of /export and /import: one argument after the switch, any text.
    if (name == u"export" || name == u"import") {
        // The file argument is not tested with SwitchName, so a path that starts with "/" is
        // accepted. Only a missing, empty or surplus argument is refused.
        if (extra != 1 || arguments[1].empty())
            return Bad(u"/" + name + u" needs the settings file: Kestrafold.exe /" + name +
                       u" \"my settings.txt\"");
        Command command = Mode(name == u"export" ? ProgramMode::Export : ProgramMode::Import);
        command.file = arguments[1];
        return command;
    }
    struct Single {
        std::u16string_view name;
        ProgramMode mode;
    };
    // Switches that stand alone. A new one without arguments needs just a row here, in lower case
    // because the lookup compares with the folded name, and a line in UsageText.
    static constexpr Single kSingles[] = {
        {u"?", ProgramMode::Usage},           {u"help", ProgramMode::Usage},
        {u"watch", ProgramMode::Watch},       {u"undo", ProgramMode::Undo},
        {u"remember", ProgramMode::Remember}, {u"forget", ProgramMode::Forget},
        {u"list", ProgramMode::List},         {u"version", ProgramMode::Version},
        {u"layouts", ProgramMode::ListLayouts},
    };
    for (const Single& single : kSingles) {
        if (name != single.name)
            continue;
        // The switch was known but something follows it: "/list all" is reported as the unknown
        // argument "all", not as an unknown switch.
        if (extra != 0)
            return Bad(u"Unknown argument: " + arguments[1]);
        return Mode(single.mode);
    }
    return Bad(u"Unknown switch: " + arguments[0]);
}

// Returns one text with \r\n line ends and none after the last line. Nothing ties it to the
// parsers above, so a changed switch, exit code or name rule has to be edited here by hand as
// well.
std::u16string UsageText() {
    return u"Usage: Kestrafold.exe [/apply [/quiet] [/whatif] | /undo | /watch]\r\n"
           u"       Kestrafold.exe /list | /remember | /forget | /autostart on|off | /?\r\n"
           u"       Kestrafold.exe /export FILE | /import FILE\r\n"
           u"       Kestrafold.exe /rescue [/whatif]\r\n"
           u"       Kestrafold.exe /save NAME | /restore [NAME] [/whatif] | /layouts | /delete "
           u"NAME\r\n"
           u"\r\n"
           u"  (no switch)         Open the rule window.\r\n"
           u"  /apply              Apply the stored rules once, without the window, and exit.\r\n"
           u"                      Exit code 0: every window placed (or none matched);\r\n"
           u"                      1: a window was not placed; 2: a rule was skipped;\r\n"
           u"                      3: a command line that was not understood.\r\n"
           u"                      Rows use the window places remembered for the display\r\n"
           u"                      arrangement present, where there are any.\r\n"
           u"  /apply /quiet       As the watcher does it: visible main windows only, none\r\n"
           u"                      brought to the front, minimized ones left minimized, and\r\n"
           u"                      windows already in place untouched (for sign-in tasks).\r\n"
           u"  /apply /whatif      Say what /apply would do to each window; change nothing.\r\n"
           u"                      Exit codes as /apply, for what it would do.\r\n"
           u"  /list               List every visible main window, one a line, in the order a\r\n"
           u"                      run meets them: program \"title\": x, y, width x height,\r\n"
           u"                      maximized or minimized, monitor. A row text may name the\r\n"
           u"                      program (notepad.exe), with a piece of the title after it.\r\n"
           u"  /undo               Put back the windows that the last run placed (the button,\r\n"
           u"                      /apply or the watcher), where they stood before it.\r\n"
           u"                      Exit code 0: put back (or nothing to undo); 1: not all.\r\n"
           u"  /remember           Remember where the rules' windows are now, for the display\r\n"
           u"                      arrangement present (the set of monitors).\r\n"
           u"  /forget             Forget the window places remembered for the display\r\n"
           u"                      arrangement present.\r\n"
           u"  /rescue             Bring back every visible main window that cannot be\r\n"
           u"                      reached on any monitor: into the work area of the nearest\r\n"
           u"                      monitor, its size kept (shrunk only to fit). Windows partly\r\n"
           u"                      on screen stay where they are. /undo puts them back.\r\n"
           u"                      Exit code 0: all brought back (or none lost); 1: not all.\r\n"
           u"  /rescue /whatif     Say which windows /rescue would bring back, and where;\r\n"
           u"                      change nothing.\r\n"
           u"  /watch              Keep windows in place from the notification area.\r\n"
           u"  /autostart on|off   Start the watcher with Windows, or stop doing so.\r\n"
           u"  /export FILE        Write every setting (rows, check boxes, the visible frame\r\n"
           u"                      setting, remembered places) to a text file.\r\n"
           u"  /import FILE        Replace every setting with those of such a file; a file\r\n"
           u"                      that is damaged or not whole changes nothing.\r\n"
           u"                      Exit code 0: done; 1: not done (the reason is shown).\r\n"
           u"  /save NAME          Save where every visible main window stands now (program,\r\n"
           u"                      title, place, state, monitor) as the layout NAME, replacing\r\n"
           u"                      one of that name. A name has 1 to 64 characters, none of\r\n"
           u"                      \\ / : * ? \" < > |, and is no device name (con, nul, ...).\r\n"
           u"  /restore [NAME]     Put the open windows of the layout NAME back where they\r\n"
           u"                      stood (on their monitors where present; windows not open\r\n"
           u"                      are named); with no NAME, every window where it stood for\r\n"
           u"                      the display arrangement present. /whatif: say what it\r\n"
           u"                      would do. Exit code 0: all in place; 1: a window not\r\n"
           u"                      placed; 2: no such layout; 3: no layout's name. /undo too.\r\n"
           u"  /layouts            List the layouts: name, windows, monitors, when saved.\r\n"
           u"  /delete NAME        Delete the layout NAME.\r\n"
           u"  /? or /help         Show this text.\r\n"
           u"  /version            Show the version of this Kestrafold.\r\n"
           u"\r\n"
           u"Switches may start with / or - and be written in any letter case.";
}

// Builds a command line tail that SplitArguments takes apart into the same arguments, with one
// space between them. Arguments are quoted only where needed.
std::u16string JoinArguments(const std::vector<std::u16string>& arguments) {
    std::u16string tail;
    for (const std::u16string& argument : arguments) {
        if (!tail.empty())
            tail += u' ';
        if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string::npos) {
            tail += argument;
            continue;
        }
        tail += u'"';
        std::size_t backslashes = 0;
        for (const char16_t unit : argument) {
            // Backslashes are only counted here, because how many to write depends on the
            // character after them.
            if (unit == u'\\') {
                ++backslashes;
                continue;
            }
            // Backslashes are literal unless a quote follows them: then each is doubled, and
            // the quote itself escaped.
            tail.append(unit == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
            backslashes = 0;
            tail += unit;
        }
        // The closing quote follows: the backslashes before it are doubled.
        tail.append(backslashes * 2, u'\\');
        tail += u'"';
    }
    return tail;
}

// Splits at spaces and tabs outside quotes. An empty or blank tail gives no arguments, and a quote
// that is never closed runs to the end of the text. It expects the arguments without the program's
// name in front.
std::vector<std::u16string> SplitArguments(std::u16string_view tail) {
    std::vector<std::u16string> arguments;
    std::size_t index = 0;
    const auto blank = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
    while (true) {
        while (index < tail.size() && blank(tail[index]))
            ++index;
        if (index == tail.size())
            return arguments;
        std::u16string argument;
        bool quoted = false;
        // One round handles a run of backslashes together with the character after it. Inside
        // quotes a blank belongs to the argument; outside it ends the argument.
        while (index < tail.size() && (quoted || !blank(tail[index]))) {
            std::size_t backslashes = 0;
            while (index < tail.size() && tail[index] == u'\\') {
                ++backslashes;
                ++index;
            }
            if (index < tail.size() && tail[index] == u'"') {
                // Before a quote, each pair of backslashes stands for one. An odd one left over
                // makes the quote literal: three backslashes and a quote give one backslash and a
                // quote character, while two give one backslash and a quote that opens or closes.
                argument.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument += u'"';
                } else if (quoted && index + 1 < tail.size() && tail[index + 1] == u'"') {
                    // "" inside quotes: one literal quote, and the quoted part goes on.
                    argument += u'"';
                    // Skips the first quote of the pair; the increment shared by all branches
                    // skips the second. So "a""b" becomes a"b as a single argument.
                    ++index;
                } else {
                    // The quote itself is not copied. That is why "" yields an empty argument,
                    // still added to the list below.
                    quoted = !quoted;
                }
                ++index;
            } else {
                argument.append(backslashes, u'\\');
                if (index < tail.size() && (quoted || !blank(tail[index])))
                    argument += tail[index++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

} // namespace kf
