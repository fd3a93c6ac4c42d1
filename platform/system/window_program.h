#pragma once
// The program a window belongs to, read from the system: each process's image name once, kept
// by process id and start time (see ProgramCache), and a Store app's frame seen through to the
// app (see ProgramOfWindow).

#include "platform/handles.h"
#include "rules/window_program.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kf {

// OpenProcess with PROCESS_QUERY_LIMITED_INFORMATION, which a user may ask of any process but a
// protected one: GetProcessTimes for the start, QueryFullProcessImageNameW for the path.
class Win32ProcessQueries final : public ProcessQueries {
public:
    std::optional<std::uint64_t> StartTime(ProcessId process) override;
    std::optional<std::u16string> ImagePath(ProcessId process) override;
};

// The start times of the processes of one run's windows, each read once: a run over many windows
// of one program opens it once, not once per window. A process is held open while its start is
// kept, so that its id cannot pass to another process meanwhile; Release lets them all go (at
// the end of the run at the latest). One that cannot be opened is not kept: it is asked again.
class ProcessStarts {
public:
    std::optional<std::uint64_t> StartOf(ProcessId process);
    void Release() noexcept { held_.clear(); }

private:
    struct Held {
        UniqueKernelHandle process;
        std::optional<std::uint64_t> start;
    };
    std::unordered_map<ProcessId, Held> held_;
};

class Win32WindowProcesses final : public WindowProcesses {
public:
    ProcessId ProcessOf(std::uintptr_t window) override;
    std::vector<std::uintptr_t> Children(std::uintptr_t window) override;
};

// The programs of windows for one user of them (a run, the watcher). A window's program is
// read once and kept while the window is asked about in every pass: a window never changes its
// process, and a handle is only reused once its window is gone. A Store app's frame that frames
// nothing yet is read again each time.
class WindowPrograms {
public:
    std::u16string ProgramOf(HWND window);
    // The window is gone (or its handle may be another window's from now on).
    void Forget(HWND window) { byWindow_.erase(window); }
    // Forgets the windows not asked about in this pass, and the processes none of the others
    // belong to.
    void EndPass();

    ProgramCache& Cache() noexcept { return cache_; }

    // The top-level windows whose title, A-Z folded, is `foldedTitle`, in z-order. The windows
    // and their titles are read once, at the first call, and kept for as long as this object
    // lives: for one run, whose window list was made before it started. (Looking a title up with
    // FindWindowEx walks every window; a run that looks up every listed title would walk them
    // all once per title.)
    const std::vector<HWND>& WindowsTitled(const std::u16string& foldedTitle);

private:
    struct Known {
        ProcessId process = 0;
        std::u16string program;
        std::uint32_t pass = 0;
    };
    Win32ProcessQueries queries_;
    Win32WindowProcesses windows_;
    ProgramCache cache_{queries_};
    std::unordered_map<HWND, Known> byWindow_;
    std::uint32_t pass_ = 0;
    bool titlesRead_ = false;
    std::unordered_map<std::u16string, std::vector<HWND>> byTitle_;
};

// The program of the window with exactly this title (any letter case), the one that
// FindWindowRectByTitle finds; empty when there is no such window or its program cannot be read.
std::u16string ProgramOfWindowTitled(std::u16string_view title);

} // namespace kf
