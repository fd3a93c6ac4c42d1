// The command line: any arguments give one mode, never a crash, and letter case never matters;
// a layout's name on it is judged without one.

#include "core/command_line.h"
#include "fuzz_input.h"
#include "layouts/layout_name.h"

#include <vector>

namespace {

// Each zero unit ends one argument, so n zeros give n + 1 arguments, empty ones included:
// "/apply", a zero and nothing more gives "/apply" and "".
std::vector<std::u16string> SplitAtZero(const std::u16string& text) {
    std::vector<std::u16string> arguments;
    // Without this early return, empty text would reach the last push_back and give one empty
    // argument, and the case of no arguments at all would never be tried.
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
    arguments.push_back(current);
    return arguments;
}

// Swaps the case of ASCII letters, which lie 32 apart ('a' is 97, 'A' is 65), and leaves every
// other unit as it is. It works on its own copy, so the caller's argument stays unflipped.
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
    // Both sides are bools, so == catches both faults: a bad command line without a problem, and a
    // problem given for one that was understood.
    if ((command.mode == ProgramMode::BadCommandLine) == command.problem.empty())
        kf::fuzz::Fail("a problem is given exactly for a command line that is not understood");
    if (arguments.empty() != (command.mode == ProgramMode::RuleWindow))
        kf::fuzz::Fail("the rule window opens exactly when there is no argument");
    if ((command.mode == ProgramMode::Undo || command.mode == ProgramMode::Watch ||
         command.mode == ProgramMode::Usage) &&
        arguments.size() != 1)
        kf::fuzz::Fail("a switch without an argument takes none");
    // The switch itself counts as one, so /apply with /quiet must be 1 + 1 + 0 = 2 arguments. A
    // repeated /quiet would make 3 against 2 and fail here.
    if (command.mode == ProgramMode::Apply &&
        arguments.size() != 1u + (command.quiet ? 1u : 0u) + (command.whatIf ? 1u : 0u))
        kf::fuzz::Fail("/apply takes /quiet and /whatif and nothing else");
    if (command.quiet && command.mode != ProgramMode::Apply)
        kf::fuzz::Fail("/quiet goes only with /apply");
    if (command.whatIf && command.mode != ProgramMode::Apply &&
        command.mode != ProgramMode::RestoreLayout)
        kf::fuzz::Fail("/whatif goes only with /apply and /restore");
    // A layout's name is given exactly where one is asked for, and is judged without a crash.
    if ((command.mode == ProgramMode::SaveLayout || command.mode == ProgramMode::DeleteLayout) !=
        (command.layoutName.has_value() && command.mode != ProgramMode::RestoreLayout))
        kf::fuzz::Fail("/save and /delete take a name, and only they and /restore");
    if (command.layoutName) {
        const auto problem = kf::LayoutNameProblem(*command.layoutName);
        // Checked in one direction only: a name that is refused may be refused for any reason.
        if (!problem &&
            (command.layoutName->empty() || command.layoutName->size() > kf::kMostLayoutNameUnits))
            kf::fuzz::Fail("an empty or overlong layout name is taken");
    }
    // Arguments survive being passed on to another process's command line.
    if (kf::SplitArguments(kf::JoinArguments(arguments)) != arguments)
        kf::fuzz::Fail("joined arguments split back into others");
    // The raw text, zero units and stray quotes included, goes through the splitter only to show
    // that it copes; the result is dropped.
    kf::SplitArguments(kf::fuzz::TextFromBytes(data, size));
    if (command.mode == ProgramMode::Autostart && arguments.size() != 2)
        kf::fuzz::Fail("/autostart takes exactly one argument");
    std::vector<std::u16string> flipped;
    for (const auto& argument : arguments)
        flipped.push_back(FlipAsciiCase(argument));
    // The layout name is not compared below, since its own letters are flipped too.
    const kf::Command again = kf::ParseCommandLine(flipped);
    if (again.mode != command.mode || again.autostartOn != command.autostartOn ||
        again.quiet != command.quiet || again.whatIf != command.whatIf)
        kf::fuzz::Fail("letter case changed the meaning");
    return 0;
}
