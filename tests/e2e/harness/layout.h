#pragma once
// The main window's layout as the tests expect it, at 96 DPI, kept apart from the program's own
// table so that a wrong entry cannot pass in both places.

#include <string>
#include <string_view>
#include <vector>

namespace kfe2e {

enum class ControlKind { Label, Edit, CheckBox, Button, ListBox, Memo };

// The Win32 class of each kind: "Static", "Edit", "Button", "Button", "ListBox", "Edit".
std::wstring_view WindowClassOf(ControlKind kind);

struct ControlDesign {
    std::string name;
    ControlKind kind;
    int left;
    int top;
    int width;
    int height;
    std::wstring text; // caption, or an edit box's layout text
    bool checked;      // layout state of a check box
    int tabOrder;      // -1 for labels, which take no focus
    bool visible;
    bool enabled;
};

constexpr int kClientWidth = 1196;
constexpr int kClientHeight = 380;
constexpr int kRowCount = 8;
constexpr int kRowPitch = 27;
// The main window's font: face and character height at 96 DPI (scaled with the density).
constexpr wchar_t kFontFace[] = L"Tahoma";
constexpr int kFontHeight = -11;

// All 81 controls in creation order.
const std::vector<ControlDesign>& ExpectedLayout();
const ControlDesign& ExpectedControl(std::string_view name); // throws for an unknown name

// The names of the controls that the Tab key visits, in order (hidden and disabled skipped).
std::vector<std::string> ExpectedTabCycle();

// The tips text, line by line.
const std::vector<std::wstring>& ExpectedTipsLines();

// "txtProgram" + row, etc.
std::string RowControl(std::string_view column, int row);

} // namespace kfe2e
