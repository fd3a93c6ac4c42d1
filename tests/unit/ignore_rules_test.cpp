#include <gtest/gtest.h>

#include "watcher_decisions/ignore_rules.h"

namespace kf {
namespace {

TEST(IsIgnoredWindow, ShellWindowsAndKestrafoldsOwn) {
    const struct {
        std::u16string_view className;
        bool inKestrafoldProcess;
        bool ignored;
    } cases[] = {
        {u"Shell_TrayWnd", false, true},
        {u"Shell_SecondaryTrayWnd", false, true},
        {u"Progman", false, true},
        {u"WorkerW", false, true},
        {u"NotifyIconOverflowWindow", false, true},
        {u"TopLevelWindowForOverflowXamlIsland", false, true},
        {u"__winex11_standalone_tray", false, true},
        {u"IME", false, true},           // every GUI thread's hidden "Default IME"
        {u"MSCTFIME UI", false, true},   // and the text services' window beside it
        {u"shell_traywnd", false, true}, // class names are compared ignoring A-Z case
        {kWatcherWindowClass, false, true},
        {u"Ghost", false, true}, // a hung program's stand-in, whatever its title
        {u"GHOST", false, true},
        {u"Ghostwriter", false, false},
        {u"TForm1", true, true},
        {u"TApplication", true, true},
        {u"#32770", true, true}, // a message box of the rule window
        // Another program's windows, whatever their class is called.
        {u"TForm1", false, false},
        {u"TApplication", false, false},
        {u"Notepad", false, false},
        {u"#32770", false, false},
        {u"Shell_TrayWndX", false, false},
        {u"", false, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(IsIgnoredWindow(item.className, item.inKestrafoldProcess), item.ignored)
            << std::string(item.className.begin(), item.className.end()) << " "
            << item.inKestrafoldProcess;
    }
}

TEST(IsGhostWindow, OnlyTheSystemsStandInClass) {
    EXPECT_TRUE(IsGhostWindow(u"Ghost"));
    EXPECT_TRUE(IsGhostWindow(u"ghost"));
    EXPECT_FALSE(IsGhostWindow(u"Ghost "));
    EXPECT_FALSE(IsGhostWindow(u"Notepad"));
    EXPECT_FALSE(IsGhostWindow(u""));
}

} // namespace
} // namespace kf
