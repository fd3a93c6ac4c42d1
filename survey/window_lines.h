#pragma once
// The lines of `/list`: one per visible main window, saying what a rule needs to name it and to
// put it back where it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kf {

struct ListedWindow {
    std::u16string program; // its executable's file name; empty where it cannot be read
    std::u16string title;
    // Its place and outer size as a rule's four numbers take them: where it is, or for a
    // maximized or minimized window where it returns to.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximized = false; // maximized, or minimized from maximized
    bool minimized = false;
    std::optional<std::size_t> monitor =
        {}; // in the rule window's monitor list's numbering (from 0)
};

// `notepad.exe "Untitled - Notepad": 10, 20, 640 x 480, maximized, monitor 0`, the title quoted
// as every report quotes it (Quoted, core/text.h); an unreadable
// program is `(program unknown)`, a place on no monitor `no monitor`.
std::u16string WindowListLine(const ListedWindow& window);

} // namespace kf
