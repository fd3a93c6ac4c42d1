#pragma once
// The saved layouts in the registry and the windows a layout is made of.

#include "layouts/layouts.h"

#include <string_view>
#include <vector>

namespace kf {

// Whether the registry takes the two names for one value name: equal when the case of every
// letter is folded (ordinal, by the system's own table), not only that of A to Z.
bool SameStoredLayoutName(std::u16string_view left, std::u16string_view right);

// HKEY_CURRENT_USER\Software\Quorvell\Kestrafold Layouts, one REG_SZ value per layout named as
// the layout, read by the same reader as the rule rows.
class RegistryLayoutStore final : public LayoutStore {
public:
    std::vector<std::u16string> Names() override;
    std::u16string Read(std::u16string_view name) override;
    void Write(std::u16string_view name, std::u16string_view text) override;
    void Remove(std::u16string_view name) override;
    bool SameName(std::u16string_view stored, std::u16string_view name) override {
        return SameStoredLayoutName(stored, name);
    }
};

// Every visible main window (as /list and the watcher's runs know them) in z-order, the top one
// first: who it is, its program and title, and where it stands (for a maximized or minimized
// one, where it returns to) in the setting's numbers (`visibleFrame`).
std::vector<WindowNow> VisibleMainWindowsNow(bool visibleFrame);

} // namespace kf
