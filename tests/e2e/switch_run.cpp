/*
 * Runs a program with a switch and gathers its exit code, running time, output lines and whether
 * it showed a window. Output goes through a pipe that is drained once the wait ends, then split
 * into wide lines that tests can search or print in failure messages.
 */
#include "switch_run.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace kfe2e {
namespace {

using Clock = std::chrono::steady_clock;

// "a\r\n\r\nb\n" gives "a", "", "b": blank lines are kept, but a final newline adds none.
std::vector<std::wstring> SplitLines(const std::string& utf8) {
    std::vector<std::wstring> lines;
    std::istringstream in(utf8);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(Widen(line));
    }
    return lines;
}

} // namespace

SwitchRun RunWithSwitch(const std::wstring& arguments, Milliseconds limit,
                        const std::wstring& program) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16))
        throw HarnessError("cannot make a pipe");
    // Both ends were created inheritable; the child should get only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    SwitchRun run;
    Process process;
    const auto start = Clock::now();
    process.Start(program.empty() ? Settings().kestrafoldPath : program, arguments, -1, nullptr,
                  writeEnd);
    CloseHandle(writeEnd);
    // Reaching the limit is no error here: the loop just ends.
    while (!process.WaitForExit(10ms) && Clock::now() - start < limit) {
        for (const Window& window : TopLevelWindowsOf(process.Id()))
            run.showedAWindow = run.showedAWindow || window.Visible();
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.exitCode = process.ExitCode();
    std::string output;
    char buffer[4096];
    DWORD read = 0;
    DWORD available = 0;
    // Peeking first keeps ReadFile from blocking on an empty pipe whose write end is still open
    // elsewhere.
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
        output.append(buffer, read);
    CloseHandle(readEnd);
    run.lines = SplitLines(output);
    return run;
}

std::wstring ConsoleCompanionPath() {
    std::wstring path = Settings().kestrafoldPath;
    // Swaps the last four characters, so the path must end in a three-letter extension such as
    // ".exe".
    path.replace(path.size() - 4, 4, L".com");
    return path;
}

std::string Shown(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + Narrow(line);
    return text;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    // Matches whole lines exactly, case included.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace kfe2e
