#pragma once
// Recording a run for undoing it: before the first call that changes a window, where the window
// stands and who it is are taken down, once per window and run. The run itself goes on exactly
// as it would without the record.

#include "rules/placement.h"
#include "undo/undo_record.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kf {

// Who a window is and its title, as a run read them just before it placed anything.
struct KnownWindow {
    WindowIdentity identity;
    std::u16string title;
};

// Takes down a window as it stands now; nothing when it cannot be read (gone already).
class WindowSnapshots {
public:
    virtual ~WindowSnapshots() = default;
    virtual std::optional<UndoEntry> Take(WindowHandle window) = 0;
    // The same, where the run has just looked at the window (WindowOps::Look: how it stands,
    // straight from the system) and asked nothing of it since: what that look read need not be
    // read again.
    virtual std::optional<UndoEntry> TakeAsLooked(WindowHandle window, const SettledWindow&) {
        return Take(window);
    }
    // The same, where the run read who the window is and its title just before (`known`): they
    // are taken as read; `looked` as for TakeAsLooked, or none.
    virtual std::optional<UndoEntry> TakeAsKnown(WindowHandle window, const SettledWindow* looked,
                                                 const KnownWindow&) {
        return looked ? TakeAsLooked(window, *looked) : Take(window);
    }
    // The run is over (UndoRecorder::Take): whatever was kept to take its windows down faster
    // is let go.
    virtual void EndRun() {}
};

// The record of one run, filled as the run goes.
class UndoRecorder {
public:
    // Called with the record so far each time a window has been taken down, before the call
    // that changes it: a run ended from outside half-way (Ctrl+C) leaves a record of every
    // window it changed.
    using KeepEarly = std::function<void(const UndoRecord&)>;

    explicit UndoRecorder(WindowSnapshots& snapshots, KeepEarly keepEarly = {})
        : snapshots_(snapshots), keepEarly_(std::move(keepEarly)) {}

    // Called before a call that changes `window`; the first call per window takes it down.
    // `looked`: the run's look at it, when nothing was asked of it since (TakeAsLooked).
    void BeforeChange(WindowHandle window, const SettledWindow* looked = nullptr);
    // Who the windows the run is about to place are, as it has just read them (a put-back reads
    // every open window first): each window's record takes them rather than reading them again
    // (TakeAsKnown). Only its first record: the end of the run (DropUnchanged) reads who it is
    // afresh, to see that it is still that window. Replaces what was known before; forgotten
    // by Take.
    void KnowWindows(std::vector<KnownWindow> windows);
    // The window has not been seen to answer since the run's last call on it (not in time, or
    // the run stopped before it looked): it may still take the calls in later, so its entry is
    // kept whatever it looks like at the end. Answered: it has, and stands as it will.
    void Unanswered(WindowHandle window) { unanswered_.insert(window); }
    void Answered(WindowHandle window) { unanswered_.erase(window); }
    // At the end of the run: keeps only the windows whose place it really changed (their
    // placement now differs from the one taken down) and those that did not answer; a window
    // gone since is dropped too, as nothing could put it back. Returns whether any is left.
    bool DropUnchanged();

    bool Empty() const { return record_.entries.empty(); }
    const UndoRecord& Record() const { return record_; }
    // Starts the next run's record.
    UndoRecord Take();

private:
    WindowSnapshots& snapshots_;
    KeepEarly keepEarly_;
    UndoRecord record_;
    std::unordered_set<WindowHandle> seen_;
    std::unordered_set<WindowHandle> unanswered_;
    std::unordered_map<WindowHandle, KnownWindow> known_;
};

// The windows of one run known to `recorder` (KnowWindows) while this lives: forgotten when the
// run ends, by an error as well, so that a later run with the same recorder (the watcher keeps
// one) never takes a window by what was read of it then: its handle may be another window's by
// now.
class KnownWindowsForRun {
public:
    KnownWindowsForRun(UndoRecorder& recorder, std::vector<KnownWindow> windows)
        : recorder_(recorder) {
        recorder_.KnowWindows(std::move(windows));
    }
    ~KnownWindowsForRun() { recorder_.KnowWindows({}); }
    KnownWindowsForRun(const KnownWindowsForRun&) = delete;
    KnownWindowsForRun& operator=(const KnownWindowsForRun&) = delete;

private:
    UndoRecorder& recorder_;
};

// WindowOps that tells the recorder before every call that changes a window, then makes it.
// The calls are posted to the window's thread, so a window counts as unanswered from each call
// until a look after it finds it answering. The run's look at a window just before its first
// change (the check whether it is in place already) is handed on with it, so that the record
// does not read the same again.
class RecordingWindowOps final : public ForwardingWindowOps {
public:
    RecordingWindowOps(WindowOps& inner, UndoRecorder& recorder)
        : ForwardingWindowOps(inner), recorder_(recorder) {}

    void Show(WindowHandle window, int showCommand) override {
        BeforeCall(window);
        inner_.Show(window, showCommand);
    }
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override {
        BeforeCall(window);
        inner_.Place(window, x, y, width, height);
    }
    void BringToForeground(WindowHandle window) override {
        BeforeCall(window);
        inner_.BringToForeground(window);
    }
    SettledWindow Settle(WindowHandle window) override {
        SettledWindow settled = inner_.Settle(window);
        if (settled.exists && settled.responded)
            recorder_.Answered(window);
        return settled;
    }
    SettledWindow Look(WindowHandle window) override {
        SettledWindow now = inner_.Look(window);
        looked_ = {window, now};
        return now;
    }

private:
    void BeforeCall(WindowHandle window) {
        const bool lookedLast = looked_ && looked_->first == window;
        recorder_.BeforeChange(window, lookedLast ? &looked_->second : nullptr);
        looked_.reset(); // a call is on its way: the look may no longer be how it stands
        recorder_.Unanswered(window);
    }

    UndoRecorder& recorder_;
    std::optional<std::pair<WindowHandle, SettledWindow>> looked_;
};

} // namespace kf
