// Helpers of the settings and monitor list tests.

#include "settings_support.h"

#include <gtest/gtest.h>

namespace kfe2e {

namespace {

std::wstring StateOf(bool checked) {
    return checked ? kChecked : kUnchecked;
}

// Takes the edit boxes and check boxes out of the expected layout, in its order; controls of other
// kinds are skipped. The braces fill name, isCheckBox and layoutState in the order the struct
// declares them, so reordering those fields would break both pushes.
std::vector<StoredControl> BuildStoredControls() {
    std::vector<StoredControl> controls;
    for (const ControlDesign& design : ExpectedLayout()) {
        if (design.kind == ControlKind::Edit) {
            controls.push_back({design.name, false, design.text});
        } else if (design.kind == ControlKind::CheckBox) {
            controls.push_back({design.name, true, StateOf(design.checked)});
        }
    }
    return controls;
}

// The data the program writes for a state: the text, or "-1" / "0" for a check box.
std::wstring StoredTextOf(const StoredControl& control, const std::wstring& state) {
    if (!control.isCheckBox) {
        return state;
    }
    // A state other than kChecked, whatever its text, is stored as "0".
    return state == kChecked ? L"-1" : L"0";
}

// EnumDisplayMonitors makes its callbacks before it returns, so the vector whose address travels
// in the LPARAM is still alive here.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless cbSize tells it which structure it was handed.
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<MonitorCorner>*>(list)->push_back(
            {info.rcMonitor.left, info.rcMonitor.top});
    }
    // TRUE keeps the enumeration going: a monitor whose details could not be read is left out, and
    // the later ones are still visited.
    return TRUE;
}

} // namespace

const std::vector<StoredControl>& StoredControls() {
    // Built at the first call and kept until the process ends, which is what lets Stored hand out
    // references into it.
    static const std::vector<StoredControl> controls = BuildStoredControls();
    return controls;
}

// An unknown name throws instead of yielding a default, so a mistyped name in a test's map stops
// that test.
const StoredControl& Stored(std::string_view name) {
    for (const StoredControl& control : StoredControls()) {
        if (control.name == name) {
            return control;
        }
    }
    throw HarnessError("no stored control named " + std::string(name));
}

ShownStates LayoutStates() {
    ShownStates states;
    for (const StoredControl& control : StoredControls()) {
        states[control.name] = control.layoutState;
    }
    return states;
}

ShownStates FirstStartStates() {
    ShownStates states;
    for (const StoredControl& control : StoredControls()) {
        states[control.name] = control.isCheckBox ? kChecked : L"";
    }
    return states;
}

// The name is part of the text, as in "stored txtTop1", so a value that lands in the wrong edit
// box is noticed. The check boxes all share one state.
ShownStates DistinctStates() {
    ShownStates states;
    for (const StoredControl& control : StoredControls()) {
        states[control.name] = control.isCheckBox ? kUnchecked : L"stored " + Widen(control.name);
    }
    return states;
}

ShownStates ReadShown(const Kestrafold& kf) {
    ShownStates states;
    for (const StoredControl& control : StoredControls()) {
        const Window window = kf.Control(control.name);
        states[control.name] = control.isCheckBox ? StateOf(window.Checked()) : window.Text();
    }
    return states;
}

// Touches just the controls named in the map; the others keep what they show.
void SetShown(const Kestrafold& kf, const ShownStates& states) {
    for (const auto& [name, state] : states) {
        const Window window = kf.Control(name);
        if (Stored(name).isCheckBox) {
            window.SetChecked(state == kChecked);
        } else {
            window.SetText(state);
        }
    }
}

void ExpectShown(const Kestrafold& kf, const ShownStates& expected) {
    // The windows are read once, before the comparison. The result has an entry for every stored
    // control, so expected may be a smaller set; at() throws for a name outside it.
    const ShownStates shown = ReadShown(kf);
    for (const auto& [name, state] : expected) {
        EXPECT_EQ(Narrow(shown.at(name)), Narrow(state)) << name << " shows the wrong value";
    }
}

void SeedStore(const ShownStates& states) {
    for (const auto& [name, state] : states) {
        const StoredControl& control = Stored(name);
        registry::WriteText(control.Key(), control.ValueName(), StoredTextOf(control, state));
    }
}

void ExpectStored(const ShownStates& expected) {
    for (const auto& [name, state] : expected) {
        const StoredControl& control = Stored(name);
        const std::optional<registry::Value> value =
            registry::Read(control.Key(), control.ValueName());
        // The missing value is recorded and the loop goes on, so one run reports the other
        // controls too. The checks below dereference the value and must not be reached without it.
        if (!value) {
            ADD_FAILURE() << name << ": no value " << Narrow(control.ValueName());
            continue;
        }
        const std::wstring text = StoredTextOf(control, state);
        EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ)) << name;
        // Pins the terminator as well as the text: "0" has to take 2 * (1 + 1) = 4 bytes.
        EXPECT_EQ(value->data.size(), 2 * (text.size() + 1)) << name << ": size in bytes";
        EXPECT_EQ(Narrow(value->AsText()), Narrow(text)) << name;
    }
}

