// Kestrafold.com: the console companion of Kestrafold.exe. Kestrafold.exe is a GUI program, so
// cmd and PowerShell neither wait for it nor take its exit code. This console program beside it
// runs it with the same arguments and standard handles, waits for it and returns its exit code;
// so `Kestrafold /apply` typed at a prompt (where .com comes before .exe) prints the report
// before the prompt returns and sets %ERRORLEVEL% / $LASTEXITCODE. Ctrl+C ends both; a run ended
// so has kept each window it changed in the undo record before changing it, so `/undo` puts back
// what it did.
//
// A start that opens a window for good (the rule window, the watcher) is not waited for.

#include "core/command_line.h"
#include "core/text.h"
#include "platform/system/run_key.h"
#include "platform/system/shell.h"
#include "platform/wide.h"

#include <windows.h>

#include <string>

namespace {

// What the launcher returns when Kestrafold.exe could not be started at all.
constexpr DWORD kCouldNotStart = 4;

// The child, for the Ctrl+C handler, which runs on a thread of its own.
HANDLE child = nullptr;

BOOL WINAPI OnConsoleControl(DWORD event) noexcept {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        if (child)
            TerminateProcess(child, STATUS_CONTROL_C_EXIT);
    }
    return FALSE; // and the system's own handling ends this process
}

void WriteError(const std::u16string& text) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE)
        return;
    const std::u16string line = text + u"\r\n";
    DWORD written = 0;
    DWORD mode = 0;
    if (GetConsoleMode(error, &mode)) {
        WriteConsoleW(error, kf::AsWide(line), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    const std::string bytes = kf::ToUtf8(line);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// An inheritable copy of a standard handle, or none when there is none.
HANDLE InheritableCopy(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

std::u16string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message = text ? kf::FromWide(text, length) : u"error " + kf::IntToText(code);
    if (text)
        LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r'))
        message.pop_back();
    return message;
}

int Run() {
    const std::vector<std::u16string> arguments = kf::CommandLineArguments();
    const kf::ProgramMode mode = kf::ParseCommandLine(arguments).mode;
    const bool staysOpen = mode == kf::ProgramMode::RuleWindow || mode == kf::ProgramMode::Watch;

    std::u16string program = kf::ThisProgramPath();
    program.erase(program.find_last_of(u"\\/") + 1);
    program += u"Kestrafold.exe";
    std::u16string commandLine(1, u'"');
    commandLine += program;
    commandLine += u'"';
    if (!arguments.empty()) {
        commandLine += u' ';
        commandLine += kf::JoinArguments(arguments);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    HANDLE handles[3] = {};
    if (!staysOpen) {
        handles[0] = InheritableCopy(STD_INPUT_HANDLE);
        handles[1] = InheritableCopy(STD_OUTPUT_HANDLE);
        handles[2] = InheritableCopy(STD_ERROR_HANDLE);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = handles[0];
        startup.hStdOutput = handles[1];
        startup.hStdError = handles[2];
    }
    // The child ends with this program, however this program ends.
    HANDLE job = staysOpen ? nullptr : CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);

    PROCESS_INFORMATION started{};
    std::wstring line(commandLine.begin(), commandLine.end());
    const BOOL created =
        CreateProcessW(kf::AsWide(program), line.data(), nullptr, nullptr, !staysOpen,
                       staysOpen ? 0 : CREATE_SUSPENDED, nullptr, nullptr, &startup, &started);
    const DWORD createError = GetLastError();
    for (HANDLE handle : handles)
        if (handle)
            CloseHandle(handle);
    if (!created) {
        WriteError(u"Kestrafold.com: cannot start " + program + u": " + SystemMessage(createError));
        return kCouldNotStart;
    }
    if (staysOpen) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        return 0;
    }
    if (job)
        AssignProcessToJobObject(job, started.hProcess); // may fail inside another job: then not
    child = started.hProcess;
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(started.hProcess, &exitCode);
    return static_cast<int>(exitCode);
}

} // namespace

int wmain() {
    try {
        return Run();
    } catch (...) {
        // Out of memory before the child could be started.
        return kCouldNotStart;
    }
}
