#pragma once
// The watcher's memory of every window's place for each display arrangement: fed by the survey
// (where the main windows stand, read every kPlacesLookMs), told when the monitors begin to
// change and when they have settled, and asked to put the windows back. Which places are kept,
// and which window goes back where, are desktop_memory/'s decisions; this side reads what a kept
// place needs of its window and keeps the store. The store is written rarely: a minute after a
// place was kept at the soonest, when the monitors begin to change, and when the watcher ends.

#include "apply/stored_run.h"
#include "arrangements/window_match.h"
#include "desktop_memory/memory_store.h"
#include "desktop_memory/place_history.h"
#include "platform/system/window_program.h"
#include "rules/row_target.h"
#include "undo/recording_ops.h"
#include "watcher_decisions/restore_maximize.h"
#include "watcher_win32/reading/window_reader.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kf {

class MemoryKeeper {
public:
    // How long after a place was kept the store is written at the soonest.
    static constexpr std::int64_t kWriteAfterMs = 60'000;

    // `tell` names a damaged store (once) or a store that refuses.
    MemoryKeeper(std::int64_t nowMs, std::function<void(const std::u16string&)> tell);
    MemoryKeeper(const MemoryKeeper&) = delete;
    MemoryKeeper& operator=(const MemoryKeeper&) = delete;
    // Writes what was kept since the last write.
    ~MemoryKeeper();

    // The setting and the numbers places are kept in, read with the rules. Off, the survey
    // reads no places and nothing is kept or put back.
    void Configure(bool on, bool visibleFrame);
    bool On() const { return on_; }

    // Whether the survey due at `nowMs` is to read where the windows stand.
    bool LookDue(std::int64_t nowMs) const { return on_ && nowMs >= NextLookMs(); }
    std::int64_t NextLookMs() const {
        return std::max<std::int64_t>(0, lastLookMs_ + kPlacesLookMs);
    }
    // `survey` is the survey that read `standings` (the windows' titles).
    void Looked(std::int64_t nowMs, const std::vector<StandingWindow>& standings,
                const std::vector<SurveyedWindow>& survey);

    // The first sign of a change of monitors: what was kept for the arrangement that is going
    // is written now, and nothing more is kept until they have settled.
    void MonitorsChanging(std::int64_t nowMs);
    // They have settled: places are kept for the arrangement present from now on.
    void MonitorsSettled(std::int64_t nowMs);

    // Every window back where it stood the last time the arrangement present was present; the
    // windows a rule row matches are left to their rows. Nothing when nothing is kept for it.
    // A minimized window to be maximized is marked in `marks`, for when it is restored.
    StoredRunResult PutBack(const std::vector<RowTarget>& ruleTargets, UndoRecorder& undo,
                            MaximizeOnRestore& marks);

    // Writes what was kept, if anything was, `force` or once kWriteAfterMs have passed.
    void Write(std::int64_t nowMs, bool force);

private:
    void Load();
    void SwitchToPresent();
    OpenWindow OpenOf(HWND window, const std::u16string& title);

    std::function<void(const std::u16string&)> tell_;
    bool on_ = false;
    bool visibleFrame_ = false;
    std::int64_t lastLookMs_ = INT64_MIN / 2;
    PlaceHistory<WindowRect> history_;
    bool loaded_ = false;
    MemoryRecords records_;
    PlacesRecord present_; // the record of the arrangement present
    bool dirty_ = false;
    bool refusalTold_ = false; // the store refused a write, and the person was told
    std::optional<std::int64_t> keptSinceMs_; // the first place kept since the last write
    // Who each window seen is, read once: handle, process and its start, class, program.
    struct Known {
        WindowIdentity identity;
        std::u16string program;
    };
    std::unordered_map<HWND, Known> known_;
    WindowPrograms programs_;
};

} // namespace kf
