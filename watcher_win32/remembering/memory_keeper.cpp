/*
 * Keeps a record of where the main windows stand under the present display arrangement and moves
 * it between memory and the registry. Looked passes the surveyed rectangles to history_, completes
 * the places it hands back with identity, program, title and monitor, and merges them into
 * present_. Write saves present_ after a delay or when forced. When monitors change,
 * MonitorsChanging must come first, to save the outgoing record; MonitorsSettled then puts the new
 * arrangement's record in present_ if the store has been read. PutBack replays that record.
 */
#include "watcher_win32/remembering/memory_keeper.h"

#include "core/error.h"
#include "desktop_memory/memory.h"
#include "platform/system/display_arrangement.h"
#include "platform/system/memory_store.h"
#include "platform/system/window_places.h"
#include "platform/system/window_undo.h"
#include "watcher_win32/remembering/put_back.h"

#include <chrono>
#include <utility>

namespace kf {
namespace {

// Wall-clock time, as savedAt is stored beyond this session, while the tick counts passed as nowMs
// start anew with the system.
std::int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

MemoryKeeper::MemoryKeeper(std::int64_t nowMs, std::function<void(const std::u16string&)> tell)
    : tell_(std::move(tell)), history_(nowMs) {}

MemoryKeeper::~MemoryKeeper() {
    try {
        Write(0, true);
    } catch (...) {
        // Ending anyway: the places kept before the last write are still there.
    }
}

void MemoryKeeper::Configure(bool on, bool visibleFrame) {
    on_ = on;
    // Taken up only by a record begun later: present_ keeps its own flag, which says what numbers
    // its places are in.
    visibleFrame_ = visibleFrame;
}

// The store read once, at the first need; a damaged copy is named once, and only replaced by a
// whole record when its arrangement's places are written next.
void MemoryKeeper::Load() {
    if (loaded_)
        return;
    // Set before the read, so that a store that cannot be read is told of once and not tried again
    // at every kept place.
    loaded_ = true;
    RegistryMemoryStore store;
    try {
        records_ = ReadMemory(store);
    } catch (const Error& error) {
        tell_(error.message());
    }
    for (const std::u16string& problem : records_.problems)
        tell_(problem);
    SwitchToPresent();
}

void MemoryKeeper::SwitchToPresent() {
    const Arrangement present = PresentArrangement();
    if (const PlacesRecord* found = records_.Find(present)) {
        present_ = *found;
        MoveToPresent(present_, present);
    } else {
        present_ = PlacesRecord{present};
        present_.visibleFrame = visibleFrame_;
    }
}

OpenWindow MemoryKeeper::OpenOf(HWND window, const std::u16string& title) {
    auto found = known_.find(window);
    if (found == known_.end())
        found =
            known_.emplace(window, Known{IdentityOf(window), programs_.ProgramOf(window)}).first;
    return {found->second.identity, found->second.program, title};
}

void MemoryKeeper::Looked(std::int64_t nowMs, const std::vector<StandingWindow>& standings,
                          const std::vector<SurveyedWindow>& survey) {
    // Set before anything can fail, so that a look cut short by an exception is due again after
    // kPlacesLookMs, not at once.
    lastLookMs_ = nowMs;
    Write(nowMs, false); // what was kept a minute ago or more
    std::vector<std::pair<WindowHandle, WindowRect>> places;
    places.reserve(standings.size());
    for (const StandingWindow& standing : standings)
        places.emplace_back(reinterpret_cast<WindowHandle>(standing.window), standing.rect);
    const auto kept = history_.Look(nowMs, places);
    if (known_.size() > 2 * standings.size() + 64)
        std::erase_if(known_, [&](const auto& item) {
            return !history_.Latest(reinterpret_cast<WindowHandle>(item.first));
        });
    if (kept.empty())
        return;
    Load();
    std::vector<OpenWindow> open;
    open.reserve(standings.size());
    std::unordered_map<WindowHandle, std::size_t> byHandle;
    for (const StandingWindow& standing : standings) {
        // The size before the push is the index of the entry about to be added. All standing
        // windows are gathered, not just the kept ones, as KeepPlaces is given them all.
        byHandle[reinterpret_cast<WindowHandle>(standing.window)] = open.size();
        open.push_back(OpenOf(standing.window, survey[standing.survey].title));
    }
    // Must follow Load, which sets present_: the places have to be read in the same numbers as the
    // record they join.
    Win32PlaceFinder finder(present_.visibleFrame);
    std::vector<KeptWindow> keep;
    for (const auto& place : kept) {
        HWND window = reinterpret_cast<HWND>(place.window);
        std::optional<WindowPlace> restored = finder.PlaceOf(place.window);
        if (!restored)
            continue; // hidden meanwhile
        restored->minimized = IsIconic(window) != FALSE;
        const OpenWindow& who = open[byHandle[place.window]];
        StoodWindow stood;
        stood.title = who.title;
        stood.program = who.program;
        stood.identity = who.identity;
        stood.place = *restored;
        stood.monitor = MonitorOf(present_.arrangement,
                                  {restored->x, restored->y, restored->x + restored->width,
                                   restored->y + restored->height});
        keep.push_back({std::move(stood), place.moved});
    }
    if (keep.empty())
        return;
    KeepPlaces(present_, keep, open);
    dirty_ = true;
    // The first kept place sets the clock and later ones do not move it, so a steady stream cannot
    // put the write off: with places kept at 10,000 and 50,000 ms, it is due from 70,000 on.
    if (!keptSinceMs_)
        keptSinceMs_ = nowMs;
}

void MemoryKeeper::Write(std::int64_t nowMs, bool force) {
    if (!dirty_ || !keptSinceMs_ || (!force && nowMs - *keptSinceMs_ < kWriteAfterMs))
        return;
    // Cleared before the attempt: after a refusal nothing counts as unsaved until another place is
    // kept, which starts a fresh wait instead of a try at every look.
    dirty_ = false;
    keptSinceMs_.reset();
    present_.savedAt = SecondsSince1970();
    RegistryMemoryStore store;
    try {
        WriteMemoryRecord(store, records_, present_);
        refusalTold_ = false;
    } catch (const Error& error) {
        // Kept in memory: tried again with the next place kept, a minute later at the soonest;
        // a store that goes on refusing is named once, not with a balloon every minute.
        if (!std::exchange(refusalTold_, true))
            tell_(error.message());
    }
}

void MemoryKeeper::MonitorsChanging(std::int64_t nowMs) {
    history_.MonitorsChanging();
    // Forced while present_ still belongs to the outgoing arrangement. A repeated call with
    // nothing kept in between writes nothing.
    Write(nowMs, true);
}

void MemoryKeeper::MonitorsSettled(std::int64_t nowMs) {
    history_.Settled(nowMs);
    if (!loaded_)
        return; // read with the first place kept, for the arrangement present then
    // Before the switch, which replaces present_ and would lose places not yet written.
    Write(nowMs, true);
    SwitchToPresent();
}

StoredRunResult MemoryKeeper::PutBack(const std::vector<RowTarget>& ruleTargets, UndoRecorder& undo,
                                      MaximizeOnRestore& marks) {
    if (!on_)
        return {};
    // Needed here too, as a put-back may be asked for before any place has been kept.
    Load();
    if (present_.windows.empty())
        return {};
    return PutBackWindows(present_, PresentArrangement(), ruleTargets, &undo, RunKind::Place,
                          &marks);
}

} // namespace kf
