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
    if (recorder.Empty())
        return true;
    try {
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

void ClearUndoRecord() noexcept {
    const std::u16string key(kUndoKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, AsWide(key));
}

} // namespace kf
