// Window places remembered per display arrangement, on a multi-monitor display whose monitors
// come and go (run-suite.sh --monitors): `/remember`, `/forget`, `/apply` and the watcher, with
// real windows of another process.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kfe2e {
namespace {

// Arrangement A: the display as the suite starts it, a second monitor left of the first.
// Arrangement B: the first monitor alone.
const std::string kArrangementA = "1920x1080+0+0,1280x1024-1280+0";
const std::string kArrangementB = "1920x1080+0+0";
// A again, with the second monitor now right of the first.
const std::string kArrangementAMoved = "1920x1080+0+0,1280x1024+1920+0";

const wchar_t kPlacesKey[] = L"Software\\Quorvell\\Kestrafold Places";

const Rect kStart = Rect::FromSize(40, 40, 300, 200);
const Rect kOwn = Rect::FromSize(321, 123, 456, 345);   // the row's own numbers
const Rect kInA = Rect::FromSize(-1000, 100, 600, 500); // on A's second monitor
const Rect kInB = Rect::FromSize(800, 300, 700, 500);   // elsewhere, in B
// A monitor change is taken in once the layout has been still for a second.
constexpr Milliseconds kSettleTimeout = 10s;

// Whether `line` starts with `head` and ends with `tail`.
bool Framed(const std::wstring& line, const std::wstring& head, const std::wstring& tail) {
    return line.size() >= head.size() + tail.size() && line.starts_with(head) &&
           line.ends_with(tail);
}

class RememberedPlaces : public WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        UseArrangement(kArrangementA);
    }
    void TearDown() override {
        UseArrangement(kArrangementA);
        WatchFixture::TearDown();
    }

    // The display's layout, changed only when it is not that already (the suite starts in A).
    // Every process takes the change in on its own thread: `windows` are waited for until
    // they answer at once again, as a person would not be quicker than that.
    static void UseArrangement(const std::string& layout, std::vector<Window> windows = {}) {
        static std::string current = kArrangementA;
        if (layout == current)
            return;
        Relayout(layout);
        current = layout;
        const int monitors = layout == kArrangementB ? 1 : 2;
        const int left = layout == kArrangementA ? -1280 : 0;
        if (!WaitUntil(
                [&] {
                    return MonitorCount() == monitors &&
                           GetSystemMetrics(SM_XVIRTUALSCREEN) == left;
                },
                5s))
            throw HarnessError("the display did not change to " + layout);
        for (const Window& window : windows)
            AnswersAtOnce(window);
    }

    // Waits until `window` answers a message within 50 ms three times in a row.
    static void AnswersAtOnce(const Window& window) {
        Sleep(300);
        int quick = 0;
        const bool answered = WaitUntil(
            [&] {
                const ULONGLONG start = GetTickCount64();
                const bool answers = window.TrySend(WM_NULL, 0, 0, 5s).has_value();
                quick = answers && GetTickCount64() - start <= 50 ? quick + 1 : 0;
                return quick == 3;
            },
            15s, 100ms);
        if (!answered)
            throw HarnessError("a target window keeps not answering after the display changed");
    }

    static SwitchRun Run(const std::wstring& arguments) {
        const SwitchRun run = RunWithSwitch(arguments);
        EXPECT_FALSE(run.showedAWindow) << Narrow(arguments);
        return run;
    }
};

