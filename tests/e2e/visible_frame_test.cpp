// The setting "numbers are the visible frame": where it is stored, what a new store and a store
// with rows from before it get, the items that turn it over in the rule window's system menu and
// in the watcher's menu, and runs with it on. Wine gives no frame bounds, so with the setting on
// every run must place exactly as with it off.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kfe2e {
namespace {

const std::wstring kRoot = Kestrafold::kSettingsRoot;
const std::wstring kSettingKey = kRoot + L"\\Kestrafold Settings";
constexpr wchar_t kSettingValue[] = L"Numbers are the visible frame";

std::optional<std::wstring> StoredSetting() {
    const std::optional<registry::Value> value = registry::Read(kSettingKey, kSettingValue);
    if (!value)
        return std::nullopt;
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
    return value->AsText();
}

bool SettingBecomes(const std::wstring& text) {
    return WaitUntil([&] { return StoredSetting() == text; }, 5s);
}

class VisibleFrameSetting : public testing::Test {
protected:
    void SetUp() override { registry::DeleteTree(kRoot); }
    void TearDown() override { registry::DeleteTree(kRoot); }

    // Opens the rule window's system menu with Alt+Space and chooses the item by its letter.
    static void ChooseFromSystemMenu(const Kestrafold& kf) {
        kf.SendKey(VK_SPACE, kAlt);
        Window menu;
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(menu = OpenMenuOf(kf.Pid())); }, 5s))
            << "Alt+Space opened no system menu";
        kf.MainWindow().Post(WM_KEYDOWN, 'V', 0);
        kf.MainWindow().Post(WM_KEYUP, 'V', 0xC0000001);
        EXPECT_TRUE(WaitUntil([&] { return !OpenMenuOf(kf.Pid()); }, 5s)) << "the menu stayed open";
    }
};

TEST_F(VisibleFrameSetting, ANewStoreStartsWithTheVisibleFrameInAKeyOfItsOwn) {
    Kestrafold kf;
    kf.Start();
    EXPECT_EQ(StoredSetting(), L"-1");
    ASSERT_TRUE(kf.Close());
    EXPECT_EQ(StoredSetting(), L"-1") << "the rows saved at the close keep it";
    // Beside the rows, never in a control's key: a key name with a blank, which no control has.
    EXPECT_FALSE(registry::Read(SettingsKey("txtProgram1"), kSettingValue).has_value());
}

TEST_F(VisibleFrameSetting, AStoreWithRowsFromBeforeKeepsTheWindowRectangle) {
    StoreRow(1, Placing(L"Old rule", Rect::FromSize(0, 0, 960, 1040)));
    Kestrafold kf;
    StartOptions options;
    options.clearSettings = false;
    kf.Start(options);
    EXPECT_EQ(StoredSetting(), L"0");
    ASSERT_TRUE(kf.Close());
    EXPECT_EQ(registry::Read(SettingsKey("txtProgram1"), L"Text")->AsText(), L"Old rule");
    EXPECT_EQ(StoredSetting(), L"0");
}

TEST_F(VisibleFrameSetting, TheSystemMenuItemTurnsItOffAndOnAtOnce) {
    Kestrafold kf;
    kf.Start();
    ASSERT_EQ(StoredSetting(), L"-1");
    ChooseFromSystemMenu(kf);
    EXPECT_TRUE(SettingBecomes(L"0"));
    ChooseFromSystemMenu(kf);
    EXPECT_TRUE(SettingBecomes(L"-1"));
    ChooseFromSystemMenu(kf);
    EXPECT_TRUE(SettingBecomes(L"0"));
    ASSERT_TRUE(kf.Close());
    EXPECT_EQ(StoredSetting(), L"0") << "kept as chosen";
}

TEST_F(VisibleFrameSetting, TheWatchersMenuItemTurnsItOverAndTheWatcherReadsNoRowsForIt) {
    registry::WriteText(kSettingKey, kSettingValue, L"-1");
    Watcher watcher;
    watcher.Start();
    watcher.OpenMenu();
    watcher.Choose(L'V');
    EXPECT_TRUE(SettingBecomes(L"0"));
    WaitUntil([&] { return !OpenMenuOf(watcher.Pid()); }, 5s);
    watcher.OpenMenu();
    watcher.Choose(L'V');
    EXPECT_TRUE(SettingBecomes(L"-1"));
}

// With the setting on and no frame bounds (Wine), the numbers stay the window rectangle: the
// button, /apply, /apply /whatif, capture and the watcher place exactly where the numbers say.
class VisibleFrameRuns : public RowsFixture {
protected:
    void TearDown() override { registry::DeleteTree(kRoot); }
    TargetProcess target;
};

TEST_F(VisibleFrameRuns, WithoutFrameBoundsEveryRunPlacesAtTheNumbers) {
    ASSERT_EQ(StoredSetting(), L"-1");
    const Rect wanted = Rect::FromSize(123, 87, 456, 321);
    const Window window = target.Open(L"Visible frame target", Rect::FromSize(40, 40, 300, 200));
    kf.RefreshWindowList();

    // Capture writes the rectangle.
    SelectListed(L"Visible frame target");
    Control("btnCopy1").Click();
    EXPECT_EQ(ReadRow(1), Placing(L"Visible frame target", Rect::FromSize(40, 40, 300, 200)));
    ASSERT_TRUE(kf.Close());

    StoreRow(1, Placing(L"Visible frame target", wanted));
    SwitchRun run = RunWithSwitch(L"/apply /whatif");
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{
                  L"Row 1, \"Visible frame target\": would be placed at 123, 87, 456 x 321.",
                  L"Would place 1 window."}));
    run = RunWithSwitch(L"/apply");
    EXPECT_EQ(run.exitCode, 0u) << Shown(run.lines);
    EXPECT_EQ(window.ScreenRect(), wanted);
    run = RunWithSwitch(L"/apply /whatif");
    EXPECT_EQ(run.lines,
              (std::vector<std::wstring>{L"Row 1, \"Visible frame target\": already in place.",
                                         L"Would place 0 of 1 window; already in place: "
                                         L"\"Visible frame target\"."}))
        << Shown(run.lines);

    const Rect watched = Rect::FromSize(200, 150, 500, 300);
    StoreRow(1, Placing(L"Visible frame target", watched));
    Watcher watcher;
    watcher.Start();
    EXPECT_TRUE(WaitUntil([&] { return window.ScreenRect() == watched; }, 5s))
        << window.ScreenRect();
}

} // namespace
} // namespace kfe2e
