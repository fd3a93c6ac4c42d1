// Keeping every edit box and check box in the current user's registry between runs.

#include "app/Unit1.h"

#include "core/error.h"
#include "platform/application.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "settings/stored_value.h"

#include <optional>

namespace {

constexpr char16_t kTextValue[] = u"Text";
constexpr char16_t kCheckedValue[] = u"Checked";

} // namespace

// A value that cannot be read leaves only its own control at its layout value: the pass goes on,
// and the first failure is reported once at the end, so one bad value never costs the others.
void TForm1::LoadSettings() {
    kf::TRegistry registry(KEY_QUERY_VALUE);
    const char16_t decimalSeparator = kf::UserDecimalSeparator();
    std::optional<kf::Error> firstFailure;
    const int count = ComponentCount();
    for (int index = 0; index < count; ++index) {
        kf::TControl& control = Components(index);
        const kf::StoredKind kind = kf::StoredKindOfClass(control.ClassName());
        if (kind == kf::StoredKind::None)
            continue;
        registry.OpenKey(kf::SettingsKeyFor(control.Name()));
        try {
            if (kind == kf::StoredKind::Text) {
                static_cast<TEdit&>(control).SetText(registry.ReadText(kTextValue));
            } else {
                const std::u16string stored = registry.ReadText(kCheckedValue);
                if (!stored.empty())
                    static_cast<TCheckBox&>(control).SetChecked(
                        kf::TextToBool(stored, decimalSeparator, kf::EqualsIgnoringCaseInLocale));
            }
        } catch (const kf::Error& error) {
            if (!firstFailure)
                firstFailure = error;
        }
        registry.CloseKey();
    }
    if (firstFailure)
        Application().ShowException(*firstFailure);
}

// Every control is written, changed or not; a key that fails does not stop the others.
void TForm1::SaveSettings() {
    kf::TRegistry registry(KEY_SET_VALUE);
    std::optional<kf::Error> firstFailure;
    const int count = ComponentCount();
    for (int index = 0; index < count; ++index) {
        kf::TControl& control = Components(index);
        const kf::StoredKind kind = kf::StoredKindOfClass(control.ClassName());
        if (kind == kf::StoredKind::None)
            continue;
        registry.OpenKey(kf::SettingsKeyFor(control.Name()));
        try {
            if (kind == kf::StoredKind::Text)
                registry.WriteText(kTextValue, static_cast<TEdit&>(control).Text());
            else
                registry.WriteText(kCheckedValue,
                                   kf::BoolToStoredText(static_cast<TCheckBox&>(control).Checked()));
        } catch (const kf::Error& error) {
            if (!firstFailure)
                firstFailure = error;
        }
        registry.CloseKey();
    }
    if (firstFailure)
        throw *firstFailure;
}
