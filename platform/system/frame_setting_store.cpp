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

StoredSetting ReadSetting() {
    std::optional<std::u16string> stored;
    try {
        TRegistry registry(KEY_QUERY_VALUE);
        registry.OpenExistingKey(kProgramSettingsKey);
        std::u16string text = registry.ReadText(kVisibleFrameValue);
        if (!text.empty())
            stored = std::move(text);
    } catch (const Error&) {
        return {false, true}; // there, but unreadable: the window rectangle, and left alone
    }
    const bool rowsStored = !stored && AnyRowStored();
    return {NumbersAreVisibleFrame(stored, rowsStored, UserDecimalSeparator(),
                                   EqualsIgnoringCaseInLocale),
            stored.has_value()};
}

} // namespace

bool ReadNumbersAreVisibleFrame() {
    return ReadSetting().visibleFrame;
}

bool SettleNumbersAreVisibleFrame() {
    const StoredSetting setting = ReadSetting();
    if (!setting.present) {
        try {
            WriteNumbersAreVisibleFrame(setting.visibleFrame);
        } catch (const Error&) {
            // Decided again at the next start, from the same store.
        }
    }
    return setting.visibleFrame;
}

void WriteNumbersAreVisibleFrame(bool visibleFrame) {
    TRegistry registry(KEY_SET_VALUE);
    if (!registry.OpenKey(kProgramSettingsKey))
        throw Error(u"Failed to open the key 'Kestrafold Settings'");
    registry.WriteText(kVisibleFrameValue, BoolToStoredText(visibleFrame));
}

} // namespace kf
