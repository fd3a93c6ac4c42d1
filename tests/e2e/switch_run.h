#pragma once
// Running Kestrafold without its window: started with a switch, its output and exit code taken.

#include "rows_support.h"

#include <string>
#include <vector>

namespace kfe2e {

struct SwitchRun {
    DWORD exitCode = STILL_ACTIVE;
    std::vector<std::wstring> lines; // what it wrote to its standard output, line by line
    bool showedAWindow = false;      // any visible top-level window of its own while it ran
    double seconds = 0;
};

// Starts `program` (Kestrafold.exe when empty) with `arguments`, its output to a pipe, watching
// for windows of its own until it ends (at most `limit`).
SwitchRun RunWithSwitch(const std::wstring& arguments, Milliseconds limit = 20s,
                        const std::wstring& program = {});

// Kestrafold.com, beside Kestrafold.exe.
std::wstring ConsoleCompanionPath();

// The lines, one per line, for failure messages.
std::string Shown(const std::vector<std::wstring>& lines);
bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line);

} // namespace kfe2e
