#pragma once
// The record of the last run that placed windows: for each window it changed, where it stood
// before (as the system's window placement keeps it) and how to know it again. Kept as text in
// the user's store between runs, so reading it back treats it as outside input.

#include "rules/outcome.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// A window's placement, field by field as the system reports it (WINDOWPLACEMENT): the show
// state, the restored rectangle (the system's coordinates for it), and where it goes when
// minimized or maximized; besides, whether it was visible.
struct SavedPlacement {
    std::uint32_t flags = 0;
    std::uint32_t showCommand = 0; // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, ...
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
    WindowRect normal;
    bool visible = true;

    friend bool operator==(const SavedPlacement&, const SavedPlacement&) = default;
};

// Who a window is: enough to tell it from a later window that got the same handle.
struct WindowIdentity {
    WindowHandle window = 0;
    std::uint32_t processId = 0;
    std::uint64_t processStart = 0; // the process's creation time; 0 when it could not be read
    std::u16string className;

    friend bool operator==(const WindowIdentity&, const WindowIdentity&) = default;
};

struct UndoEntry {
    WindowIdentity identity;
    std::u16string title; // as it was, for the report
    SavedPlacement placement;

    friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

struct UndoRecord {
    std::vector<UndoEntry> entries;

    friend bool operator==(const UndoRecord&, const UndoRecord&) = default;
};

// More windows than any run acts on: a record claiming more does not fit.
constexpr std::size_t kMaxUndoEntries = 100000;

// A first line naming the format, then one line per window, fields separated by tabs; texts
// have backslash, tab, CR and LF escaped.
std::u16string EncodeUndoRecord(const UndoRecord& record);

// The record back from its text. Throws kf::Error saying what is wrong with a text that is not
// such a record (another format, a damaged line, a number out of range, too many windows).
UndoRecord DecodeUndoRecord(std::u16string_view text);

// Whether the window found now under a recorded handle is still the recorded window: the same
// process (by id and, where both are known, by start time) and the same class. The title is not
// asked: a window's title changes with what it shows.
bool IsSameWindow(const WindowIdentity& recorded, const WindowIdentity& now);

} // namespace kf
