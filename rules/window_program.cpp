/*
 * Finds the file name of the program a window belongs to. ProgramOfWindow asks ProgramCache for
 * the window's process and, for a Store frame, for the processes of its children. The cache works
 * in passes: lookups and Touch mark entries as used, and Sweep drops the unmarked ones and starts
 * the next pass.
 */
#include "rules/window_program.h"

#include "core/text.h"
#include "rules/row_target.h"

namespace kf {

std::u16string ProgramCache::ProgramOf(ProcessId process) {
    if (process == 0)
        return {};
    if (const auto known = entries_.find(process);
        known != entries_.end() && known->second.checked) {
        known->second.used = true;
        return known->second.program;
    }
    const std::optional<std::uint64_t> started = queries_.StartTime(process);
    if (!started) {
        // Nothing is kept for a process that cannot be asked, so the next call tries again.
        entries_.erase(process);
        return {};
    }
    auto found = entries_.find(process);
    if (found != entries_.end() && found->second.startTime == *started) {
        found->second.used = true;
        found->second.checked = true;
        return found->second.program;
    }
    ++imageReads_;
    const std::optional<std::u16string> path = queries_.ImagePath(process);
    // An unreadable path is stored as an empty name, so it is not read again while the entry stays
    // and the start time matches.
    Entry entry{*started, path ? std::u16string(ProgramFileName(*path)) : std::u16string(), true,
                true};
    // Copied first, because the move below takes the name out of `entry`.
    const std::u16string program = entry.program;
    entries_.insert_or_assign(process, std::move(entry));
    return program;
}

void ProgramCache::Touch(ProcessId process) {
    if (const auto found = entries_.find(process); found != entries_.end())
        found->second.used = true;
}

void ProgramCache::Sweep() {
    // Erasing comes before the marks are cleared, or every entry would go. A process used in pass
    // 1 but not in pass 2 survives the first Sweep and goes in the second.
    std::erase_if(entries_, [](const auto& item) { return !item.second.used; });
    for (auto& item : entries_) {
        item.second.used = false;
        item.second.checked = false;
    }
}

bool IsStoreFrameHost(std::u16string_view program) {
    return FoldAsciiCase(program) == u"applicationframehost.exe";
}

std::u16string ProgramOfWindow(std::uintptr_t window, WindowProcesses& windows,
                               ProgramCache& programs, ProcessId* own) {
    const ProcessId process = windows.ProcessOf(window);
    // This remains the frame's process even when the name returned is the framed app's.
    if (own)
        *own = process;
    std::u16string program = programs.ProgramOf(process);
    if (!IsStoreFrameHost(program))
        return program;
    for (const std::uintptr_t child : windows.Children(window)) {
        const ProcessId framed = windows.ProcessOf(child);
        if (framed != 0 && framed != process) {
            std::u16string app = programs.ProgramOf(framed);
            // A child whose program cannot be read is passed over, and the next one is tried.
            if (!app.empty())
                return app;
        }
    }
    return program;
}

} // namespace kf
