// The rule window's system menu starts the watcher ("Keep windows in place now") with the rows
// as the window shows them: one watcher, one icon, and the item greyed while a watcher runs.

#include "watch_support.h"

#include <gtest/gtest.h>

namespace kfe2e {
namespace {

constexpr Milliseconds kSettlingPeriod = 4s; // the watcher's hold on a new placement, and a margin

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kRuleRect = Rect::FromSize(321, 123, 456, 345);

// The watcher's hidden windows, whichever process they belong to (the rule window starts it,
// so it is no child of the test).
std::vector<Window> WatcherWindows() {
    std::vector<Window> found;
    for (const Window& window : TopLevelWindows())
        if (window.ClassName() == kWatcherClass)
            found.push_back(window);
    return found;
}

// The watcher that the rule window started, ended at the end of the test however it goes.
class StartedWatcher {
public:
    StartedWatcher() = default;
    StartedWatcher(const StartedWatcher&) = delete;
    StartedWatcher& operator=(const StartedWatcher&) = delete;
    ~StartedWatcher() { Stop(); }

    // Waits until one watcher runs and has made its first run (its worker has woken up).
    bool WaitUntilWatching() {
        const bool watching = WaitUntil(
            [&] {
                const std::vector<Window> windows = WatcherWindows();
                if (windows.size() != 1)
                    return false;
                window_ = windows.front();
                const auto wakeups =
                    window_.TrySend(RegisterWindowMessageW(L"Kestrafold.WatcherWakeups"), 0, 0, 2s);
                return wakeups && *wakeups > 0;
            },
            20s);
        if (watching && !process_)
            process_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, window_.ProcessId());
        return watching;
    }
    // Asks it to end as the uninstaller does, and waits until it has.
    bool Stop() {
        if (window_)
            window_.Post(WM_CLOSE);
        if (process_) {
            if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process_, 1);
            CloseHandle(process_);
            process_ = nullptr;
        }
        window_ = Window();
        return WaitUntil([] { return WatcherWindows().empty(); }, 5s);
    }

private:
    Window window_;
    HANDLE process_ = nullptr;
};

class WatchFromTheRuleWindow : public WatchFixture {
protected:
    // Opens the system menu as Alt+Space does and chooses the item by its underlined letter.
    // The menu closes once it is chosen (an Escape closes it where a greyed item keeps it open).
    void ChooseKeepInPlace(const Kestrafold& app) {
        const Window form = app.MainWindow();
        form.Post(WM_SYSCOMMAND, SC_KEYMENU, L' ');
        Window menu;
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(menu = OpenMenuOf(app.Pid())); }, 5s))
            << "the system menu did not open";
        form.Post(WM_KEYDOWN, 'K', 0);
        form.Post(WM_KEYUP, 'K', 0xC0000001);
        if (!WaitUntil([&] { return !OpenMenuOf(app.Pid()); }, 2s)) {
            form.Post(WM_KEYDOWN, VK_ESCAPE, 0);
            form.Post(WM_KEYUP, VK_ESCAPE, 0xC0000001);
            ASSERT_TRUE(WaitUntil([&] { return !OpenMenuOf(app.Pid()); }, 5s));
        }
    }
};

TEST_F(WatchFromTheRuleWindow, TheSystemMenuStartsOneWatcherAndIsGreyedWhileItRuns) {
    const Window window = target.Open(L"Kept in place", kStart);
    Kestrafold app;
    app.Start();
    ASSERT_TRUE(WatcherWindows().empty());
    ASSERT_TRUE(TrayIconWindows().empty());
    // A rule typed into the window and not saved yet: the item saves it for the watcher.
    const RowTexts rule = Placing(L"kept", kRuleRect);
    app.Control("txtProgram1").SetText(rule.title);
    app.Control("txtTop1").SetText(rule.first);
    app.Control("txtLeft1").SetText(rule.second);
    app.Control("txtBottom1").SetText(rule.third);
    app.Control("txtRight1").SetText(rule.fourth);
    app.Control("chkMax1").SetChecked(false);

    // Chosen: the watcher starts, shows its icon and places the window by the rule.
    StartedWatcher watcher;
    ChooseKeepInPlace(app);
    ASSERT_TRUE(watcher.WaitUntilWatching()) << "no watcher started from the system menu";
    EXPECT_TRUE(EndsAt(window, kRuleRect)) << window.ScreenRect();
    EXPECT_TRUE(WaitUntil([] { return TrayIconWindows().size() == 1; }, 5s));

    // Moved away once the watcher no longer holds it, the window stays there: the item, greyed
    // while the watcher runs, starts no second copy (which would have the running one apply the
    // rules now and put the window back).
    WaitUntil([] { return false; }, kSettlingPeriod);
    const Rect moved = Rect::FromSize(500, 400, 350, 250);
    MoveAsAUser(window, moved);
    ChooseKeepInPlace(app);
    EXPECT_TRUE(StaysAt(window, moved, 3s)) << window.ScreenRect();
    EXPECT_EQ(WatcherWindows().size(), 1u);
    EXPECT_EQ(TrayIconWindows().size(), 1u);
    // (What a second start would have done.)
    {
        Process second;
        second.Start(Settings().kestrafoldPath, L"/watch");
        ASSERT_TRUE(second.WaitForExit(10s));
        EXPECT_TRUE(EndsAt(window, kRuleRect)) << window.ScreenRect();
    }

    // Once the watcher has been stopped, the item starts one again.
    ASSERT_TRUE(watcher.Stop());
    EXPECT_TRUE(WaitUntil([] { return TrayIconWindows().empty(); }, 5s));
    StartedWatcher again;
    ChooseKeepInPlace(app);
    EXPECT_TRUE(again.WaitUntilWatching()) << "the item did not start a watcher a second time";
    EXPECT_TRUE(WaitUntil([] { return TrayIconWindows().size() == 1; }, 5s));
}

} // namespace
} // namespace kfe2e
