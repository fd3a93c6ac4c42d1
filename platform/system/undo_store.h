#pragma once
// Where the record of the last run that placed windows is kept: the current user's registry,
// key HKCU\Software\Quorvell\KestrafoldUndo, REG_SZ value "Last run". No rule row's key has that
// name: theirs are "Kestrafold" run together with an edit box's or check box's name (txt...,
// chk...).

#include "undo/recording_ops.h"

#include <string>
#include <string_view>

namespace kf {

inline constexpr std::u16string_view kUndoKey = u"Software\\Quorvell\\KestrafoldUndo";
inline constexpr std::u16string_view kUndoValue = u"Last run";

// The record's text; empty when there is none. Throws kf::Error when the value cannot be read
// as text.
std::u16string ReadUndoText();

// Replaces the record with the recorder's run, when that run really changed a window (see
// UndoRecorder::DropUnchanged: a window that refused its place is not kept), and starts the
// recorder afresh; a run that changed none leaves the record of the run before. A record that
// cannot be written is removed rather than left to put back an older run's windows; false then.
bool KeepForUndo(UndoRecorder& recorder) noexcept;

// For a run that writes its record as it goes (so that a run ended half-way can be undone): the
// record of the run before, as the store held it when this run began, put back at the end when
// the run changed no window after all.
class UndoKeptEarly {
public:
    UndoKeptEarly(); // reads the record of the run before
    UndoKeptEarly(const UndoKeptEarly&) = delete;
    UndoKeptEarly& operator=(const UndoKeptEarly&) = delete;

    // For UndoRecorder: writes the record so far each time it grows.
    UndoRecorder::KeepEarly Early();
    // At the end of the run: KeepForUndo, or the record of the run before put back as it was
    // when this run changed none. False when a record could not be written.
    bool Keep(UndoRecorder& recorder) noexcept;

private:
    std::u16string previous_; // empty: there was none, or it could not be read as text
    bool wroteEarly_ = false;
};

// Replaces the record with `record`, or removes it when that is empty; false when it could not
// be written (it is then removed).
bool WriteUndoRecord(const UndoRecord& record) noexcept;

// Removes the record.
void ClearUndoRecord() noexcept;

} // namespace kf
