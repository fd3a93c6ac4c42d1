// Every setting to a file and back: /export, /import and the rule window's system-menu items.
// Judged by the registry as a whole: every key and value below Software\Quorvell, types and
// bytes included, before and after.

#include "switch_run.h"
#include "watch_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kfe2e {
namespace {

// Runs the program's export and import switches and its system-menu items against a seeded
// settings store, and compares whole snapshots of the registry tree taken before and after.
// Everything opens the root and ReadTree walks down from it, so one comparison of two trees shows
// a key or value that was lost, added or altered anywhere below it. The exported file is handled
// as raw bytes, which lets a test look for exact records or write back a damaged copy. The fixture
// deletes the whole root tree of the current user around each test, so settings kept there do not
// survive a run.
const std::wstring kRoot = Kestrafold::kSettingsRoot;

struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> data;
    // Type and bytes both count: the same text stored as REG_SZ and as REG_EXPAND_SZ is not equal.
    friend bool operator==(const RawValue&, const RawValue&) = default;
};
// Key path below HKCU (with an entry for every key, values or none) -> value name -> value.
using Tree = std::map<std::wstring, std::map<std::wstring, RawValue>>;

void ReadTree(HKEY key, const std::wstring& path, Tree& tree) {
    // Indexing creates the entry at once, so a key without values still shows in the snapshot and
    // its loss is noticed.
    auto& values = tree[path];
    for (DWORD index = 0;; ++index) {
        // Room for the longest value name the registry allows, 16383 characters, and its closing
        // null.
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = 0;
        // With no data buffer this call yields the name, type and data size, so the vector can be
        // sized before the second call fetches the bytes. Any result but success ends the loop,
        // the usual one being that no values are left.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        RawValue value{type, std::vector<BYTE>(size)};
        // The length goes in as buffer size and comes out without the closing null. After "Count"
        // it is 5, too small for the second call, which needs 6, so it is set back to the full
        // size.
        nameLength = 16384;
        RegEnumValueW(key, index, name, &nameLength, nullptr, &type, value.data.data(), &size);
        values[std::wstring(name, nameLength)] = value;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Also overwritten by each call, hence set anew in every round; key names have at most 255
        // characters.
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            // The subkey's path is built from its parent's, so map keys read like kRoot +
            // L"\\Kestrafold Layouts\\Work", the form in which the tests look them up.
            ReadTree(sub, path + L"\\" + name, tree);
            RegCloseKey(sub);
        }
    }
}

// A root that does not exist gives an empty tree, not an error.
Tree Everything() {
    Tree tree;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRoot.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadTree(key, kRoot, tree);
        RegCloseKey(key);
    }
    return tree;
}

// For failure messages only. It prints type and size but not the data: a DWORD of 42 and one of 43
// both read "(4): 4 bytes", so two unequal trees can look the same here.
std::string DescribeTree(const Tree& tree) {
    std::ostringstream out;
    for (const auto& [path, values] : tree) {
        out << Narrow(path) << "\n";
        for (const auto& [name, value] : values)
            out << "  " << Narrow(name) << " (" << value.type << "): " << value.data.size()
                << " bytes\n";
    }
    return out.str();
}

std::wstring TempFile(const std::wstring& name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its result with a backslash, so the name follows directly.
    return std::wstring(folder) + name;
}

// Returns an empty string for a file that cannot be opened as well as for an empty one. Nothing is
// translated, so line ends stay \r\n and the tests must search for them that way.
std::string FileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// CREATE_ALWAYS empties an existing file first, so a shorter text leaves no tail of the longer one
// before it. The file is opened without sharing, so this throws while another process still holds
// it open.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw HarnessError("cannot write " + Narrow(path));
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The test file's name has spaces in it; without quotes the path would reach the program as
// several arguments.
std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

