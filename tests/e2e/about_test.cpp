// The version (`/version`) and "About Kestrafold" in the rule window's system menu and the
// watcher's menu: the version, where the settings are, and the help pages opened by the shell.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kfe2e {
namespace {

// The version record's file version of a program, as "major.minor.patch".
std::wstring FileVersionOf(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<BYTE> data(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!size || !GetFileVersionInfoW(path.c_str(), 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return {};
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(fixed->dwFileVersionLS));
}

TEST(Version, PrintsTheVersionOfItsVersionRecord) {
    const std::wstring version = FileVersionOf(Settings().kestrafoldPath);
    ASSERT_FALSE(version.empty());
    for (const wchar_t* form : {L"/version", L"-VERSION"}) {
        const SwitchRun run = RunWithSwitch(form);
        EXPECT_EQ(run.exitCode, 0u) << Narrow(form);
        EXPECT_EQ(run.lines, std::vector<std::wstring>{L"Kestrafold " + version})
            << Shown(run.lines);
        EXPECT_FALSE(run.showedAWindow);
    }
    // Typed at a prompt: through the console companion, the same line.
    const SwitchRun typed = RunWithSwitch(L"/version", 20s, ConsoleCompanionPath());
    EXPECT_EQ(typed.lines, std::vector<std::wstring>{L"Kestrafold " + version})
        << Shown(typed.lines);
    // The usage names the switch.
    const SwitchRun help = RunWithSwitch(L"/?");
    EXPECT_TRUE(std::any_of(help.lines.begin(), help.lines.end(), [](const std::wstring& line) {
        return line.find(L"/version") != std::wstring::npos;
    })) << Shown(help.lines);
}

// ---- About -------------------------------------------------------------------------------

const std::wstring kPageViewerClass = L"KfPageViewer";

// A copy of Kestrafold.exe in a folder of its own, with or without help\index.html beside it,
// started as the rule window; the test's Kestrafold.exe is put back afterwards.
class AboutFixture : public testing::Test {
protected:
    void SetUp() override {
        original_ = Settings().kestrafoldPath;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // A folder of each test's own: the pages one test adds are not beside another's copy.
        const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::wstring(temp) + L"kf-about-" + Widen(test);
        CreateDirectoryW(folder_.c_str(), nullptr);
        copy_ = folder_ + L"\\Kestrafold.exe";
        ASSERT_TRUE(CopyFileW(original_.c_str(), copy_.c_str(), FALSE));
        Settings().kestrafoldPath = copy_;
        RegisterPageViewer();
    }
    void TearDown() override {
        Settings().kestrafoldPath = original_;
        for (const Window& window : TopLevelWindows())
            if (window.ClassName() == kPageViewerClass)
                window.Post(WM_CLOSE);
    }

    std::wstring AddPages() {
        CreateDirectoryW((folder_ + L"\\help").c_str(), nullptr);
        const std::wstring page = folder_ + L"\\help\\index.html";
        const char html[] = "<html><title>Kestrafold</title><body>Kestrafold</body></html>\n";
        HANDLE file =
            CreateFileW(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, html, sizeof html - 1, &written, nullptr);
        CloseHandle(file);
        return page;
    }

    // The shell's handler of .html pages made a program of the test's (kf_stand_in.exe): a
    // window of class KfPageViewer titled with the page it was asked to open. (The prefix has no
    // browser, and a browser's window would say nothing of which file it shows.)
    static void RegisterPageViewer() {
        std::wstring standIn = Settings().targetPath;
        standIn.erase(standIn.find_last_of(L"\\/") + 1);
        standIn += L"kf_stand_in.exe";
        const std::wstring command = L"\"" + standIn + L"\" " + kPageViewerClass + L" \"%1\"";
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            const wchar_t* progId = L"KfTestPage";
            RegSetKeyValueW(root, L"Software\\Classes\\.html", nullptr, REG_SZ, progId,
                            static_cast<DWORD>((wcslen(progId) + 1) * sizeof(wchar_t)));
            RegSetKeyValueW(root, L"Software\\Classes\\KfTestPage\\shell\\open\\command", nullptr,
                            REG_SZ, command.c_str(),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
        }
    }

    static Window PageViewer() {
        for (const Window& window : TopLevelWindows())
            if (window.ClassName() == kPageViewerClass)
                return window;
        return Window();
    }

    // Opens the rule window's system menu as a right click on its title bar does, and chooses
    // About by its letter.
    static void ChooseAbout(const Kestrafold& app, const std::wstring& screenshot) {
        const Window form = app.MainWindow();
        const Rect frame = form.ScreenRect();
        form.Post(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form.Handle()),
                  MAKELPARAM(frame.left + 200, frame.top + 5));
        ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(OpenMenuOf(app.Pid())); }, 5s))
            << "the system menu did not open";
        SaveNamedScreenshot(screenshot);
        form.Post(WM_KEYDOWN, 'B', 0);
        form.Post(WM_KEYUP, 'B', 0xC0000001);
    }

    // For looking at by eye: the menu or box a moment after it opened, once it is drawn.
    static void SaveNamedScreenshot(const std::wstring& name) {
        if (const char* folder = std::getenv("KF_E2E_SCREENSHOTS"); folder && *folder) {
            Sleep(700);
            CreateDirectoryW(Widen(folder).c_str(), nullptr);
            SaveScreenshot(Widen(folder) + L"\\" + name + L".bmp");
        }
    }

    std::wstring original_;
    std::wstring folder_;
    std::wstring copy_;
};

