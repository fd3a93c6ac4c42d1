#include "desktop_memory/memory.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace kf {
namespace {

// Keeps the record within kMemoryWindows: the first remembered windows that are not open go,
// else the first remembered; rows' places always stay.
void Bound(PlacesRecord& record, const std::vector<OpenWindow>& open) {
    const auto remembered = [](const StoodWindow& window) { return window.row == 0; };
    auto count = static_cast<std::size_t>(
        std::count_if(record.windows.begin(), record.windows.end(), remembered));
    if (count <= kMemoryWindows)
        return;
    std::unordered_set<WindowHandle> openHandles;
    for (const OpenWindow& window : open)
        openHandles.insert(window.identity.window);
    const auto isOpen = [&](const StoodWindow& window) {
        if (!openHandles.count(window.identity.window))
            return false;
        return std::any_of(open.begin(), open.end(), [&](const OpenWindow& other) {
            return other.identity == window.identity;
        });
    };
    std::vector<bool> drop(record.windows.size(), false);
    for (const bool closedOnly : {true, false}) {
        for (std::size_t index = 0; index < record.windows.size() && count > kMemoryWindows;
             ++index) {
            const StoodWindow& window = record.windows[index];
            if (drop[index] || !remembered(window) || (closedOnly && isOpen(window)))
                continue;
            drop[index] = true;
            --count;
        }
    }
    std::vector<StoodWindow> kept;
    kept.reserve(count);
    for (std::size_t index = 0; index < record.windows.size(); ++index)
        if (!drop[index])
            kept.push_back(std::move(record.windows[index]));
    record.windows = std::move(kept);
}

} // namespace

void KeepPlaces(PlacesRecord& record, const std::vector<KeptWindow>& kept,
                const std::vector<OpenWindow>& open) {
    // Where each open window stands in the record: its own entry, or the one it took the place
    // of, as the record was before these places were taken in.
    std::unordered_map<WindowHandle, std::vector<std::size_t>> ownByHandle;
    for (std::size_t index = 0; index < record.windows.size(); ++index)
        if (record.windows[index].row == 0)
            ownByHandle[record.windows[index].identity.window].push_back(index);
    std::unordered_map<WindowHandle, std::size_t> openByHandle;
    for (std::size_t index = 0; index < open.size(); ++index)
        openByHandle.emplace(open[index].identity.window, index);
    std::unordered_map<std::size_t, std::size_t> predecessorOfOpen;
    bool matched = false;
    for (const KeptWindow& window : kept) {
        std::optional<std::size_t> own;
        if (const auto found = ownByHandle.find(window.stood.identity.window);
            found != ownByHandle.end())
            for (const std::size_t index : found->second)
                if (record.windows[index].identity == window.stood.identity)
                    own = index;
        if (own) {
            record.windows[*own] = window.stood;
            continue;
        }
        const auto openIndex = openByHandle.find(window.stood.identity.window);
        if (openIndex != openByHandle.end() &&
            open[openIndex->second].identity == window.stood.identity) {
            if (!matched) {
                for (const WindowMatch& match : MatchWindows(record.windows, open))
                    if (match.by != MatchedBy::SameWindow)
                        predecessorOfOpen.emplace(match.open, match.stood);
                matched = true;
            }
            if (const auto predecessor = predecessorOfOpen.find(openIndex->second);
                predecessor != predecessorOfOpen.end()) {
                if (window.moved)
                    record.windows[predecessor->second] = window.stood;
                continue;
            }
        }
        record.windows.push_back(window.stood);
    }
    Bound(record, open);
}

void MoveToPresent(PlacesRecord& record, const Arrangement& present) {
    for (StoodWindow& window : record.windows) {
        const PresentPlace located = LocatePlace(window, record.arrangement, present);
        if (located.place) {
            window.place = *located.place;
            window.monitor = located.monitor;
        }
    }
    record.arrangement = present;
}

void KeepPlace(PlacesRecord& record, const StoodWindow& kept, bool moved,
               const std::vector<OpenWindow>& open) {
    KeepPlaces(record, {{kept, moved}}, open);
}

} // namespace kf