// A store with every kind of setting: rows, the visible-frame setting, remembered places, and a
// key below one of the program's keys with values that are no texts (as a later version's
// layouts might keep); beside them the undo record and another program's key.
void SeedStore() {
    // Row 1 passes true as the last argument and row 2 leaves it out; after the import the first
    // test expects chkMax1 checked and chkMax2 not.
    StoreRow(1, Placing(L"Untitled - Notepad", Rect::FromSize(250, 250, 500, 500)), true);
    // Tabs separate the fields of the exported file, so a text with a tab, backslashes and outer
    // spaces shows whether such characters survive the trip. The empty field must come back empty,
    // too.
    StoreRow(2, {L"  tabs\tand \\ backslashes  ", L"0x10", L"-5", L"", L"300"});
    registry::WriteText(kRoot + L"\\Kestrafold Settings", L"Numbers are the visible frame", L"0");
    registry::WriteText(kRoot + L"\\Kestrafold Places", L"Arrangement 1",
                        L"monitors\t1\nplace\t1\t0\t10\t20\t30\t40");
    // 42 is 0x2a, stored as the bytes 2a 00 00 00. The faulty-file test searches the export for
    // "2a000000", so another number here means changing that case as well.
    registry::WriteDword(kRoot + L"\\Kestrafold Layouts\\Work", L"Count", 42);
    const BYTE bytes[] = {0, 1, 2, 0xFF};
    registry::Write(kRoot + L"\\Kestrafold Layouts\\Work", L"Raw", REG_BINARY, bytes, sizeof bytes);
    // The type must come back as REG_EXPAND_SZ and %TEMP% must stay unexpanded.
    registry::WriteText(kRoot + L"\\Kestrafold Layouts\\Work", L"Folder", L"%TEMP%\\x",
                        REG_EXPAND_SZ);
    registry::WriteText(kRoot + L"\\KestrafoldUndo", L"Last run", L"the undo record");
    registry::WriteText(kRoot + L"\\Other program", L"Setting", L"its own");
}

class PortableSettings : public testing::Test {
protected:
    // Cleared beforehand as well, since keys left by an earlier test would appear in the
    // snapshots.
    void SetUp() override { registry::DeleteTree(kRoot); }
    void TearDown() override {
        registry::DeleteTree(kRoot);
        DeleteFileW(file_.c_str());
    }
    const std::wstring file_ = TempFile(L"kf e2e settings.txt");
};

