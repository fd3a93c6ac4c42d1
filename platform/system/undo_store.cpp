#include "platform/system/undo_store.h"

#include "platform/system/registry.h"
#include "platform/wide.h"

#include <windows.h>

namespace kf {

std::u16string ReadUndoText() {
    TRegistry registry(KEY_QUERY_VALUE);
    if (!registry.OpenExistingKey(kUndoKey))
        return {};
    return registry.ReadText(kUndoValue);
}

bool KeepForUndo(UndoRecorder& recorder) noexcept {
    try {
        if (!recorder.DropUnchanged()) {
            recorder.Take();
            return true;
        }
        return WriteUndoRecord(recorder.Take());
    } catch (...) {
        // Out of memory: handled as a record that could not be kept.
    }
    ClearUndoRecord();
    return false;
}

bool WriteUndoRecord(const UndoRecord& record) noexcept {
    if (record.entries.empty()) {
        ClearUndoRecord();
        return true;
    }
    try {
        const std::u16string text = EncodeUndoRecord(record);
        TRegistry registry(KEY_SET_VALUE);
        if (registry.OpenKey(kUndoKey)) {
            registry.WriteText(kUndoValue, text);
            return true;
        }
    } catch (...) {
        // Out of memory, or the registry refused: handled as a record that could not be kept.
    }
    ClearUndoRecord();
    return false;
}

UndoKeptEarly::UndoKeptEarly() {
    try {
        previous_ = ReadUndoText();
    } catch (...) {
        // Not text: nothing /undo could use either, so nothing to put back.
    }
}

UndoRecorder::KeepEarly UndoKeptEarly::Early() {
    return [this](const UndoRecord& record) {
        wroteEarly_ = true;
        WriteUndoRecord(record);
    };
}

bool UndoKeptEarly::Keep(UndoRecorder& recorder) noexcept {
    try {
        if (recorder.DropUnchanged())
            return WriteUndoRecord(recorder.Take());
        recorder.Take();
        if (!wroteEarly_)
            return true;
        if (previous_.empty()) {
            ClearUndoRecord();
            return true;
        }
        TRegistry registry(KEY_SET_VALUE);
        if (registry.OpenKey(kUndoKey)) {
            registry.WriteText(kUndoValue, previous_);
            return true;
        }
    } catch (...) {
        // Out of memory, or the registry refused: handled as a record that could not be kept.
    }
    ClearUndoRecord();
    return false;
}

void ClearUndoRecord() noexcept {
    const std::u16string key(kUndoKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, AsWide(key));
}

} // namespace kf
