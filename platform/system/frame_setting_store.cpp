/*
 * Reads and writes on/off program settings in the registry and decides a value for one not stored
 * yet. ReadSetting does the deciding, from the stored text or, without one, from whether rule rows
 * exist. The Read functions only report the result, while the Settle functions also write a
 * missing one. Settling has to come before a new store's first rows are saved, since those rows
 * would change the decision.
 */
#include "platform/system/frame_setting_store.h"

#include "core/error.h"
#include "platform/system/locale.h"
#include "platform/system/registry.h"
#include "settings/frame_setting.h"
#include "settings/stored_rules.h"

#include <optional>
#include <string>

namespace kf {
namespace {

// One key of one control in any row is enough to count, so a partly stored row marks the store as
// having rows.
bool AnyRowStored() {
    TRegistry registry(KEY_QUERY_VALUE);
    for (int row = 1; row <= kRuleRowCount; ++row)
        for (const std::u16string_view member :
             {u"txtProgram", u"txtTop", u"txtLeft", u"txtBottom", u"txtRight", u"chkMax"})
            if (registry.OpenExistingKey(SettingsKeyFor(RowControlName(member, row))))
                return true;
    return false;
}

struct StoredSetting {
    bool visibleFrame = false;
    bool present = true; // false: not stored yet
};

// Empty text counts as not stored, the same as a missing value.
StoredSetting ReadSetting(std::u16string_view valueName) {
    std::optional<std::u16string> stored;
    try {
        TRegistry registry(KEY_QUERY_VALUE);
        registry.OpenExistingKey(kProgramSettingsKey);
        std::u16string text = registry.ReadText(valueName);
        if (!text.empty())
            stored = std::move(text);
    } catch (const Error&) {
        return {false, true}; // there, but unreadable: the window rectangle, and left alone
    }
    // Rows are looked for only when no value is stored, which spares up to six key lookups per
    // row.
    const bool rowsStored = !stored && AnyRowStored();
    return {NumbersAreVisibleFrame(stored, rowsStored, UserDecimalSeparator(),
                                   EqualsIgnoringCaseInLocale),
            stored.has_value()};
}

} // namespace

bool ReadNewStoreSetting(std::u16string_view valueName) {
    return ReadSetting(valueName).visibleFrame;
}

bool SettleNewStoreSetting(std::u16string_view valueName) {
    const StoredSetting setting = ReadSetting(valueName);
    if (!setting.present) {
        try {
            WriteProgramSetting(valueName, setting.visibleFrame);
        } catch (const Error&) {
            // Decided again at the next start, from the same store.
        }
    }
    // The decided value is returned even when writing it failed.
    return setting.visibleFrame;
}

void WriteProgramSetting(std::u16string_view valueName, bool on) {
    TRegistry registry(KEY_SET_VALUE);
    if (!registry.OpenKey(kProgramSettingsKey))
        throw Error(u"Failed to open the key 'Kestrafold Settings'");
    registry.WriteText(valueName, BoolToStoredText(on));
}

bool ReadNumbersAreVisibleFrame() {
    return ReadNewStoreSetting(kVisibleFrameValue);
}

bool SettleNumbersAreVisibleFrame() {
    return SettleNewStoreSetting(kVisibleFrameValue);
}

void WriteNumbersAreVisibleFrame(bool visibleFrame) {
    WriteProgramSetting(kVisibleFrameValue, visibleFrame);
}

} // namespace kf