TEST_F(RememberedPlaces, EachArrangementGetsItsWindowsBackWithTheWatcherRunning) {
    StoreRow(1, Placing(L"places target", kOwn));
    const Window window = target.Open(L"Places target", kStart);
    Watcher watcher;
    watcher.Start();
    ASSERT_TRUE(EndsAt(window, kOwn)) << window.ScreenRect();

    // A: put on the second monitor, and remembered there.
    MoveAsAUser(window, kInA);
    SwitchRun run = Run(L"/remember");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_TRUE(
        Contains(run.lines, L"Row 1, \"Places target\": -1000, 100, 600 x 500: remembered."))
        << Shown(run.lines);

    // B, with nothing remembered: the row's own place.
    UseArrangement(kArrangementB);
    EXPECT_TRUE(EndsAt(window, kOwn, kSettleTimeout)) << window.ScreenRect();
    MoveAsAUser(window, kInB);
    run = Run(L"-REMEMBER");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);

    // A again, B again: each time the place remembered for it.
    UseArrangement(kArrangementA);
    EXPECT_TRUE(EndsAt(window, kInA, kSettleTimeout)) << window.ScreenRect();
    UseArrangement(kArrangementB);
    EXPECT_TRUE(EndsAt(window, kInB, kSettleTimeout)) << window.ScreenRect();

    // Forgotten in B: the row's own place again, the next time the rules run there.
    run = Run(L"/forget");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines, std::vector<std::wstring>{
                             L"Forgot the window places of 1 row for this display arrangement."});
    watcher.WaitForRounds(2); // the watcher has read the store again
    run = Run(L"/apply");
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{L"Row 1, \"Places target\": 321, 123, 456 x 345: placed.",
                                         L"Placed 1 window."}));
    EXPECT_TRUE(EndsAt(window, kOwn)) << window.ScreenRect();

    // A: the watcher puts it back; /apply, after a move, too, and says which numbers it used.
    UseArrangement(kArrangementA);
    EXPECT_TRUE(EndsAt(window, kInA, kSettleTimeout)) << window.ScreenRect();
    MoveAsAUser(window, kStart);
    run = Run(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines, (std::vector<std::wstring>{
                             L"Row 1, \"Places target\": -1000, 100, 600 x 500 (remembered for "
                             L"this arrangement): placed.",
                             L"Placed 1 window."}));
    EXPECT_TRUE(EndsAt(window, kInA)) << window.ScreenRect();

    // A window that appears now goes to the remembered place too.
    const Window later = target.Open(L"Places target, a second one", kStart);
    EXPECT_TRUE(EndsAt(later, kInA)) << later.ScreenRect();
}

