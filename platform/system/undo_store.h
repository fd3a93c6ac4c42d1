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

// Replaces the record with the recorder's run, when that run changed a window, and starts the
// recorder afresh. A record that cannot be written is removed rather than left to put back an
// older run's windows; false then.
bool KeepForUndo(UndoRecorder& recorder) noexcept;

// Replaces the record with `record`, or removes it when that is empty; false when it could not
// be written (it is then removed).
bool WriteUndoRecord(const UndoRecord& record) noexcept;

// Removes the record.
void ClearUndoRecord() noexcept;

} // namespace kf
