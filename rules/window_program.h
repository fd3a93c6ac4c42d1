#pragma once
// Which program a window belongs to, read through ProcessQueries so that the decisions can be
// checked without Windows: the image name of a process is read once and kept by process id
// together with the process's start time (an id the system hands out again after the process
// ended is a new process), and a Store app's frame counts as the window of the app it frames.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kf {

using ProcessId = std::uint32_t;

class ProcessQueries {
public:
    virtual ~ProcessQueries() = default;
    // When the process started (any clock that never repeats), or none when it cannot be asked
    // (gone, or protected from this user).
    virtual std::optional<std::uint64_t> StartTime(ProcessId process) = 0;
    // The full path of the process's executable, or none when it cannot be read.
    virtual std::optional<std::u16string> ImagePath(ProcessId process) = 0;
};

// The file name of each process's executable, by process id and start time.
class ProgramCache {
public:
    explicit ProgramCache(ProcessQueries& queries) : queries_(queries) {}

    // The program's file name as the system spells it, or empty when it cannot be read (a
    // protected process: only its windows' titles count then). A process's start time is asked
    // once per pass (until the next Sweep): within one run or survey an id is not handed out
    // again.
    std::u16string ProgramOf(ProcessId process);

    // The process is still in use, without asking the system: its window is known to be alive.
    void Touch(ProcessId process);

    // Ends a pass: forgets every process that was neither asked about nor touched since the
    // last call, so that the cache holds no more than the processes that still have windows.
    void Sweep();

    std::size_t ImageReads() const noexcept { return imageReads_; }

private:
    struct Entry {
        std::uint64_t startTime = 0;
        std::u16string program;
        bool used = true;
        bool checked = true; // its start time was asked in this pass
    };
    ProcessQueries& queries_;
    std::unordered_map<ProcessId, Entry> entries_;
    std::size_t imageReads_ = 0;
};

// Where a window's program comes from: its process, and for a Store app's frame the process of
// the content it frames.
class WindowProcesses {
public:
    virtual ~WindowProcesses() = default;
    virtual ProcessId ProcessOf(std::uintptr_t window) = 0;
    // The window's child windows, in the system's order.
    virtual std::vector<std::uintptr_t> Children(std::uintptr_t window) = 0;
};

// The program a window belongs to. A window of ApplicationFrameHost.exe (the frame the system
// draws around a Store app) belongs to the program of its first child window that is another
// process's; a frame with no such child (the app is suspended or still starting) stays the
// frame host's.
// Whether `program` is the frame host of Store apps (any letter case).
bool IsStoreFrameHost(std::u16string_view program);

// `process`, where given, is set to the window's own process.
std::u16string ProgramOfWindow(std::uintptr_t window, WindowProcesses& windows,
                               ProgramCache& programs, ProcessId* process = nullptr);

} // namespace kf
