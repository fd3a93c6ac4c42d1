// Every window back where it stood, for each display arrangement, with no rule: the watcher on a
// two-monitor display whose second monitor goes and comes back (run-suite.sh --monitors), with
// five windows of one other program.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

// Docked: the display as the suite starts it, a second monitor left of the first. Undocked:
// the first monitor alone.
const std::string kDocked = "1920x1080+0+0,1280x1024-1280+0";
const std::string kUndocked = "1920x1080+0+0";

const wchar_t kSettingsKey[] = L"Software\\Quorvell\\Kestrafold Settings";
const wchar_t kKeepEveryPlace[] = L"Keep every window's place";

// A place is kept once a window has stood there for 2.5 s, seen by looks 2.5 s apart; the
// monitors count as settled a second after they last changed.
constexpr Milliseconds kKept = 6500ms;
constexpr Milliseconds kPutBack = 15s;

class EveryWindowsPlace : public WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        UseLayout(kDocked);
        registry::WriteText(kSettingsKey, kKeepEveryPlace, L"-1");
    }
    void TearDown() override {
        UseLayout(kDocked);
        WatchFixture::TearDown();
    }

    static void UseLayout(const std::string& layout) {
        static std::string current = kDocked;
        if (layout == current)
            return;
        Relayout(layout);
        current = layout;
        const int monitors = layout == kUndocked ? 1 : 2;
        if (!WaitUntil([&] { return MonitorCount() == monitors; }, 5s))
            throw HarnessError("the display did not change to " + layout);
    }
};

TEST_F(EveryWindowsPlace, EachArrangementGetsEveryWindowBack) {
    // Five windows of one program, two titled alike, over both monitors.
    const std::vector<Rect> docked{
        Rect::FromSize(100, 100, 500, 400), Rect::FromSize(700, 150, 500, 400),
        Rect::FromSize(-1200, 50, 500, 400), Rect::FromSize(-600, 300, 400, 300),
        Rect::FromSize(1300, 600, 450, 350)};
    const std::vector<std::wstring> titles{L"Memory one", L"Memory two", L"Memory alike",
                                           L"Memory alike", L"Memory five"};
    std::vector<Window> windows;
    for (std::size_t index = 0; index < titles.size(); ++index)
        windows.push_back(target.Open(titles[index], docked[index]));
    // A sixth window, of a row: moved by hand while docked, it still follows its row.
    const Rect rowPlace = Rect::FromSize(321, 123, 456, 345);
    StoreRow(1, Placing(L"Memory ruled", rowPlace));
    const Window ruled = target.Open(L"Memory ruled", Rect::FromSize(50, 700, 300, 200));
    auto watcher = std::make_unique<Watcher>();
    watcher->Start();
    ASSERT_TRUE(EndsAt(ruled, rowPlace)) << ruled.ScreenRect();
    MoveAsAUser(ruled, Rect::FromSize(1000, 650, 300, 200));
    Sleep(static_cast<DWORD>(kKept.count()));

    // Undocked: the test moves the second monitor's windows onto the first, as Windows does
    // before anyone hears of the change.
    std::vector<Rect> undocked = docked;
    undocked[2] = Rect::FromSize(20, 50, 500, 400);
    undocked[3] = Rect::FromSize(40, 300, 400, 300);
    MoveAsAUser(windows[2], undocked[2]);
    MoveAsAUser(windows[3], undocked[3]);
    UseLayout(kUndocked);
    Sleep(2000); // settled, with nothing remembered for the laptop's screen alone
    for (std::size_t index = 0; index < windows.size(); ++index)
        EXPECT_EQ(windows[index].ScreenRect(), undocked[index]) << index;
    // There, one moved by hand, one closed and opened again (it opens at a place of its own).
    undocked[1] = Rect::FromSize(900, 500, 500, 400);
    MoveAsAUser(windows[1], undocked[1]);
    target.Close(windows[4]);
    windows[4] = target.Open(titles[4], Rect::FromSize(60, 60, 450, 350));
    undocked[4] = Rect::FromSize(60, 60, 450, 350);
    Sleep(static_cast<DWORD>(kKept.count()));

    // Docked again: every window where it stood, the reopened one in its predecessor's place,
    // the one moved by hand back at its docked place.
    UseLayout(kDocked);
    for (std::size_t index = 0; index < windows.size(); ++index)
        EXPECT_TRUE(EndsAt(windows[index], docked[index], kPutBack))
            << index << " " << windows[index].ScreenRect();
    EXPECT_EQ(ruled.ScreenRect(), rowPlace) << "the rules win";
    target.Close(ruled);
    Sleep(static_cast<DWORD>(kKept.count()));

    // Undocked again: the places it had there, the hand-moved one included.
    UseLayout(kUndocked);
    for (std::size_t index = 0; index < windows.size(); ++index)
        EXPECT_TRUE(EndsAt(windows[index], undocked[index], kPutBack))
            << index << " " << windows[index].ScreenRect();

    // A restart: the watcher and the program end; the program's windows open again at places
    // of their own. /restore /whatif says what it would do and moves nothing; /restore puts
    // each where the window of the same program and title stood (the two alike in turn).
    watcher.reset();
    for (const Window& window : windows)
        target.Close(window);
    TargetProcess restarted;
    std::vector<Window> reopened;
    const Rect own = Rect::FromSize(200, 200, 300, 200);
    for (const std::wstring& title : titles)
        reopened.push_back(restarted.Open(title, own));
    SwitchRun run = RunWithSwitch(L"/restore /whatif");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_FALSE(run.showedAWindow);
    EXPECT_EQ(run.lines.size(), titles.size() + 1) << Shown(run.lines);
    for (const Window& window : reopened)
        EXPECT_EQ(window.ScreenRect(), own);
    run = RunWithSwitch(L"/restore");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines.size(), titles.size() + 1) << Shown(run.lines);
    EXPECT_TRUE(
        Contains(run.lines, L"Put back kf_target.exe \"Memory one\": 100, 100, 500 x 400: placed."))
        << Shown(run.lines);
    for (std::size_t index = 0; index < reopened.size(); ++index)
        EXPECT_TRUE(EndsAt(reopened[index], undocked[index]))
            << index << " " << reopened[index].ScreenRect() << Shown(run.lines);
}

// /restore looks once more at what it put back, as /apply does: a program that puts its window
// back at its own place shortly after a move is placed again, and the report says so.
TEST_F(EveryWindowsPlace, RestoreWithoutANamePlacesAgainAWindowItsProgramMovesBack) {
    const Rect stood = Rect::FromSize(150, 120, 500, 400);
    {
        TargetProcess first;
        first.Open(L"Memory moves back", stood);
        Watcher watcher;
        watcher.Start();
        Sleep(static_cast<DWORD>(kKept.count()));
    } // the watcher writes what it kept as it exits

    const Rect own = Rect::FromSize(300, 250, 400, 300);
    const Window reopened = target.Open(L"Memory moves back", own, TargetState::MovesBackOnce);
    const SwitchRun run = RunWithSwitch(L"/restore");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines, (std::vector<std::wstring>{
                             L"Put back kf_target.exe \"Memory moves back\": 150, 120, 500 x 400: "
                             L"placed (moved back by the program once).",
                             L"Placed 1 window."}));
    EXPECT_TRUE(StaysAt(reopened, stood, 1500ms)) << reopened.ScreenRect();
}

} // namespace
} // namespace kfe2e
