#include "watcher_decisions/ignore_rules.h"

#include <algorithm>
#include <array>
#include <string>

#include "rules/text_match.h"

namespace kf {

namespace {

// A-Z folded already.
constexpr std::array<std::u16string_view, 11> kIgnoredClasses = {
    u"shell_traywnd",                       // the taskbar
    u"shell_secondarytraywnd",              // the taskbar on other monitors
    u"progman",                             // the desktop
    u"workerw",                             // the desktop's wallpaper layer
    u"notifyiconoverflowwindow",            // hidden tray icons (Windows 10)
    u"toplevelwindowforoverflowxamlisland", // hidden tray icons (Windows 11)
    u"__winex11_standalone_tray",           // Wine's "Wine System Tray"
    u"ime",                                 // every GUI thread's hidden "Default IME"
    u"msctfime ui",                         // the text services' hidden window beside it
    u"kestrafoldwatcher",                   // ours, wherever it shows up
    u"ghost", // the stand-in Windows shows for a hung program's window (see IsGhostWindow)
};

} // namespace

bool IsGhostWindow(std::u16string_view className) {
    return FoldAsciiCase(className) == u"ghost";
}

bool IsIgnoredWindow(std::u16string_view className, bool inKestrafoldProcess) {
    if (inKestrafoldProcess) {
        return true;
    }
    const std::u16string folded = FoldAsciiCase(className);
    return std::find(kIgnoredClasses.begin(), kIgnoredClasses.end(), folded) !=
           kIgnoredClasses.end();
}

} // namespace kf
