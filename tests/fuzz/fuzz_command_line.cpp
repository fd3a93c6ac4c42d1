// The command line: any arguments give one mode, never a crash, and letter case never matters.

#include "core/command_line.h"
#include "fuzz_input.h"

#include <vector>

namespace {

// Cuts the text at its zero units, so n zeros give n + 1 arguments: "a", 0, 0, "b" becomes "a", ""
// and "b".
std::vector<std::u16string> SplitAtZero(const std::u16string& text) {
    std::vector<std::u16string> arguments;
    // Without this exit an empty text would give one empty argument, and the case of no arguments
    // would never be tried.
    if (text.empty())
        return arguments;
    std::u16string current;
    for (const char16_t unit : text) {
        if (unit == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(unit);
        }
    }
    // The rest after the last zero counts even when empty, so a text ending in zero ends with an
    // empty argument.
    arguments.push_back(current);
    return arguments;
}

// Swaps the case of ASCII letters, 32 apart ('a' 97, 'A' 65), and leaves other units as they are.
std::u16string FlipAsciiCase(std::u16string text) {
    for (char16_t& unit : text) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - 32);
        else if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit + 32);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::u16string> arguments = SplitAtZero(kf::fuzz::TextFromBytes(data, size));
    const kf::Command command = kf::ParseCommandLine(arguments);
    using kf::ProgramMode;
    // Equal sides mean failure: a bad command line without a problem text, or an understood one
    // with it.
    if ((command.mode == ProgramMode::BadCommandLine) == command.problem.empty())
        kf::fuzz::Fail("a problem is given exactly for a command line that is not understood");
    if (arguments.empty() != (command.mode == ProgramMode::RuleWindow))
        kf::fuzz::Fail("the rule window opens exactly when there is no argument");
    if ((command.mode == ProgramMode::Apply || command.mode == ProgramMode::Watch ||
         command.mode == ProgramMode::Remember || command.mode == ProgramMode::Forget ||
         command.mode == ProgramMode::Usage) &&
        arguments.size() != 1)
        kf::fuzz::Fail("a switch without an argument takes none");
    // The count includes the switch itself: "/autostart" and its value make two.
    if (command.mode == ProgramMode::Autostart && arguments.size() != 2)
        kf::fuzz::Fail("/autostart takes exactly one argument");
    std::vector<std::u16string> flipped;
    for (const auto& argument : arguments)
        flipped.push_back(FlipAsciiCase(argument));
    const kf::Command again = kf::ParseCommandLine(flipped);
    // Only the mode and autostartOn must agree; the problem texts are not compared.
    if (again.mode != command.mode || again.autostartOn != command.autostartOn)
        kf::fuzz::Fail("letter case changed the meaning");
    return 0;
}
