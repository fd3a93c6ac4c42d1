#pragma once
// The layouts in the watcher's menu: "Save this layout..." (the name asked in a small window of
// its own, and asked before a layout of that name is replaced), the layouts listed to restore
// one, and to delete one. A self-contained block of the menu: its items take the commands from
// kLayoutsFirstCommand up, which the watcher's own never reach.

#include "layouts/layouts.h"
#include "watcher_decisions/between_windows.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kf {

constexpr UINT kLayoutsFirstCommand = 1000;

class LayoutsMenu {
public:
    // `say(title, text)` tells the person how a command went (the icon's balloon).
    using Say = std::function<void(const std::u16string& title, const std::u16string& text)>;

    // Appends the items, with the layouts stored now.
    void Append(HMENU menu);
    // Hands a restore of the layout called `name` on to where it is carried out (RestoreChosen):
    // the watcher's worker thread, so that the icon and its menu keep answering while the
    // restore waits for a program that does not.
    using Restore = std::function<void(const std::u16string& name)>;

    // Carries out `command` when it is one of the items'; false when it is not.
    bool Run(UINT command, HWND owner, const Restore& restore, const Say& say);

    // The restore of the layout called `name` chosen from the menu, on whichever thread: one
    // entry in the undo record; a failure is the result's last line. `between` as in
    // RestoreLayoutNow.
    static LayoutCommandResult RestoreChosen(const std::u16string& name,
                                             const std::function<BetweenWindows()>& between);
    // Tells the person how that restore went: a box for a layout that could not be used, else
    // the balloon.
    static void TellRestored(HWND owner, const std::u16string& name,
                             const LayoutCommandResult& result, const Say& say);

private:
    std::vector<std::u16string> names_; // as listed when the menu was opened
    // A name window or question is open: the icon's menu may open again meanwhile (its messages
    // still come), and then offers none of these items.
    bool busy_ = false;
};

// The window that asks for a layout's name: the name typed, or none when it was cancelled.
// Asks again, saying why, for a name that cannot be a layout's; asks before replacing one of
// `existing`.
std::optional<std::u16string> AskLayoutName(HWND owner,
                                            const std::vector<std::u16string>& existing);

} // namespace kf