std::vector<std::wstring> ValueNames(std::wstring_view path) {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(path).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return names;
    }
    // The number of values is not asked for beforehand; the loop ends at the first index for which
    // the call fails.
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Reset on each pass, because the call overwrites it: capacity including the terminating
        // zero goes in, the length without it comes out.
        DWORD length = 256;
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

// Polls for whichever comes first, a message box or the visible main window. Settings are not
// cleared, so what a test seeded is what the program loads, and the wait for the main window is
// done here because a box may come before it.
std::optional<MessageBoxInfo> StartAndTakeStartBox(Kestrafold& kf) {
    StartOptions options;
    options.clearSettings = false;
    options.waitForMainWindow = false;
    kf.Start(options);
    const auto mainShown = [&] { return kf.MainWindow() && kf.MainWindow().Visible(); };
    std::optional<MessageBoxInfo> first;
    // The box is looked for first, so if both are up, first is set and the check below can still
    // catch the visible main window.
    if (!WaitUntil([&] { return (first = kf.FindMessageBox()) || mainShown(); }, 20s)) {
        throw HarnessError("neither the main window nor a message box showed within 20 s");
    }
    if (!first) {
        return std::nullopt;
    }
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that has a
    // result.
    EXPECT_FALSE(mainShown()) << "the main window showed before the start's error box";
    DismissMessageBox(*first);
    std::optional<MessageBoxInfo> second;
    if (!WaitUntil([&] { return (second = kf.FindMessageBox()) || mainShown(); }, 20s)) {
        throw HarnessError("the main window did not show after the error box");
    }
    if (second) {
        ADD_FAILURE() << "a second error box at start: \"" << Narrow(second->text) << "\"";
        DismissMessageBox(*second);
        // The failure is already recorded; this wait gives the main window time to show before the
        // test goes on.
        WaitUntil(mainShown, 20s);
    }
    return first;
}

Window DialogOf(DWORD processId) {
    for (const Window& window : TopLevelWindowsOf(processId)) {
        if (window.ClassName() == L"#32770") {
            return window;
        }
    }
    // The default Window tests as false, which is how callers see that no dialog is up.
    return Window();
}

bool DenyKeyRights(std::wstring_view path, REGSAM denied) {
    HKEY key = nullptr;
    // Asks for the rights to read and change the security, not for those the tests deny
    // (KEY_SET_VALUE, KEY_QUERY_VALUE), so a locked key can be opened again to lift the denial.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(path).c_str(), 0, WRITE_DAC | READ_CONTROL,
                      &key) != ERROR_SUCCESS) {
        throw HarnessError("cannot open HKCU\\" + Narrow(path) + " to change its security");
    }
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    // Room for one entry of each kind with its SID, even when nothing is denied. Both entry
    // structures already contain the first DWORD of the SID, so this is slightly more than needed.
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_DENIED_ACE) + sizeof(ACCESS_ALLOWED_ACE) +
                          2 * GetLengthSid(everyone);
    // The descriptor keeps a pointer into this buffer, so it has to live until RegSetKeySecurity
    // has returned.
    std::vector<BYTE> aclBuffer(aclSize);
    auto* acl = reinterpret_cast<PACL>(aclBuffer.data());
    InitializeAcl(acl, aclSize, ACL_REVISION);
    // A denying entry before the allowing one: denial wins.
    if (denied != 0) {
        AddAccessDeniedAce(acl, ACL_REVISION, denied, everyone);
    }
    AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, everyone);
    SECURITY_DESCRIPTOR descriptor{};
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    // Replaces the key's whole access list. The status is looked at after the key and the SID are
    // released, so the throw below leaks neither.
    const LSTATUS status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
    RegCloseKey(key);
    FreeSid(everyone);
    if (status != ERROR_SUCCESS) {
        throw HarnessError("setting the security of HKCU\\" + Narrow(path) + " failed with " +
                           std::to_string(status));
    }
    if (denied == 0) {
        return true;
    }
    HKEY probe = nullptr;
    // Probes by asking for the very right that was denied: if the key still opens, the denial has
    // no effect here.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, std::wstring(path).c_str(), 0, denied, &probe) ==
        ERROR_SUCCESS) {
        RegCloseKey(probe);
        return false;
    }
    return true;
}

std::vector<MonitorCorner> EnumeratedMonitors() {
    std::vector<MonitorCorner> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// Three lines per monitor, numbered from 0 in enumeration order. A second monitor at left 1920,
// top 0 gives "Monitor 1: Top  = 0", "Monitor 1: Left = 1920" and the dashes; no monitors give no
// lines.
std::vector<std::wstring> MonitorLines(const std::vector<MonitorCorner>& monitors) {
    std::vector<std::wstring> lines;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const std::wstring prefix = L"Monitor " + std::to_wstring(index) + L": ";
        lines.push_back(prefix + L"Top  = " + std::to_wstring(monitors[index].top));
        lines.push_back(prefix + L"Left = " + std::to_wstring(monitors[index].left));
        lines.push_back(L"------------");
    }
    return lines;
}

} // namespace kfe2e
