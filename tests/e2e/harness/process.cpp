// Child processes: Kestrafold itself and the kf_target.exe window factories.

#include "harness.h"

#include "../target/protocol.h"

#include <sstream>

namespace kfe2e {

// A child that still runs is ended with exit code 1 and given up to 5 s to go, so a test that
// throws midway does not leave its program behind.
Process::~Process() {
    if (handle_) {
        if (Running()) {
            TerminateProcess(handle_, 1);
            WaitForSingleObject(handle_, 5000);
        }
        CloseHandle(handle_);
    }
}

// A negative showCommand leaves the show state unset. If either standard handle is given, both are
// passed on, and they must be inheritable; they stay the caller's to close.
void Process::Start(const std::wstring& program, const std::wstring& arguments, int showCommand,
                    HANDLE stdInput, HANDLE stdOutput) {
    if (handle_) {
        throw HarnessError("a process object is started only once");
    }
    // Checked before the retries below, so that a wrong path fails at once and by name, not after
    // 3 s with a bare error number.
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        throw HarnessError("program not found: " + Narrow(program));
    }
    // The quotes keep a path with spaces together as the first argument. The arguments are
    // appended as they are, so the caller quotes them where needed.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showCommand >= 0) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    // Handles are inherited only when redirecting. The error stream stays the test's own, since
    // STARTF_USESTDHANDLES replaces all three at once.
    const bool redirect = stdInput || stdOutput;
    if (redirect) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = stdInput;
        startup.hStdOutput = stdOutput;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION info{};
    DWORD error = ERROR_SUCCESS;
    // A start can fail for a moment while the program's file is being rewritten by a build.
    const bool started = WaitUntil(
        [&] {
            // CreateProcessW may write into its command line, hence the modifiable buffer and not
            // a literal.
            if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                               redirect ? TRUE : FALSE, 0, nullptr, nullptr, &startup, &info)) {
                return true;
            }
            // Each failed attempt overwrites the code, so the exception reports the last one.
            error = GetLastError();
            return false;
        },
        3s, 250ms);
    if (!started) {
        throw HarnessError("cannot start " + Narrow(program) + ": error " + std::to_string(error));
    }
    // Only the process handle is needed. While it stays open the exit code can be read and Windows
    // does not give the id to another process.
    CloseHandle(info.hThread);
    handle_ = info.hProcess;
    id_ = info.dwProcessId;
}

// A wait of zero only asks for the state; a process that was never started counts as not running.
bool Process::Running() const {
    return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

// True at once if nothing was started, false when the time runs out; the process is not ended
// here.
bool Process::WaitForExit(Milliseconds timeout) {
    return !handle_ ||
           WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

// STILL_ACTIVE (259) stands for "not started" as well as "still running", so wait for the exit
// before trusting the value.
DWORD Process::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (handle_) {
        GetExitCodeProcess(handle_, &code);
    }
    return code;
}

// TerminateProcess returns before the process is gone, hence the wait. The handle stays open, so
// ExitCode can still be asked afterwards.
void Process::Terminate() {
    if (Running()) {
        TerminateProcess(handle_, 1);
        WaitForSingleObject(handle_, 5000);
    }
}

// ---- TargetProcess ---------------------------------------------------------------------------

namespace {

// wchar_t is a UTF-16 unit on Windows, so each unit is copied unchanged and surrogate pairs stay
// whole.
std::string Encode(std::wstring_view text) {
    return kftarget::EncodeText(std::u16string(text.begin(), text.end()));
}

// The flags field of the "open" command: "-" for none, and a comma between two flags.
std::string FlagsOf(TargetState state) {
    switch (state) {
    case TargetState::Normal:
        return "-";
    case TargetState::Hidden:
        return "hidden";
    case TargetState::Minimized:
        return "minimized";
    case TargetState::Maximized:
        return "maximized";
    case TargetState::Active:
        return "activate";
    case TargetState::Stubborn:
        return "stubborn";
    case TargetState::CreatedVisible:
        return "visible";
    case TargetState::ToolWindow:
        return "tool";
    case TargetState::MovesBackOnce:
        return "movesback=1";
    case TargetState::MovesBackTwice:
        return "movesback=2";
    case TargetState::KeepsMovingBack:
        return "movesback=1000";
    case TargetState::KeepsMovingBackBusy:
        return "movesback=1000,busy=700";
    case TargetState::MovesBackWhenTold:
        return "movesback=0";
    case TargetState::KeepsItsLeastSize:
        return "leastsize";
    }
    return "-";
}

// Hexadecimal without a prefix: the handle 0x1A2B becomes "1a2b". Open reads its reply in base 16
// too.
std::string HandleText(const Window& window) {
    std::ostringstream text;
    text << std::hex << reinterpret_cast<std::uintptr_t>(window.Handle());
    return text.str();
}

} // namespace

TargetProcess::TargetProcess(const std::wstring& program) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!CreatePipe(&childInput, &toTarget_, &inherit, 0) ||
        !CreatePipe(&fromTarget_, &childOutput, &inherit, 0)) {
        throw HarnessError("CreatePipe failed");
    }
    // Only the child's ends are inherited.
    SetHandleInformation(toTarget_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromTarget_, HANDLE_FLAG_INHERIT, 0);
    // A constructor that throws gets no destructor call, so all four pipe ends are closed here.
    try {
        process_.Start(program.empty() ? Settings().targetPath : program, L"", -1, childInput,
                       childOutput);
    } catch (...) {
        CloseHandle(childInput);
        CloseHandle(childOutput);
        CloseHandle(toTarget_);
        CloseHandle(fromTarget_);
        throw;
    }
    // The child has its own copies now. If these stayed open, the pipes would not break when the
    // child ends, and a write to it would not fail.
    CloseHandle(childInput);
    CloseHandle(childOutput);
}