TEST_F(RememberedPlaces, ApplyAloneUsesThePlacesOfTheArrangementPresent) {
    StoreRow(1, Placing(L"first places window", kOwn));
    StoreRow(2, Placing(L"second places window", Rect::FromSize(600, 500, 300, 200)));
    StoreRow(3, {L"maximized places window", L"", L"", L"", L""}); // a title text alone
    const Window first = target.Open(L"First places window", kInA);
    const Window maximized = target.Open(L"Maximized places window", kStart);
    target.Show(maximized, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(WaitUntil([&] { return maximized.Maximized(); }, 5s));

    SwitchRun run = Run(L"/remember");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    ASSERT_EQ(run.lines.size(), 4u) << Shown(run.lines);
    EXPECT_EQ(run.lines[0], L"Row 1, \"First places window\": -1000, 100, 600 x 500: remembered.");
    EXPECT_EQ(run.lines[1], L"Row 2, \"second places window\": no window; nothing remembered.");
    // Its restored place: Wine tells another process only where a maximized window is now.
    EXPECT_TRUE(
        Framed(run.lines[2], L"Row 3, \"Maximized places window\": ", L", maximized: remembered."))
        << Shown(run.lines);
    EXPECT_EQ(run.lines[3], L"Remembered 2 window places for this display arrangement "
                            L"(2 monitors); 2 rows with a remembered place.");
    const Window second = target.Open(L"Second places window", kStart);
    MoveAsAUser(first, kStart);
    target.Show(maximized, SW_SHOWNORMAL);
    ASSERT_TRUE(WaitUntil([&] { return !maximized.Maximized(); }, 5s));

    // A: remembered places for rows 1 and 3 (restored place and maximized), row 2's own.
    run = Run(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    ASSERT_EQ(run.lines.size(), 4u) << Shown(run.lines);
    EXPECT_EQ(run.lines[0], L"Row 1, \"First places window\": -1000, 100, 600 x 500 "
                            L"(remembered for this arrangement): placed.");
    EXPECT_EQ(run.lines[1],
              L"Row 2, \"Second places window\": 600, 500, 300 x 200 (the rule's own): placed.");
    EXPECT_TRUE(Framed(run.lines[2], L"Row 3, \"Maximized places window\": ",
                       L", maximized (remembered for this arrangement): placed."))
        << Shown(run.lines);
    EXPECT_EQ(run.lines[3], L"Placed 3 windows.");
    EXPECT_EQ(first.ScreenRect(), kInA);
    EXPECT_TRUE(maximized.Maximized());

    // B: nothing remembered, the rows' own numbers (row 3 has none, so it does not run).
    UseArrangement(kArrangementB, {first, second, maximized});
    run = Run(L"/apply");
    EXPECT_EQ(run.lines, (std::vector<std::wstring>{
                             L"Row 1, \"First places window\": 321, 123, 456 x 345: placed.",
                             L"Row 2, \"Second places window\": 600, 500, 300 x 200: "
                             L"already in place.",
                             L"Placed 2 windows."}));
    EXPECT_EQ(first.ScreenRect(), kOwn);

    // The second monitor back, now on the right: the same monitor, and the place moves with it.
    UseArrangement(kArrangementAMoved, {first, second, maximized});
    run = Run(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(first.ScreenRect(), Rect::FromSize(-1000 + 1280 + 1920, 100, 600, 500))
        << Shown(run.lines);
    EXPECT_EQ(second.ScreenRect(), Rect::FromSize(600, 500, 300, 200));
}

TEST_F(RememberedPlaces, TheMenuRemembersAndForgetsAndADamagedRecordIsOnlyReported) {
    StoreRow(1, Placing(L"menu places target", kOwn));
    const Window window = target.Open(L"Menu places target", kStart);
    // Left by someone else in a slot of its own: of the wrong type, and garbled.
    registry::WriteDword(kPlacesKey, L"Arrangement 7", 7);
    registry::WriteText(kPlacesKey, L"Arrangement 8", L"Kestrafold window places 1\nseen\tx");
    Watcher watcher;
    watcher.Start();
    ASSERT_TRUE(EndsAt(window, kOwn)) << window.ScreenRect();
    MoveAsAUser(window, kInA);

    watcher.OpenMenu();
    watcher.Choose(L'R'); // Remember window places for this display arrangement
    ASSERT_TRUE(
        WaitUntil([] { return registry::Read(kPlacesKey, L"Arrangement 1").has_value(); }, 5s));
    MoveAsAUser(window, kStart);
    SwitchRun run = Run(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{
                  L"Remembered window places \"Arrangement 7\" ignored: Invalid data type for "
                  L"'Arrangement 7'.",
                  L"Remembered window places \"Arrangement 8\" ignored: the remembered places are "
                  L"damaged (a number has a character that is no digit).",
                  L"Row 1, \"Menu places target\": -1000, 100, 600 x 500 (remembered for this "
                  L"arrangement): placed.",
                  L"Placed 1 window."}));
    EXPECT_EQ(window.ScreenRect(), kInA);

    WaitUntil([&] { return !OpenMenuOf(watcher.Pid()); }, 5s);
    watcher.OpenMenu();
    watcher.Choose(L'F'); // Forget window places for this display arrangement
    ASSERT_TRUE(WaitUntil([] { return !registry::Read(kPlacesKey, L"Arrangement 1"); }, 5s));
    EXPECT_TRUE(registry::Read(kPlacesKey, L"Arrangement 7")) << "another slot was touched";
    // Nothing of the rows changed: their keys hold what was written.
    EXPECT_EQ(registry::Read(SettingsKey(RowControl("txtTop", 1)), L"Text")->AsText(), L"321");
}

} // namespace
} // namespace kfe2e
