#pragma once
// Where a program without a window writes its report: the standard output it was given (a file
// or a pipe when redirected, a console when started from one), or the console of the program
// that started it (cmd, PowerShell). Started from a shortcut, Task Scheduler or the Run key it
// has neither, and writes nothing anywhere.

#include <windows.h>

#include <string>
#include <string_view>

namespace kf {

class ConsoleOutput {
public:
    // Finds the output this process can write to, if any.
    ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;
    ~ConsoleOutput();

    bool Available() const noexcept { return kind_ != Kind::None; }
    // One line; CR LF is added. Failures are ignored: a report is no reason to fail a run.
    void WriteLine(std::u16string_view line) noexcept;

private:
    enum class Kind { None, Console, File };
    HANDLE handle_ = nullptr;
    Kind kind_ = Kind::None;
    bool ownHandle_ = false;
    bool attached_ = false;
};

} // namespace kf
