#include "undo/recording_ops.h"

#include <utility>

namespace kf {

void UndoRecorder::BeforeChange(WindowHandle window) {
    if (!seen_.insert(window).second)
        return;
    if (std::optional<UndoEntry> entry = snapshots_.Take(window)) {
        record_.entries.push_back(std::move(*entry));
        if (keepEarly_)
            keepEarly_(record_);
    }
}

UndoRecord UndoRecorder::Take() {
    seen_.clear();
    return std::exchange(record_, UndoRecord{});
}

} // namespace kf