// The target is asked to quit first and terminated only after 3 s. The write's result is ignored,
// as the target may have ended already.
TargetProcess::~TargetProcess() {
    DWORD written = 0;
    WriteFile(toTarget_, "quit\n", 5, &written, nullptr);
    if (!process_.WaitForExit(3s)) {
        process_.Terminate();
    }
    CloseHandle(toTarget_);
    CloseHandle(fromTarget_);
}

// Sends one line and waits for one line back, so replies pair with commands by order alone. Throws
// on a broken pipe, a timeout or a reply that begins with "error".
std::string TargetProcess::Command(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    if (!WriteFile(toTarget_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        throw HarnessError("kf_target.exe does not take commands any more");
    }
    std::string reply;
    const bool answered = WaitUntil(
        [&] {
            DWORD available = 0;
            // Peeking does not block, while ReadFile on an empty pipe would wait past the timeout.
            if (!PeekNamedPipe(fromTarget_, nullptr, 0, nullptr, &available, nullptr)) {
                return false;
            }
            if (available > 0) {
                std::string chunk(available, '\0');
                DWORD read = 0;
                ReadFile(fromTarget_, chunk.data(), available, &read, nullptr);
                // A read may end anywhere in a line, so bytes gather in pending_: "ok\nlo" yields
                // the reply "ok" and keeps "lo" for later.
                pending_.append(chunk, 0, read);
            }
            auto newline = pending_.find('\n');
            if (newline == std::string::npos) {
                return false;
            }
            reply = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return true;
        },
        kDefaultTimeout, 5ms);
    if (!answered) {
        throw HarnessError("kf_target.exe did not answer \"" + line.substr(0, 40) + "\"");
    }
    if (reply.rfind("error", 0) == 0) {
        throw HarnessError("kf_target.exe: " + reply);
    }
    return reply;
}

// Sends width and height, not right and bottom; the reply is the new window's handle.
Window TargetProcess::Open(std::wstring_view title, Rect rect, TargetState state) {
    std::ostringstream line;
    line << "open\t" << FlagsOf(state) << '\t' << rect.left << '\t' << rect.top << '\t'
         << rect.Width() << '\t' << rect.Height() << '\t' << Encode(title);
    const std::string reply = Command(line.str());
    return Window(
        reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(reply, nullptr, 16))));
}

void TargetProcess::Close(const Window& window) {
    Command("close\t" + HandleText(window));
}

void TargetProcess::SetTitle(const Window& window, std::wstring_view title) {
    Command("title\t" + HandleText(window) + "\t" + Encode(title));
}

void TargetProcess::ShowMessageBox(std::wstring_view caption, std::wstring_view text, UINT type,
                                   const Window& owner) {
    // Appended piece by piece: GCC 12 warns wrongly about a literal + std::string here.
    std::string line = "msgbox\t";
    // Each field brings its own tab. Without an owner the last tab is dropped, so the line ends
    // after the text field.
    for (const std::string& field : {std::to_string(type), Encode(caption), Encode(text)})
        line.append(field).append("\t");
    if (owner)
        line.append(HandleText(owner));
    else
        line.pop_back();
    Command(line);
}

void TargetProcess::Show(const Window& window, int showCommand) {
    Command("show\t" + HandleText(window) + "\t" + std::to_string(showCommand));
}

std::vector<std::string> TargetProcess::Log(const Window& window) {
    const std::string reply = Command("log\t" + HandleText(window));
    std::vector<std::string> entries;
    std::size_t start = 4; // after "log "
    // For "log a;b" the first pass takes "a" (4 to 5) and the second "b" (6 to the end at 7). A
    // bare "log " gives an empty list.
    while (start < reply.size()) {
        const std::size_t end = std::min(reply.find(';', start), reply.size());
        entries.push_back(reply.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

void TargetProcess::MoveBackAtOnce(const Window& window, int times) {
    Command("movesback\t" + HandleText(window) + "\t" + std::to_string(times));
}

// Command still waits for a reply, so this returns only if the target answers before it hangs.
void TargetProcess::Hang() {
    Command("hang");
}

void TargetProcess::ShowAndHang(const Window& window) {
    Command("hang\t" + HandleText(window));
}

// The "-" holds the window's place, so that the time stays in the same field.
void TargetProcess::HangFor(Milliseconds time, const Window& hidden) {
    Command("hangfor\t" + (hidden ? HandleText(hidden) : std::string("-")) + "\t" +
            std::to_string(time.count()));
}

void TargetProcess::ShowAndHangFor(const Window& window, Milliseconds time) {
    Command("showhangfor\t" + HandleText(window) + "\t" + std::to_string(time.count()));
}

} // namespace kfe2e
