#pragma once
// Helpers of the settings and monitor list tests: the 49 stored controls, what they show, seeding
// and reading the store, locking a key, and the monitors as the test enumerates them itself.

#include "harness/harness.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kfe2e {

// An edit box or check box that the program keeps in the registry.
struct StoredControl {
    std::string name;
    bool isCheckBox = false;
    std::wstring layoutState; // what it shows before the load: text, or kChecked / kUnchecked

    std::wstring Key() const { return SettingsKey(name); }
    std::wstring ValueName() const { return isCheckBox ? L"Checked" : L"Text"; }
};

// What a check box shows, in the same form as an edit box's text so both fit one map.
inline constexpr wchar_t kChecked[] = L"[x]";
inline constexpr wchar_t kUnchecked[] = L"[ ]";

// What each stored control shows, by control name.
using ShownStates = std::map<std::string, std::wstring>;

// The 49 stored controls in creation order: row by row, then chkMinimize.
const std::vector<StoredControl>& StoredControls();
const StoredControl& Stored(std::string_view name);

// Every control at its layout value ("notepad", "0", "500", checked).
ShownStates LayoutStates();
// The first start: every edit box empty, every check box checked.
ShownStates FirstStartStates();
// A value for every control that differs from both of the above: "stored <name>", unchecked.
ShownStates DistinctStates();

ShownStates ReadShown(const Kestrafold& kf);
void SetShown(const Kestrafold& kf, const ShownStates& states);
// One expectation per control, naming the control when it fails.
void ExpectShown(const Kestrafold& kf, const ShownStates& expected);

// Writes each control's value as the program would store it ("Text" as REG_SZ, "Checked" as
// "-1" / "0").
void SeedStore(const ShownStates& states);
// Expects each control's value to be exactly what the program writes for that state: REG_SZ,
// the text with one terminating zero.
void ExpectStored(const ShownStates& expected);

// Names of the values in a key (empty when the key is missing).
std::vector<std::wstring> ValueNames(std::wstring_view path);

// Starts Kestrafold on the store as it is. An error box shown while the main window is still
// hidden is returned and dismissed; the main window is then waited for. A second box, or a
// main window that shows while the first box is up, fails the test.
std::optional<MessageBoxInfo> StartAndTakeStartBox(Kestrafold& kf);

// A dialog window ("#32770") of the process, read without sending it a message, so that a box
// that is going away cannot fail the look-up.
Window DialogOf(DWORD processId);

// Denies `denied` rights on the key to everyone (0: denies nothing). Returns false when the
// registry of this system does not enforce it.
bool DenyKeyRights(std::wstring_view path, REGSAM denied);

// The lines the monitor list must show for the monitors as this process enumerates them.
struct MonitorCorner {
    int left = 0;
    int top = 0;
};
std::vector<MonitorCorner> EnumeratedMonitors();
std::vector<std::wstring> MonitorLines(const std::vector<MonitorCorner>& monitors);

} // namespace kfe2e
