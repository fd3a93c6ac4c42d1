// The settings store against the test prefix's real registry: what a start loads, what the end
// of the program writes, stored values of other types and forms, and keys that refuse access.

#include "settings_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kfe2e {
namespace {

// Runs the real program against its registry store and checks both directions: what a start puts
// into the controls, and what the end of the program writes back. A test prepares the registry
// under kRoot or types into the controls, compares the controls with a map of expected texts, ends
// the program and compares the store with such a map. The registry must be prepared before the
// start and the saved values read only after the program has been told to end, because the save
// happens then. Tests that depend on the exact content of the store delete the tree under kRoot
// first.
const std::wstring kRoot = Kestrafold::kSettingsRoot;

bool ListContains(const std::vector<std::wstring>& lines, std::wstring_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The ASSERT guards the dereferences below it. It leaves only this helper, so a caller carries on
// after a missing box and can still close the program.
void ExpectErrorBox(const std::optional<MessageBoxInfo>& box, std::wstring_view text) {
    ASSERT_TRUE(box.has_value()) << "no error box; expected \"" << Narrow(text) << "\"";
    EXPECT_EQ(Narrow(box->text), Narrow(text));
    EXPECT_EQ(Narrow(box->caption), "Kestrafold");
    EXPECT_EQ(box->icon, MessageBoxIcon::Stop);
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
}

// The rest of the creation ran: both lists are filled.
void ExpectBothListsFilled(const Kestrafold& kf) {
    // The program's own title serves as a line the window list is sure to have, while the monitor
    // list is compared whole and in order.
    EXPECT_TRUE(ListContains(kf.WindowList(), L"Kestrafold")) << "the window list is not filled";
    EXPECT_EQ(kf.Control("ListBox2").Lines(), MonitorLines(EnumeratedMonitors()))
        << "the monitor list is not filled";
}

TEST(Settings, FirstStartCreatesTheKeysEmptyAndTheCloseWritesEveryValue) {
    // With the whole tree gone, the start finds no keys and has to create them.
    registry::DeleteTree(kRoot);
    Kestrafold kf;
    EXPECT_FALSE(StartAndTakeStartBox(kf).has_value());
    ExpectShown(kf, FirstStartStates());

    std::vector<std::wstring> expectedKeys;
    for (const StoredControl& control : StoredControls()) {
        expectedKeys.push_back(L"Kestrafold" + Widen(control.name));
    }
    // Beside them, the setting "numbers are the visible frame", decided for a new store.
    expectedKeys.push_back(L"Kestrafold Settings");
    // Both lists are sorted before the comparison, so the order in which the registry enumerates
    // the keys does not matter.
    std::vector<std::wstring> keys = registry::SubKeys(kRoot);
    std::sort(expectedKeys.begin(), expectedKeys.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expectedKeys)
        << "one key per stored control, and the settings' key, directly under Quorvell";
    // Checked while the program is still running: the start may create a control's key but must
    // leave it without values, as those come only with the close.
    for (const StoredControl& control : StoredControls()) {
        EXPECT_TRUE(ValueNames(control.Key()).empty()) << control.name << ": the load wrote";
    }

    ASSERT_TRUE(kf.Close());
    // Empty texts as 2 bytes, checked boxes as "-1" in 6 bytes.
    ExpectStored(FirstStartStates());
}

TEST(Settings, TypedRowsComeBackAtTheNextStart) {
    // The phrase has 14 characters, so the loop stops at 22 copies, 308 characters, and the resize
    // cuts that to exactly 300. It also carries two characters outside ASCII through the store.
    std::wstring longText;
    while (longText.size() < 300) {
        longText += L"Long title \u00e9\u20ac ";
    }
    longText.resize(300);

    // Starting from the first-start map means that the controls not typed into are expected to
    // stay empty or checked.
    ShownStates typed = FirstStartStates();
    typed["txtProgram1"] = L"Untitled - Notepad";
    typed["txtTop1"] = L"250";
    typed["txtLeft1"] = L"250";
    typed["txtBottom1"] = L"750";
    typed["txtRight1"] = L"750";
    typed["chkMax1"] = kUnchecked;
    // Blanks at the ends, and a text that is one blank, must come back untrimmed.
    typed["txtProgram2"] = L"  blanks before and after  ";
    typed["txtRight2"] = L" ";
    typed["txtProgram8"] = longText;
    typed["chkMinimize"] = kUnchecked;
    {
        // The inner scope destroys this instance before the second one starts on the same store.
        Kestrafold kf(StartOptions{});
        SetShown(kf, typed);
        ASSERT_TRUE(kf.Close());
    }
    ExpectStored(typed);
    const auto longValue = registry::Read(SettingsKey("txtProgram8"), L"Text");
    ASSERT_TRUE(longValue.has_value());
    // 300 characters and the terminating zero make 301 units of 2 bytes, 602 in all.
    EXPECT_EQ(longValue->data.size(), 602u);
    EXPECT_EQ(registry::Read(SettingsKey("chkMax1"), L"Checked")->AsText(), L"0");

    Kestrafold kf;
    EXPECT_FALSE(StartAndTakeStartBox(kf).has_value());
    ExpectShown(kf, typed);
}

// ---- One stored value in a form other than the program writes --------------------------------

struct StoredVariant {
    // Also becomes the test's name, so it must be unique and hold only characters that GoogleTest
    // accepts in a name.
    const char* label;
    std::string control;
    // When false, `type` and `data` are not used, because the value is deleted instead of written.
    bool present; // false: the key exists without the value
    DWORD type;
    std::vector<BYTE> data; // exactly as stored
    std::wstring shown;     // what the control shows after the start
    std::wstring errorBox;  // the start's error box; empty: none
};

// Gives the raw bytes of a value, with or without the terminating zero: L"unended" takes 16 bytes
// with it and 14 without. The extra element needs no write of its own because the vector starts
// zeroed.
std::vector<BYTE> Bytes(std::wstring_view text, bool terminated = true) {
    std::vector<BYTE> data((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    std::memcpy(data.data(), text.data(), text.size() * sizeof(wchar_t));
    return data;
}

std::ostream& operator<<(std::ostream& out, const StoredVariant& variant) {
    return out << variant.label;
}

// Early controls, so that a load that gave up at the bad value would show at many controls.
StoredVariant Checked(const char* label, std::wstring_view text, std::wstring shown,
                      std::wstring errorBox = L"") {
    return {label, "chkMax1", true, REG_SZ, Bytes(text), std::move(shown), std::move(errorBox)};
}
StoredVariant Text(const char* label, DWORD type, std::vector<BYTE> data, std::wstring shown,
                   std::wstring errorBox = L"") {
    return {label, "txtTop1", true, type, std::move(data), std::move(shown), std::move(errorBox)};
}

// Two kinds of bad value give an error box: a word that is no boolean and a DWORD where text is
// expected, whose 250 must not appear in the edit box. The zero-byte entries expect an empty text
// and no box, whatever their type. The explicit length 10 for L"left\0right" keeps the part after
// the zero, which a plain literal would lose.
const StoredVariant kStoredVariants[] = {
    Checked("CheckedZero", L"0", kUnchecked),
    Checked("CheckedMinusOne", L"-1", kChecked),
    Checked("CheckedOne", L"1", kChecked),
    Checked("CheckedOneInBlanks", L" 1 ", kChecked),
    Checked("CheckedTRUE", L"TRUE", kChecked),
    Checked("Checkedtrue", L"true", kChecked),
    Checked("CheckedFalse", L"False", kUnchecked),
    Checked("CheckedEmpty", L"", kChecked),
    {"CheckedAbsent", "chkMax1", false, REG_NONE, {}, kChecked, L""},
    Checked("CheckedYes", L"yes", kChecked, L"'yes' is not a valid boolean value."),
    Text("TextDword", REG_DWORD, {250, 0, 0, 0}, L"0", L"Invalid data type for 'Text'"),
    Text("TextExpandString", REG_EXPAND_SZ, Bytes(L"%TEMP%"), L"%TEMP%"),
    Text("TextWithEmbeddedZero", REG_SZ, Bytes(std::wstring(L"left\0right", 10)), L"left"),
    Text("TextWithoutTerminatingZero", REG_SZ, Bytes(L"unended", false), L"unended"),
    Text("TextOfZeroBytes", REG_SZ, {}, L""),
    Text("DwordOfZeroBytes", REG_DWORD, {}, L""),
    Text("BinaryOfZeroBytes", REG_BINARY, {}, L""),
};

class StoredValue : public testing::TestWithParam<StoredVariant> {};

// Seeds every control, replaces the one value under test, then starts and closes the program. The
// same map serves twice: the controls must show it after the start, and the store must hold it as
// text after the close. A DWORD of 250 therefore ends up stored as the text "0".
TEST_P(StoredValue, LoadsAloneAndIsSavedBackAsText) {
    const StoredVariant& variant = GetParam();
    const StoredControl& control = Stored(variant.control);
    // Every other control holds a value of its own, to show that each one still loads.
    registry::DeleteTree(kRoot);
    ShownStates expected = DistinctStates();
    SeedStore(expected);
    HKEY key = nullptr;
    // SeedStore has already created the key, so opening it is enough, and KEY_SET_VALUE covers
    // both writing and deleting a value.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, control.Key().c_str(), 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    const std::wstring valueName = control.ValueName();
    const LSTATUS status = variant.present ? RegSetValueExW(key, valueName.c_str(), 0, variant.type,
                                                            variant.data.data(),
                                                            static_cast<DWORD>(variant.data.size()))
                                           : RegDeleteValueW(key, valueName.c_str());
    // Closed before the status is asserted, so a failed assertion does not leave the handle open.
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
    expected[variant.control] = variant.shown;

    Kestrafold kf;
    const std::optional<MessageBoxInfo> box = StartAndTakeStartBox(kf);
    if (variant.errorBox.empty()) {
        // The message tests `box` again because an empty optional must not be dereferenced.
        EXPECT_FALSE(box.has_value()) << "unexpected box: " << Narrow(box ? box->text : L"");
    } else {
        ExpectErrorBox(box, variant.errorBox);
    }
    ExpectShown(kf, expected);
    ExpectBothListsFilled(kf);

    // The close writes what the control shows, as a plain text value.
    ASSERT_TRUE(kf.Close());
    ExpectStored(expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredValue, testing::ValuesIn(kStoredVariants),
                         [](const testing::TestParamInfo<StoredVariant>& info) {
                             return std::string(info.param.label);
                         });

TEST(Settings, SeveralBadValuesGiveOneBoxWithTheFirstAndCostNoOtherControl) {
    registry::DeleteTree(kRoot);
    ShownStates expected = DistinctStates();
    SeedStore(expected);
    // The three bad values lie early, in the second row and at the very end of the creation order.
    // The box must name the first, "yes", and the good values between and after them must still
    // load.
    registry::WriteText(SettingsKey("chkMax1"), L"Checked", L"yes");
    registry::WriteDword(SettingsKey("txtLeft2"), L"Text", 7);
    registry::WriteText(SettingsKey("chkMinimize"), L"Checked", L"maybe");
    // Each bad one keeps its layout value.
    expected["chkMax1"] = kChecked;
    expected["txtLeft2"] = L"0";
    expected["chkMinimize"] = kChecked;

    Kestrafold kf;
    ExpectErrorBox(StartAndTakeStartBox(kf), L"'yes' is not a valid boolean value.");
    ExpectShown(kf, expected);
    ExpectBothListsFilled(kf);
    ASSERT_TRUE(kf.Close());
    ExpectStored(expected);
}

// ---- How the program ends ------------------------------------------------------------------

enum class Ending { CloseMessage, EndSessionToMainWindow, EndSessionToApplicationWindow };

// PrintToStringParamName builds the test names from this output, so each text must be valid as
// part of a test name.
std::ostream& operator<<(std::ostream& out, Ending ending) {
    switch (ending) {
    case Ending::CloseMessage:
        return out << "CloseMessage";
    case Ending::EndSessionToMainWindow:
        return out << "EndSessionToMainWindow";
    case Ending::EndSessionToApplicationWindow:
        return out << "EndSessionToApplicationWindow";
    }
    return out;
}

class EndOfProgram : public testing::TestWithParam<Ending> {};

// Changes every control to a value that neither the layout nor a first start has, then ends the
// program in one of three ways. A control that was not saved would therefore show up in the store.
// In the two session endings the messages are sent straight to the chosen window, and the store is
// read without waiting for the process to exit.
TEST_P(EndOfProgram, WritesEveryControl) {
    Kestrafold kf(StartOptions{});
    const ShownStates changed = DistinctStates();
    SetShown(kf, changed);

    if (GetParam() == Ending::CloseMessage) {
        ASSERT_TRUE(kf.Close());
    } else {
        const Window target =
            GetParam() == Ending::EndSessionToMainWindow ? kf.MainWindow() : kf.AppWindow();
        ASSERT_TRUE(target);
        // Starts at 0, which is also the answer that refuses the end of the session.
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutW(target.Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                        SMTO_NORMAL, 5000, &answer));
        EXPECT_NE(answer, 0u) << "the program refused the end of the session";
        // The system ends the process once this returns, so the settings must be written by then.
        SendMessageTimeoutW(target.Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL,
                            10000, &answer);
        // A message box here would hold up the end of the session.
        EXPECT_FALSE(kf.FindMessageBox().has_value());
    }
    ExpectStored(changed);
}

INSTANTIATE_TEST_SUITE_P(Settings, EndOfProgram,
                         testing::Values(Ending::CloseMessage, Ending::EndSessionToMainWindow,
                                         Ending::EndSessionToApplicationWindow),
                         testing::PrintToStringParamName());

// ---- Keys that refuse one kind of access ------------------------------------------------------

struct LockedKey {
    const char* label;
    // The access right taken away from the key, passed on to DenyKeyRights.
    REGSAM denied;
    bool startShowsStored; // else the edit box comes up empty
    std::wstring closeBox; // empty: none
    // When false, the value seeded before the start must still be there after the close.
    bool closeWritesIt;
};

std::ostream& operator<<(std::ostream& out, const LockedKey& locked) {
    return out << locked.label;
}

// Gives the key its rights back even when the test fails half way.
class KeyRightsRestorer {
public:
    explicit KeyRightsRestorer(std::wstring path) : path_(std::move(path)) {}
    ~KeyRightsRestorer() {
        // A destructor must not let an exception out, as that would end the whole test process.
        // Denying 0 gives the rights back, and doing so again after the test has already done it
        // changes nothing.
        try {
            DenyKeyRights(path_, 0);
        } catch (...) {
        }
    }
    KeyRightsRestorer(const KeyRightsRestorer&) = delete;
    KeyRightsRestorer& operator=(const KeyRightsRestorer&) = delete;

private:
    std::wstring path_;
};

class KeyAccess : public testing::TestWithParam<LockedKey> {};

TEST_P(KeyAccess, EachPassNeedsOnlyItsOwnRightAndOneKeyCostsNoOther) {
    const LockedKey& locked = GetParam();
    // The first control, so that a save that gave up there would leave every other one unwritten.
    const std::string lockedName = "txtProgram1";
    registry::DeleteTree(kRoot);
    const ShownStates stored = DistinctStates();
    SeedStore(stored);
    // Created before the rights are denied, so the skip and every failed assertion below also
    // restore them. It is declared before `kf` and so is destroyed after it.
    KeyRightsRestorer restorer(SettingsKey(lockedName));
    if (!DenyKeyRights(SettingsKey(lockedName), locked.denied)) {
        GTEST_SKIP() << "this registry does not enforce key security";
    }

    Kestrafold kf;
    const std::optional<MessageBoxInfo> startBox = StartAndTakeStartBox(kf);
    // Neither case expects a box at the start: a key that cannot be read just leaves its edit box
    // empty.
    EXPECT_FALSE(startBox.has_value()) << "start box: " << Narrow(startBox ? startBox->text : L"");
    ShownStates expectedAtStart = stored;
    if (!locked.startShowsStored) {
        expectedAtStart[lockedName] = L"";
    }
    ExpectShown(kf, expectedAtStart);

    // Differs from the seeded state at every control, checked instead of unchecked and "changed
    // <name>" instead of "stored <name>", so an old value left in the store is noticed.
    ShownStates changed;
    for (const StoredControl& control : StoredControls()) {
        changed[control.name] = control.isCheckBox ? kChecked : L"changed " + Widen(control.name);
    }
    SetShown(kf, changed);
    kf.MainWindow().Post(WM_CLOSE);
    Window dialog;
    // Ends at the first of two events, a dialog or the end of the process, so the case without a
    // box does not wait for the full timeout. The assignment inside the condition keeps the dialog
    // for the checks below.
    ASSERT_TRUE(WaitUntil([&] { return (dialog = DialogOf(kf.Pid())) || !kf.Running(); }));
    if (locked.closeBox.empty()) {
        EXPECT_FALSE(dialog) << "a box came up at close";
    } else {
        ASSERT_TRUE(dialog) << "no error box at close";
        // The box waits for the user: it must not go away by itself.
        const bool stayed = !WaitUntil([&] { return !dialog.Exists(); }, 1s);
        EXPECT_TRUE(stayed) << "the error box at close went away by itself";
        if (stayed) {
            const std::optional<MessageBoxInfo> closeBox = kf.FindMessageBox();
            ExpectErrorBox(closeBox, locked.closeBox);
            const Window main = kf.MainWindow();
            // Passes when the main window is gone as well as when it is only hidden.
            EXPECT_FALSE(main && main.Visible()) << "the box came up over the main window";
            if (closeBox) {
                // Done even if the checks on the box failed, since the program cannot exit while
                // the box is up.
                DismissMessageBox(*closeBox);
            }
        }
    }
    EXPECT_TRUE(kf.WaitForExit());

    // The rights must be back before the store is compared: with KEY_QUERY_VALUE denied, the test
    // could not read the value either.
    DenyKeyRights(SettingsKey(lockedName), 0);
    ShownStates expectedStored = changed;
    if (!locked.closeWritesIt) {
        expectedStored[lockedName] = stored.at(lockedName);
    }
    ExpectStored(expectedStored);
}

// Denying KEY_SET_VALUE lets the start load the value but makes the close fail with a box. Denying
// KEY_QUERY_VALUE does the reverse: the edit box comes up empty, yet the close still writes the
// new text.
INSTANTIATE_TEST_SUITE_P(
    Settings, KeyAccess,
    testing::Values(LockedKey{"WritesRefused", KEY_SET_VALUE, true,
                              L"Failed to set data for 'Text'", false},
                    LockedKey{"ReadsRefused", KEY_QUERY_VALUE, false, L"", true}),
    [](const testing::TestParamInfo<LockedKey>& info) { return std::string(info.param.label); });

} // namespace
} // namespace kfe2e
