/*
 * Builds the table of expected controls once, on first use, and answers questions from it: a
 * control by its name, the order in which Tab visits them, and the window class of a kind. Small
 * builders fill in what most entries share, and the few exceptions are changed before they are
 * added. Positions are in 96 DPI units, so callers scale them. Each entry carries its own tab
 * order, since its place in the table is a different order. The tips text is a separate fixed
 * list.
 */
#include "layout.h"

#include <stdexcept>

namespace kfe2e {

std::wstring_view WindowClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return L"Static";
    // An edit box and a memo share one Win32 class, as do a check box and a button, so the class
    // alone cannot tell them apart.
    case ControlKind::Edit:
    case ControlKind::Memo:
        return L"Edit";
    case ControlKind::CheckBox:
    case ControlKind::Button:
        return L"Button";
    case ControlKind::ListBox:
        return L"ListBox";
    }
    // Reached only with a value outside the enumeration.
    return L"";
}

std::string RowControl(std::string_view column, int row) {
    return std::string(column) + std::to_string(row);
}

namespace {

// Labels are all 13 high and have the tab order -1, which keeps them out of the tab cycle.
ControlDesign Label(std::string name, int left, int top, int width, std::wstring caption) {
    return {std::move(name),
            ControlKind::Label,
            left,
            top,
            width,
            13,
            std::move(caption),
            false,
            -1,
            true,
            true};
}

// Gives an unchecked, visible and enabled control; a caller that needs another state changes the
// returned copy before adding it.
ControlDesign Control(std::string name, ControlKind kind, int left, int top, int width, int height,
                      std::wstring text, int tabOrder) {
    return {std::move(name), kind,  left,     top,  width, height,
            std::move(text), false, tabOrder, true, true};
}

// Rows count from 1. Each lies 27 below the one before and takes six tab positions, from the
// program's edit box to the check box. Row 3 has shift 54 and tab 12, so txtTop3 is at 433, 78
// with tab order 13, and chkMax3 has 17. Row 8 ends at 47.
void AddRow(std::vector<ControlDesign>& layout, int row) {
    const int shift = kRowPitch * (row - 1);
    const int tab = 6 * (row - 1);
    layout.push_back(Control(RowControl("txtProgram", row), ControlKind::Edit, 55, 24 + shift, 369,
                             21, L"notepad", tab));
    layout.push_back(Control(RowControl("txtTop", row), ControlKind::Edit, 433, 24 + shift, 41, 21,
                             L"0", tab + 1));
    layout.push_back(Control(RowControl("txtLeft", row), ControlKind::Edit, 480, 24 + shift, 41, 21,
                             L"0", tab + 2));
    layout.push_back(Control(RowControl("txtBottom", row), ControlKind::Edit, 527, 24 + shift, 43,
                             21, L"500", tab + 3));
    layout.push_back(Control(RowControl("txtRight", row), ControlKind::Edit, 576, 24 + shift, 41,
                             21, L"500", tab + 4));
    ControlDesign check = Control(RowControl("chkMax", row), ControlKind::CheckBox, 640, 26 + shift,
                                  43, 17, L"", tab + 5);
    // The check box of every row starts checked.
    check.checked = true;
    layout.push_back(check);
}

std::vector<ControlDesign> BuildLayout() {
    std::vector<ControlDesign> layout;
    layout.push_back(Label("Label1", 8, 8, 163, L"Program (or optional: with details)"));
    layout.push_back(Label("Label2", 430, 8, 18, L"Top"));
    layout.push_back(Label("Label3", 480, 8, 19, L"Left"));
    layout.push_back(Label("Label4", 527, 8, 34, L"Bottom"));
    layout.push_back(Label("Label5", 576, 8, 25, L"Right"));
    layout.push_back(Label("Label6", 623, 8, 43, L"Maximize"));
    layout.push_back(Label("Label7", 832, 8, 117, L"Informative: Window list"));
    layout.push_back(Label("Label8", 832, 223, 115, L"Informative: Monitor list"));
    layout.push_back(Label("Label9", 689, 8, 134, L"Copy selected program line:"));
    layout.push_back(Label("Label10", 688, 248, 34, L"Action:"));
    // Row 1 is added apart from rows 2 to 8, because the button, the lists' first part and the
    // memo come between them in creation order. Moving these calls changes the order of the table
    // but not the tab cycle.
    AddRow(layout, 1);
    layout.push_back(
        Control("btnKestrafold", ControlKind::Button, 689, 264, 137, 81, L"Kestrafold", 56));
    layout.push_back(Control("ListBox1", ControlKind::ListBox, 832, 24, 355, 183, L"", 59));
    layout.push_back(Control("WL_Refresh", ControlKind::Button, 1113, 7, 75, 17, L"Refresh", 58));
    ControlDesign memo = Control("Memo1", ControlKind::Memo, 8, 240, 675, 129, L"", 70);
    // Disabled, so the memo is left out of the tab cycle although it has a tab order.
    memo.enabled = false;
    layout.push_back(memo);
    for (int row = 2; row <= kRowCount; ++row) {
        AddRow(layout, row);
    }
    layout.push_back(Control("ListBox2", ControlKind::ListBox, 832, 240, 355, 129, L"", 61));
    ControlDesign monitorRefresh =
        Control("ML_Refresh", ControlKind::Button, 1113, 222, 75, 18, L"Refresh", 60);
    // Hidden, so its place 60 in the tab order is skipped: Tab goes from 59 to 61.
    monitorRefresh.visible = false;
    layout.push_back(monitorRefresh);
    for (int row = 1; row <= kRowCount; ++row) {
        // The copy buttons continue after the rows' 0 to 47: rows 1 to 8 get 48 to 55, just before
        // btnKestrafold with 56.
        layout.push_back(Control(RowControl("btnCopy", row), ControlKind::Button, 689,
                                 23 + kRowPitch * (row - 1), 137, 23, L"<===", 47 + row));
    }
    ControlDesign minimize = Control("chkMinimize", ControlKind::CheckBox, 689, 351, 137, 17,
                                     L"Minimize when actioned", 57);
    minimize.checked = true;
    layout.push_back(minimize);
    for (int row = 1; row <= kRowCount; ++row) {
        // Rows 1 to 8 get the tab orders 62 to 69, between ListBox2 with 61 and Memo1 with 70.
        layout.push_back(Control(RowControl("btnClear", row), ControlKind::Button, 8,
                                 23 + kRowPitch * (row - 1), 41, 23, L"Clear", 61 + row));
    }
    return layout;
}

} // namespace