class About : public AboutFixture {};

TEST_F(About, SaysTheVersionAndTheSettingsAndOpensThePagesBesideTheProgram) {
    const std::wstring page = AddPages();
    Kestrafold app(StartOptions{});
    ChooseAbout(app, L"about-system-menu");
    std::optional<MessageBoxInfo> box = app.WaitForMessageBox();
    ASSERT_TRUE(box) << "no About box";
    SaveNamedScreenshot(L"about-box");
    EXPECT_EQ(box->caption, L"About Kestrafold");
    EXPECT_EQ(box->text.rfind(L"Kestrafold " + FileVersionOf(original_), 0), 0u)
        << Narrow(box->text);
    EXPECT_NE(box->text.find(L"HKEY_CURRENT_USER\\Software\\Quorvell"), std::wstring::npos)
        << Narrow(box->text);
    EXPECT_NE(box->text.find(page), std::wstring::npos) << Narrow(box->text);
    EXPECT_EQ(box->buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));

    // No: nothing opens.
    DismissMessageBox(*box, L"&No");
    EXPECT_FALSE(WaitUntil([] { return static_cast<bool>(PageViewer()); }, 1s));

    // Yes: the shell opens the page with the handler of .html pages.
    ChooseAbout(app, L"about-system-menu-again");
    box = app.WaitForMessageBox();
    ASSERT_TRUE(box);
    DismissMessageBox(*box, L"&Yes");
    Window viewer;
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(viewer = PageViewer()); }, 10s))
        << "the page was not opened";
    EXPECT_EQ(_wcsicmp(viewer.Text().c_str(), page.c_str()), 0) << Narrow(viewer.Text());
    EXPECT_TRUE(app.Running());
    EXPECT_FALSE(app.FindMessageBox()) << "an error box after opening the page";
}

TEST_F(About, WithoutThePagesSaysWhereTheyComeFrom) {
    Kestrafold app(StartOptions{});
    ChooseAbout(app, L"about-system-menu-no-pages");
    std::optional<MessageBoxInfo> box = app.WaitForMessageBox();
    ASSERT_TRUE(box) << "no About box";
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_NE(box->text.find(L"not found"), std::wstring::npos) << Narrow(box->text);
    DismissMessageBox(*box);
    EXPECT_FALSE(WaitUntil([] { return static_cast<bool>(PageViewer()); }, 1s));
}

TEST_F(About, IsInTheWatchersMenuToo) {
    const std::wstring page = AddPages();
    registry::DeleteTree(Kestrafold::kSettingsRoot);
    Watcher watcher;
    watcher.Start();
    watcher.OpenMenu();
    SaveNamedScreenshot(L"about-watcher-menu");
    watcher.Choose(L'B');
    std::optional<MessageBoxInfo> box = WaitForMessageBox(watcher.Pid());
    ASSERT_TRUE(box) << "no About box from the watcher's menu";
    EXPECT_EQ(box->caption, L"About Kestrafold");
    EXPECT_NE(box->text.find(page), std::wstring::npos) << Narrow(box->text);
    DismissMessageBox(*box, L"&Yes");
    Window viewer;
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(viewer = PageViewer()); }, 10s));
    EXPECT_EQ(_wcsicmp(viewer.Text().c_str(), page.c_str()), 0) << Narrow(viewer.Text());
    EXPECT_TRUE(watcher.Running());
}

} // namespace
} // namespace kfe2e