TEST_F(PortableSettings, ExportThenImportGivesBackExactlyWhatWasThere) {
    SeedStore();
    const Tree seeded = Everything();
    const SwitchRun exported = RunWithSwitch(L"/export " + Quoted(file_));
    EXPECT_EQ(exported.exitCode, 0u) << Shown(exported.lines);
    ASSERT_EQ(exported.lines.size(), 1u) << Shown(exported.lines);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(exported.lines[0].rfind(L"Exported the settings to " + file_, 0), 0u);
    EXPECT_FALSE(exported.showedAWindow);
    EXPECT_EQ(Everything(), seeded) << "an export changes nothing";
    const std::string text = FileBytes(file_);
    EXPECT_NE(text.find("key\tKestrafoldtxtProgram1\r\ntext\tText\tUntitled - Notepad\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("key\tKestrafold Layouts\tWork\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("KestrafoldUndo"), std::string::npos) << text;
    EXPECT_EQ(text.find("Other program"), std::string::npos) << text;

    // Settings changed, removed and added since; the undo record changed too.
    registry::DeleteTree(SettingsKey("txtProgram1"));
    registry::DeleteTree(kRoot + L"\\Kestrafold Layouts");
    registry::WriteText(kRoot + L"\\Kestrafold Places", L"Arrangement 1", L"something else");
    // This key is not in the seeded tree, so the import has to remove it, not merely write what
    // the file holds.
    registry::WriteText(SettingsKey("txtProgram9"), L"Text", L"a key that was not there");
    registry::WriteText(kRoot + L"\\KestrafoldUndo", L"Last run", L"a later run");
    Tree expected = seeded;
    const std::wstring undoKey = kRoot + L"\\KestrafoldUndo";
    expected[undoKey] = Everything()[undoKey]; // the undo record is no setting: left as it is

    const SwitchRun imported = RunWithSwitch(L"-Import " + Quoted(file_));
    EXPECT_EQ(imported.exitCode, 0u) << Shown(imported.lines);
    ASSERT_EQ(imported.lines.size(), 1u) << Shown(imported.lines);
    EXPECT_EQ(imported.lines[0].rfind(L"Imported the settings from " + file_, 0), 0u);
    const Tree after = Everything();
    EXPECT_EQ(after, expected) << "now:\n"
                               << DescribeTree(after) << "wanted:\n"
                               << DescribeTree(expected);

    // And the rule window shows the imported rows.
    Kestrafold kf;
    StartOptions options;
    // Keeps the start from clearing the store, which would wipe the rows just imported.
    options.clearSettings = false;
    kf.Start(options);
    EXPECT_EQ(kf.Control("txtProgram1").Text(), L"Untitled - Notepad");
    EXPECT_EQ(kf.Control("txtProgram2").Text(), L"  tabs\tand \\ backslashes  ");
    EXPECT_TRUE(kf.Control("chkMax1").Checked());
    EXPECT_FALSE(kf.Control("chkMax2").Checked());
}

// Whatever is wrong with a file, nothing is changed and one line says why, and where.
TEST_F(PortableSettings, AFaultyFileChangesNothingAndSaysWhere) {
    SeedStore();
    ASSERT_EQ(RunWithSwitch(L"/export " + Quoted(file_)).exitCode, 0u);
    const std::string good = FileBytes(file_);
    // Replaces the first match only, in a copy of the good export. A pattern that is not found
    // fails the test; otherwise the case would quietly import an undamaged file.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The store the file would be imported into differs from the file.
    registry::WriteText(SettingsKey("txtProgram1"), L"Text", L"Not this");
    const Tree before = Everything();
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring reason;
    };
    // Each case is built from the good text in memory, not from the file, which the loop
    // overwrites. Dropping everything from the last "end\t" leaves whole lines before it, unlike
    // the cut in half. KestrafoldX starts like a real settings key, so a check of the prefix alone
    // would let its ".." parts through. "2a0000zz" keeps the length of the data, so only its
    // digits are wrong.
    const Case cases[] = {
        {"cut in half", good.substr(0, good.size() / 2), L"cut short"},
        {"without its end line", good.substr(0, good.rfind("end\t")), L"end line is missing"},
        {"a line lost", replaced("text\tText\t250\r\n", ""), L"lost lines"},
        {"foreign", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n",
         L"line 1: this is not a Kestrafold settings file"},
        {"a later version", replaced("version\t1", "version\t2"),
         L"line 2: the file is of version 2"},
        {"aimed at another key", replaced("key\tKestrafoldtxtTop1", "key\tOther program"),
         L"not one of Kestrafold's settings keys"},
        {"aimed above the settings",
         replaced("key\tKestrafoldtxtTop1", "key\tKestrafoldX\t..\t..\tMicrosoft"),
         L"not one of Kestrafold's settings keys"},
        {"damaged data", replaced("2a000000", "2a0000zz"), L"not hexadecimal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file_, c.bytes);
        const SwitchRun run = RunWithSwitch(L"/import " + Quoted(file_));
        EXPECT_EQ(run.exitCode, 1u);
        // Fatal, because lines[0] is read next; it ends the whole test, while the other checks let
        // the remaining cases run.
        ASSERT_EQ(run.lines.size(), 1u) << Shown(run.lines);
        EXPECT_EQ(run.lines[0].rfind(L"Not imported: " + file_ + L", line ", 0), 0u)
            << Narrow(run.lines[0]);
        EXPECT_NE(run.lines[0].find(c.reason), std::wstring::npos) << Narrow(run.lines[0]);
        EXPECT_NE(run.lines[0].find(L"Nothing was changed."), std::wstring::npos);
        EXPECT_EQ(Everything(), before);
    }
    // A file that cannot be opened has no line to point to, so its message differs from the form
    // checked in the loop.
    const SwitchRun missing = RunWithSwitch(L"/import " + Quoted(TempFile(L"no such file.txt")));
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_EQ(missing.lines,
              std::vector<std::wstring>{L"Not imported: " + TempFile(L"no such file.txt") +
                                        L" cannot be opened."});
    const SwitchRun noFile = RunWithSwitch(L"/export");
    EXPECT_EQ(noFile.exitCode, 3u) << "a command line that was not understood";
    EXPECT_EQ(Everything(), before);
}

// The common file dialog of the process, once it is open, and its file name box.
Window WaitForFileDialog(DWORD pid, const std::wstring& title) {
    Window dialog;
    WaitUntil(
        [&] {
            // Message boxes share the class #32770 with the file dialog, so the title has to match
            // as well. On a timeout the window stays empty, which the callers assert on.
            for (const Window& window : TopLevelWindowsOf(pid))
                if (window.ClassName() == L"#32770" && window.Visible() && window.Title() == title)
                    dialog = window;
            return static_cast<bool>(dialog);
        },
        10s);
    return dialog;
}

void ChooseFile(const Window& dialog, const std::wstring& path) {
    HWND nameBox = nullptr;
    // The file name box: the edit of the "File name" combo box (cmb13) or the older edt1.
    for (const int id : {0x47C, 0x480}) {
        HWND item = GetDlgItem(dialog.Handle(), id);
        if (!item)
            continue;
        // Only direct children are searched. When none is an Edit, the item itself takes the text.
        HWND edit = FindWindowExW(item, nullptr, L"Edit", nullptr);
        nameBox = edit ? edit : item;
        break;
    }
    // A fatal failure in a helper returns from the helper only; the test goes on and stops at its
    // next own assertion.
    ASSERT_NE(nameBox, nullptr) << "no file name box in the dialog";
    // Sent, so the name is in the box before OK is pressed. The click is posted, so this function
    // does not wait for whatever the dialog does next.
    SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog.Handle(), IDOK)));
}

