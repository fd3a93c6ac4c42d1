#pragma once
// Where other programs' windows stand, for remembering their places.

#include "arrangements/places.h"

namespace kf {

// Finds windows by title as the run does, and reads a visible window's restored place (the
// place it returns to from maximized or minimized) and whether it is maximized.
class Win32PlaceFinder final : public PlaceFinder {
public:
    WindowHandle FindByTitle(std::u16string_view title) override;
    std::optional<WindowPlace> PlaceOf(WindowHandle window) override;
};

} // namespace kf
