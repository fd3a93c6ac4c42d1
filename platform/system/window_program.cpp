/*
 * Answers which program a window belongs to by going from the window to its process id and from
 * there to the image path. The process and window queries are thin wrappers over system calls that
 * report failure as an empty optional or 0. WindowPrograms sits on top and keeps answers per
 * window, stamped with a pass number: callers ask during a pass and then call EndPass, which drops
 * what was not asked about.
 */
#include "platform/system/window_program.h"

#include "core/desktop.h"
#include "core/text.h"
#include "platform/handles.h"
#include "platform/system/enumerate.h"
#include "platform/wide.h"

#include <algorithm>
#include <utility>

namespace kf {

namespace {

UniqueKernelHandle OpenForQuery(ProcessId process) {
    return UniqueKernelHandle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
}

// The creation time as one 64-bit number, the high half shifted up by 32 bits: high 1 and low 5
// give 4294967301.
std::optional<std::uint64_t> StartTimeOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return std::nullopt;
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

} // namespace

std::optional<std::uint64_t> Win32ProcessQueries::StartTime(ProcessId process) {
    const UniqueKernelHandle handle = OpenForQuery(process);
    if (!handle)
        return std::nullopt;
    return StartTimeOf(handle.Get());
}

std::optional<std::uint64_t> ProcessStarts::StartOf(ProcessId process) {
    auto found = held_.find(process);
    if (found == held_.end()) {
        UniqueKernelHandle handle = OpenForQuery(process);
        if (!handle)
            return std::nullopt;
        // Read before the handle is moved into the map. A start that cannot be read is kept as
        // none beside the open handle, so it is not tried again until Release.
        const std::optional<std::uint64_t> start = StartTimeOf(handle.Get());
        found = held_.emplace(process, Held{std::move(handle), start}).first;
    }
    return found->second.start;
}

std::optional<std::u16string> Win32ProcessQueries::ImagePath(ProcessId process) {
    const UniqueKernelHandle handle = OpenForQuery(process);
    if (!handle)
        return std::nullopt;
    // Long paths (\\?\ and beyond MAX_PATH) are possible; 32,767 units is the system's limit.
    std::wstring path(32768, L'\0');
    // Goes in as the buffer's size and comes back as the path's length without the terminator, so
    // just that many units are converted.
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(handle.Get(), 0, path.data(), &length))
        return std::nullopt;
    return FromWide(path.data(), length);
}

ProcessId Win32WindowProcesses::ProcessOf(std::uintptr_t window) {
    DWORD process = 0;
    if (!GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process))
        return 0;
    return process;
}

std::vector<std::uintptr_t> Win32WindowProcesses::Children(std::uintptr_t window) {
    std::vector<std::uintptr_t> children;
    ForEachChildWindow(reinterpret_cast<HWND>(window), [&](HWND child) {
        children.push_back(reinterpret_cast<std::uintptr_t>(child));
    });
    return children;
}

std::u16string WindowPrograms::ProgramOf(HWND window) {
    // A hit skips ProgramOfWindow, so both the window's stamp and its process are renewed here;
    // otherwise EndPass would drop a window still in use.
    if (const auto found = byWindow_.find(window); found != byWindow_.end()) {
        found->second.pass = pass_;
        cache_.Touch(found->second.process);
        return found->second.program;
    }
    Known known;
    known.program =
        ProgramOfWindow(reinterpret_cast<std::uintptr_t>(window), windows_, cache_, &known.process);
    known.pass = pass_;
    // A Store app's frame whose app has not put its content in yet is asked again next time.
    if (IsStoreFrameHost(known.program))
        return known.program;
    return byWindow_.insert_or_assign(window, std::move(known)).first->second.program;
}

const std::vector<HWND>& WindowPrograms::WindowsTitled(const std::u16string& foldedTitle) {
    if (!titlesRead_) {
        ForEachTopLevelWindow([&](HWND window) {
            // The title as the system keeps it: no message to the window.
            wchar_t buffer[kMaxTitleLength + 1] = {};
            const int length =
                InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
            // A title that fills the buffer is filed under its cut form; untitled windows, or ones
            // whose title cannot be read, share the empty key.
            const std::size_t kept =
                static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kMaxTitleLength)));
            byTitle_[FoldAsciiCase(FromWide(buffer, kept))].push_back(window);
        });
        titlesRead_ = true;
    }
    // Static, so that the reference returned for an unknown title outlives the call.
    static const std::vector<HWND> none;
    const auto found = byTitle_.find(foldedTitle);
    return found == byTitle_.end() ? none : found->second;
}

void WindowPrograms::EndPass() {
    // A window last asked about in pass 4 survives the end of pass 4, but goes at the end of pass
    // 5 unless asked about again.
    std::erase_if(byWindow_, [this](const auto& item) { return item.second.pass != pass_; });
    cache_.Sweep();
    ++pass_;
}

std::u16string ProgramOfWindowTitled(std::u16string_view title) {
    // The view need not end in a null, which FindWindowW needs, hence the copy.
    const std::u16string whole(title);
    HWND window = FindWindowW(nullptr, AsWide(whole));
    if (!window)
        return {};
    WindowPrograms programs;
    return programs.ProgramOf(window);
}

} // namespace kf