void ChooseFromSystemMenu(const Kestrafold& kf, UINT letter) {
    kf.SendKey(VK_SPACE, kAlt);
    // The letter must not go out before the menu is open, or the window would get it as an
    // ordinary key.
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(OpenMenuOf(kf.Pid())); }, 5s))
        << "Alt+Space opened no system menu";
    // The letter serves as a virtual-key code, so it has to be a capital: 'E' or 'I'.
    kf.MainWindow().Post(WM_KEYDOWN, letter, 0);
    kf.MainWindow().Post(WM_KEYUP, letter, 0xC0000001);
}

TEST_F(PortableSettings, TheSystemMenuExportsWhatTheWindowShowsAndImportsIntoIt) {
    Kestrafold kf;
    kf.Start();
    kf.Control("txtProgram3").SetText(L"Shown, not yet stored");
    kf.Control("chkMax3").SetChecked(false);

    ChooseFromSystemMenu(kf, 'E');
    const Window save = WaitForFileDialog(kf.Pid(), L"Export settings");
    ASSERT_TRUE(save) << "no Export settings dialog";
    ChooseFile(save, file_);
    std::optional<MessageBoxInfo> box = kf.WaitForMessageBox(10s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind(L"Exported the settings to " + file_, 0), 0u) << Narrow(box->text);
    DismissMessageBox(*box);
    // Read only after the message box has reported the export, when the file is complete.
    const std::string text = FileBytes(file_);
    EXPECT_NE(text.find("key\tKestrafoldtxtProgram3\r\ntext\tText\tShown, not yet stored\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("key\tKestrafoldchkMax3\r\ntext\tChecked\t0\r\n"), std::string::npos);

    // /import would be written over when the window closes, so it is refused while it is open.
    const SwitchRun refused = RunWithSwitch(L"/import " + Quoted(file_));
    EXPECT_EQ(refused.exitCode, 1u);
    ASSERT_EQ(refused.lines.size(), 1u);
    EXPECT_NE(refused.lines[0].find(L"the rule window is open"), std::wstring::npos);

    // Both controls now differ from the file, so the checks after the import cannot pass on values
    // that were there already.
    kf.Control("txtProgram3").SetText(L"Changed after the export");
    kf.Control("chkMax3").SetChecked(true);
    ChooseFromSystemMenu(kf, 'I');
    const Window open = WaitForFileDialog(kf.Pid(), L"Import settings");
    ASSERT_TRUE(open) << "no Import settings dialog";
    ChooseFile(open, file_);
    box = kf.WaitForMessageBox(10s);
    ASSERT_TRUE(box);
    // The import asks first and reports afterwards, so two boxes come in turn, and the first must
    // be answered before the second can appear.
    EXPECT_EQ(box->icon, MessageBoxIcon::Question) << Narrow(box->text);
    DismissMessageBox(*box, L"Yes");
    box = kf.WaitForMessageBox(10s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind(L"Imported the settings from " + file_, 0), 0u) << Narrow(box->text);
    DismissMessageBox(*box);
    EXPECT_EQ(kf.Control("txtProgram3").Text(), L"Shown, not yet stored");
    EXPECT_FALSE(kf.Control("chkMax3").Checked());
    // Closing the window writes its rows to the store, so the value read next shows that the
    // imported text, not the later edit, was what it held.
    ASSERT_TRUE(kf.Close());
    EXPECT_EQ(registry::Read(SettingsKey("txtProgram3"), L"Text")->AsText(),
              L"Shown, not yet stored");
}

} // namespace
} // namespace kfe2e
