#pragma once
// Kestrafold.exe started with a switch (`/apply`, `/remember`, ...): its exit code and the lines
// it wrote to its standard output.

#include "harness/harness.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace kfe2e {

// ---- Running Kestrafold.exe with a switch -----------------------------------------------------

struct SwitchRun {
    DWORD exitCode = STILL_ACTIVE;
    std::vector<std::wstring> lines; // what it wrote to its standard output, line by line
    bool showedAWindow = false;      // any visible top-level window of its own while it ran
    double seconds = 0;
};

inline std::vector<std::wstring> SplitLines(const std::string& utf8) {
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

// Starts Kestrafold.exe with `arguments`, its output to a pipe, watching for windows of its own
// until it ends (at most `limit`).
inline SwitchRun RunWithSwitch(const std::wstring& arguments, Milliseconds limit = 20s) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16))
        throw HarnessError("cannot make a pipe");
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    SwitchRun run;
    Process process;
    const auto start = std::chrono::steady_clock::now();
    process.Start(Settings().kestrafoldPath, arguments, -1, nullptr, writeEnd);
    CloseHandle(writeEnd);
    while (!process.WaitForExit(10ms) && std::chrono::steady_clock::now() - start < limit) {
        for (const Window& window : TopLevelWindowsOf(process.Id()))
            run.showedAWindow = run.showedAWindow || window.Visible();
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = process.ExitCode();
    std::string output;
    char buffer[4096];
    DWORD read = 0;
    DWORD available = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
        output.append(buffer, read);
    CloseHandle(readEnd);
    run.lines = SplitLines(output);
    return run;
}

inline std::string Shown(const std::vector<std::wstring>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + Narrow(line);
    return text;
}

inline bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace kfe2e
