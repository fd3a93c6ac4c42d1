#include "desktop_memory/memory.h"

#include <algorithm>

namespace kf {
namespace {

bool IsOpen(const WindowIdentity& identity, const std::vector<OpenWindow>& open) {
    return std::any_of(open.begin(), open.end(),
                       [&](const OpenWindow& window) { return window.identity == identity; });
}

// Keeps the record within kMemoryWindows: the first remembered window that is not open goes,
// else the first remembered; rows' places always stay.
void Bound(PlacesRecord& record, const std::vector<OpenWindow>& open) {
    const auto remembered = [](const StoodWindow& window) { return window.row == 0; };
    while (static_cast<std::size_t>(std::count_if(record.windows.begin(), record.windows.end(),
                                                  remembered)) > kMemoryWindows) {
        auto gone = std::find_if(record.windows.begin(), record.windows.end(),
                                 [&](const StoodWindow& window) {
                                     return remembered(window) && !IsOpen(window.identity, open);
                                 });
        if (gone == record.windows.end())
            gone = std::find_if(record.windows.begin(), record.windows.end(), remembered);
        record.windows.erase(gone);
    }
}

} // namespace

void KeepPlace(PlacesRecord& record, const StoodWindow& kept, bool moved,
               const std::vector<OpenWindow>& open) {
    for (StoodWindow& window : record.windows) {
        if (window.row == 0 && window.identity == kept.identity) {
            window = kept;
            return;
        }
    }
    // The remembered window this one took the place of, if any.
    const auto found = std::find_if(open.begin(), open.end(), [&](const OpenWindow& window) {
        return window.identity == kept.identity;
    });
    if (found != open.end()) {
        const auto openIndex = static_cast<std::size_t>(found - open.begin());
        for (const WindowMatch& match : MatchWindows(record.windows, open)) {
            if (match.open != openIndex)
                continue;
            if (moved)
                record.windows[match.stood] = kept;
            return;
        }
    }
    record.windows.push_back(kept);
    Bound(record, open);
}

} // namespace kf
