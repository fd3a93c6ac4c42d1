/*
 * Builds the quoted start command and, for a stored one, compares its program path and reads the
 * on/off record, all from the arguments alone.
 */
#include "watcher_decisions/run_command.h"

#include "core/text.h"

namespace kf {

std::u16string WatcherRunCommand(std::u16string_view programPath) {
    std::u16string command = u"\"";
    command += programPath;
    command += u"\" /watch";
    return command;
}

bool RunCommandNamesProgram(std::u16string_view command, std::u16string_view programPath) {
    // An empty or all-blank command gives npos and must return before front() is called on it.
    const std::size_t start = command.find_first_not_of(u' ');
    if (start == std::u16string_view::npos || programPath.empty())
        return false;
    command.remove_prefix(start);
    std::u16string_view named;
    if (command.front() == u'"') {
        const std::size_t close = command.find(u'"', 1);
        if (close == std::u16string_view::npos)
            return false;
        // For "C:\a.exe" /watch the closing quote is at index 9, so 8 characters are taken from
        // index 1; what follows the quote is not checked.
        named = command.substr(1, close - 1);
    } else {
        // Unquoted: the path may itself hold spaces, so what follows it must be a switch or
        // nothing.
        if (command.size() < programPath.size())
            return false;
        named = command.substr(0, programPath.size());
        const std::u16string_view rest = command.substr(programPath.size());
        if (!rest.empty() && rest.front() != u' ')
            return false;
    }
    return FoldAsciiCase(named) == FoldAsciiCase(programPath);
}

bool StartupApprovedTurnsOff(const std::vector<std::uint8_t>& data) {
    // Only the lowest bit of the first byte counts: 02 gives 0, 03 gives 1.
    return !data.empty() && (data[0] & 1U) != 0;
}

} // namespace kf
