#pragma once
// Recording a run for undoing it: before the first call that changes a window, where the window
// stands and who it is are taken down, once per window and run. The run itself goes on exactly
// as it would without the record.

#include "rules/placement.h"
#include "undo/undo_record.h"

#include <optional>
#include <unordered_set>

namespace kf {

// Takes down a window as it stands now; nothing when it cannot be read (gone already).
class WindowSnapshots {
public:
    virtual ~WindowSnapshots() = default;
    virtual std::optional<UndoEntry> Take(WindowHandle window) = 0;
};

// The record of one run, filled as the run goes.
class UndoRecorder {
public:
    explicit UndoRecorder(WindowSnapshots& snapshots) : snapshots_(snapshots) {}

    // Called before a call that changes `window`; the first call per window takes it down.
    void BeforeChange(WindowHandle window);

    bool Empty() const { return record_.entries.empty(); }
    const UndoRecord& Record() const { return record_; }
    // Starts the next run's record.
    UndoRecord Take();

private:
    WindowSnapshots& snapshots_;
    UndoRecord record_;
    std::unordered_set<WindowHandle> seen_;
};

// WindowOps that tells the recorder before every call that changes a window, then makes it.
class RecordingWindowOps final : public WindowOps {
public:
    RecordingWindowOps(WindowOps& inner, UndoRecorder& recorder)
        : inner_(inner), recorder_(recorder) {}

    WindowHandle FindByTitle(std::u16string_view title) override {
        return inner_.FindByTitle(title);
    }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        return inner_.FindByTitleOfProgram(title, target);
    }
    std::u16string ProgramOf(WindowHandle window) override { return inner_.ProgramOf(window); }
    void Show(WindowHandle window, int showCommand) override {
        recorder_.BeforeChange(window);
        inner_.Show(window, showCommand);
    }
    void Place(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height) override {
        recorder_.BeforeChange(window);
        inner_.Place(window, x, y, width, height);
    }
    void BringToForeground(WindowHandle window) override {
        recorder_.BeforeChange(window);
        inner_.BringToForeground(window);
    }
    SettledWindow Settle(WindowHandle window) override { return inner_.Settle(window); }

private:
    WindowOps& inner_;
    UndoRecorder& recorder_;
};

} // namespace kf
