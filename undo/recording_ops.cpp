#include "undo/recording_ops.h"

#include <utility>

namespace kf {

void UndoRecorder::BeforeChange(WindowHandle window, const SettledWindow* looked) {
    if (!seen_.insert(window).second)
        return;
    std::optional<UndoEntry> entry;
    if (const auto known = known_.find(window); known != known_.end()) {
        entry = snapshots_.TakeAsKnown(window, looked, known->second);
        known_.erase(known);
    } else {
        entry = looked ? snapshots_.TakeAsLooked(window, *looked) : snapshots_.Take(window);
    }
    if (entry) {
        record_.entries.push_back(std::move(*entry));
        if (keepEarly_)
            keepEarly_(record_);
    }
}

void UndoRecorder::KnowWindows(std::vector<KnownWindow> windows) {
    known_.clear();
    for (KnownWindow& known : windows) {
        const WindowHandle window = known.identity.window;
        known_.insert_or_assign(window, std::move(known));
    }
}

bool UndoRecorder::DropUnchanged() {
    std::vector<UndoEntry> kept;
    for (UndoEntry& entry : record_.entries) {
        const WindowHandle window = entry.identity.window;
        const std::optional<UndoEntry> now = snapshots_.Take(window);
        if (!now || !IsSameWindow(entry.identity, now->identity))
            continue; // gone: nothing could put it back
        if (unanswered_.count(window) || now->placement != entry.placement)
            kept.push_back(std::move(entry));
    }
    record_.entries = std::move(kept);
    return !record_.entries.empty();
}

UndoRecord UndoRecorder::Take() {
    snapshots_.EndRun();
    seen_.clear();
    unanswered_.clear();
    known_.clear();
    return std::exchange(record_, UndoRecord{});
}

} // namespace kf
