// Keeping every edit box and check box in the current user's registry between runs.

#include "app/Unit1.h"

#include "core/error.h"
#include "platform/system/locale.h"
#include "platform/system/registry.h"
#include "platform/ui/application.h"
#include "settings/stored_value.h"

#include <optional>

namespace {

constexpr char16_t kTextValue[] = u"Text";
constexpr char16_t kCheckedValue[] = u"Checked";

// Visits the stored controls in creation order, each with its own key current. A control that
// fails is left as it is and the walk goes on, so one bad value never costs the others; the
// first failure is handed back.
template <typename Visit>
std::optional<kf::Error> VisitStoredControls(const kf::TForm& form, kf::TRegistry& registry,
                                             Visit visit) {
    std::optional<kf::Error> firstFailure;
    const int count = form.ComponentCount();
    for (int index = 0; index < count; ++index) {
        kf::TControl& control = form.Components(index);
        const kf::StoredKind kind = kf::StoredKindOfClass(control.ClassName());
        if (kind == kf::StoredKind::None)
            continue;
        registry.OpenKey(kf::SettingsKeyFor(control.Name()));
        try {
            visit(control, kind);
        } catch (const kf::Error& error) {
            if (!firstFailure)
                firstFailure = error;
        }
        registry.CloseKey();
    }
    return firstFailure;
}

} // namespace

void TForm1::LoadSettings() {
    kf::TRegistry registry(KEY_QUERY_VALUE);
    const char16_t decimalSeparator = kf::UserDecimalSeparator();
    const auto failure =
        VisitStoredControls(*this, registry, [&](kf::TControl& control, kf::StoredKind kind) {
            if (kind == kf::StoredKind::Text) {
                static_cast<TEdit&>(control).SetText(registry.ReadText(kTextValue));
                return;
            }
            const std::u16string stored = registry.ReadText(kCheckedValue);
            if (!stored.empty())
                static_cast<TCheckBox&>(control).SetChecked(
                    kf::TextToBool(stored, decimalSeparator, kf::EqualsIgnoringCaseInLocale));
        });
    // Reported here rather than raised, so the window lists are still filled after a bad value.
    if (failure)
        Application().ShowException(*failure);
}

void TForm1::SaveSettings() {
    kf::TRegistry registry(KEY_SET_VALUE);
    const auto failure =
        VisitStoredControls(*this, registry, [&](kf::TControl& control, kf::StoredKind kind) {
            if (kind == kf::StoredKind::Text)
                registry.WriteText(kTextValue, static_cast<TEdit&>(control).Text());
            else
                registry.WriteText(kCheckedValue, kf::BoolToStoredText(
                                                      static_cast<TCheckBox&>(control).Checked()));
        });
    if (failure)
        throw *failure;
}
