#pragma once
// Where other programs' windows stand, for remembering their places.

#include "arrangements/places.h"
#include "platform/system/window_manager.h"

namespace kf {

// Finds windows by title as the run does, and reads a visible window's restored place (the
// place it returns to from maximized or minimized) and whether it is maximized. With
// `visibleFrame`, a window on screen and restored is taken by its visible frame where its
// borders can be known; the restored place of a maximized or minimized one is taken as the
// system keeps it, since its borders cannot be read there.
class Win32PlaceFinder final : public PlaceFinder {
public:
    explicit Win32PlaceFinder(bool visibleFrame = false) : visibleFrame_(visibleFrame) {}
    WindowHandle FindByTitle(std::u16string_view title) override;
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        return lookup_.FindByTitleOfProgram(title, target);
    }
    std::u16string ProgramOf(WindowHandle window) override { return lookup_.ProgramOf(window); }
    ProgramNamesEqual ProgramNames() override { return lookup_.ProgramNames(); }
    std::optional<WindowPlace> PlaceOf(WindowHandle window) override;

private:
    bool visibleFrame_;
    Win32WindowOps lookup_; // used for looking windows up only
};

} // namespace kf