const std::vector<ControlDesign>& ExpectedLayout() {
    // Built by the first call and never changed afterwards, so references and pointers to its
    // entries stay valid for later callers.
    static const std::vector<ControlDesign> layout = BuildLayout();
    return layout;
}

// The name must match exactly, case included. The result refers to the shared table, not to a
// copy.
const ControlDesign& ExpectedControl(std::string_view name) {
    for (const ControlDesign& design : ExpectedLayout()) {
        if (design.name == name) {
            return design;
        }
    }
    throw std::invalid_argument("no control named " + std::string(name) + " in the layout");
}

// Sorts by using the tab order as an index. The orders 0 to 70 fit into the 81 places, and places
// without a control stay null. Memo1 and ML_Refresh drop out of the 71 controls that have an
// order, which leaves 69 names.
std::vector<std::string> ExpectedTabCycle() {
    std::vector<const ControlDesign*> byOrder(ExpectedLayout().size(), nullptr);
    for (const ControlDesign& design : ExpectedLayout()) {
        if (design.tabOrder >= 0) {
            // Two controls with the same order would share a place, and the later one would
            // replace the earlier. An order beyond the number of controls makes at() throw.
            byOrder.at(static_cast<std::size_t>(design.tabOrder)) = &design;
        }
    }
    std::vector<std::string> cycle;
    for (const ControlDesign* design : byOrder) {
        if (design && design->visible && design->enabled) {
            cycle.push_back(design->name);
        }
    }
    return cycle;
}

const std::vector<std::wstring>& ExpectedTipsLines() {
    // The length of each line is given beside it: line 2 ends with a blank.
    static const std::vector<std::wstring> lines = {
        L"Tips:", // 5
        L"- Do respect the order of programs, so if you want to do something with al notepad "
        L"windows but something different with one notepad ", // 132
        L"window in particular, see to it that the first rule points to notepad, and an "
        L"subsequernt rule to the particular window:",                        // 120
        L" e.g.     1. Notepad                        0       0   500   500", // 65
        L"             2. Untitled - Notepad     250   250   750   750",      // 60
        L"- When you have multiple monitors, you can use coordinates that will point to the "
        L"second, or third, etc. monitor too:", // 117
        L" e.g.      Program1 needs to display on Monitor 1 (1920x1080), Program2 needs to display "
        L"on Monitor 2 (1920x1080)",                                           // 113
        L"             1. Program1                     100     0    650  300", // 66
        L"             2. Program2                   2250  100   650  300",    // 63
    };
    return lines;
}

} // namespace kfe2e
