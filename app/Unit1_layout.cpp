// The main window's controls: creation order, places at 96 DPI, layout values and tab order.

#include "app/Unit1.h"

#include "accessibility/control_names.h"

using kf::Bounds;

namespace {

// The distance from one row's top to the next: a 21-high edit box leaves a gap of 6, a 23-high
// button a gap of 4.
constexpr int kRowStep = 27;

// Takes rows counted from 1: row 1 gives 0, row 2 gives 27 and row 8 gives 27 * 7 = 189.
int RowOffset(int row) {
    return kRowStep * (row - 1);
}

} // namespace

// The texts and the tick set here are starting values. LoadSettings later sets the edit boxes from
// the registry, but keeps a check box's tick when its stored text is empty.
void TForm1::AddRuleRow(int row, TEdit& title, TEdit& first, TEdit& second, TEdit& third,
                        TEdit& fourth, TCheckBox& maximize) {
    const int y = RowOffset(row);
    // Six tab places a row: row 1 takes 0 to 5 and row 8 takes 42 to 47. The copy buttons go on
    // from 48, so a seventh control in a row would collide with the next row and with them.
    const int tab = 6 * (row - 1);
    title.SetDesign(Bounds{55, 24 + y, 369, 21}, tab);
    first.SetDesign(Bounds{433, 24 + y, 41, 21}, tab + 1);
    second.SetDesign(Bounds{480, 24 + y, 41, 21}, tab + 2);
    third.SetDesign(Bounds{527, 24 + y, 43, 21}, tab + 3);
    fourth.SetDesign(Bounds{576, 24 + y, 41, 21}, tab + 4);
    // The box is 17 high beside 21-high edits, so it starts 2 lower to sit centred.
    maximize.SetDesign(Bounds{640, 26 + y, 43, 17}, tab + 5);
    title.SetText(u"notepad");
    first.SetText(u"0");
    second.SetText(u"0");
    third.SetText(u"500");
    fourth.SetText(u"500");
    maximize.SetChecked(true);
    // The casts give the braced list one element type, without which the loop would not compile.
    // Adding in this order also fixes the order in which the settings are visited.
    for (kf::TControl* control :
         {static_cast<kf::TControl*>(&title), static_cast<kf::TControl*>(&first),
          static_cast<kf::TControl*>(&second), static_cast<kf::TControl*>(&third),
          static_cast<kf::TControl*>(&fourth), static_cast<kf::TControl*>(&maximize)})
        Add(*control);
}

void TForm1::DesignLayout() {
    struct LabelDesign {
        TLabel& label;
        Bounds bounds;
        const char16_t* caption;
    };
    const LabelDesign labels[] = {
        {Label1, {8, 8, 163, 13}, u"Program (or optional: with details)"},
        {Label2, {430, 8, 18, 13}, u"Top"},
        {Label3, {480, 8, 19, 13}, u"Left"},
        {Label4, {527, 8, 34, 13}, u"Bottom"},
        {Label5, {576, 8, 25, 13}, u"Right"},
        {Label6, {623, 8, 43, 13}, u"Maximize"},
        {Label7, {832, 8, 117, 13}, u"Informative: Window list"},
        {Label8, {832, 223, 115, 13}, u"Informative: Monitor list"},
        {Label9, {689, 8, 134, 13}, u"Copy selected program line:"},
        {Label10, {688, 248, 34, 13}, u"Action:"},
    };
    for (const auto& design : labels) {
        design.label.SetDesign(design.bounds);
        design.label.SetCaption(design.caption);
        Add(design.label);
    }

    AddRuleRow(1, txtProgram1, txtTop1, txtLeft1, txtBottom1, txtRight1, chkMax1);

    btnKestrafold.SetDesign(Bounds{689, 264, 137, 81}, 56);
    btnKestrafold.SetCaption(u"Kestrafold");
    btnKestrafold.SetDefault(true);
    btnKestrafold.SetHandCursor(true);
    Add(btnKestrafold);

    ListBox1.SetDesign(Bounds{832, 24, 355, 183}, 59);
    ListBox1.SetItemHeight(13);
    Add(ListBox1);

    WL_Refresh.SetDesign(Bounds{1113, 7, 75, 17}, 58);
    WL_Refresh.SetCaption(u"Refresh");
    Add(WL_Refresh);

    Memo1.SetDesign(Bounds{8, 240, 675, 129}, 70);
    Memo1.SetEnabled(false);
    Memo1.SetLines({
        u"Tips:",
        u"- Do respect the order of programs, so if you want to do something with al notepad "
        u"windows but something different with one notepad ",
        u"window in particular, see to it that the first rule points to notepad, and an "
        u"subsequernt rule to the particular window:",
        u" e.g.     1. Notepad                        0       0   500   500",
        u"             2. Untitled - Notepad     250   250   750   750",
        u"- When you have multiple monitors, you can use coordinates that will point to the "
        u"second, or third, etc. monitor too:",
        u" e.g.      Program1 needs to display on Monitor 1 (1920x1080), Program2 needs to "
        u"display on Monitor 2 (1920x1080)",
        u"             1. Program1                     100     0    650  300",
        u"             2. Program2                   2250  100   650  300",
    });
    Add(Memo1);

    AddRuleRow(2, txtProgram2, txtTop2, txtLeft2, txtBottom2, txtRight2, chkMax2);
    AddRuleRow(3, txtProgram3, txtTop3, txtLeft3, txtBottom3, txtRight3, chkMax3);
    AddRuleRow(4, txtProgram4, txtTop4, txtLeft4, txtBottom4, txtRight4, chkMax4);
    AddRuleRow(5, txtProgram5, txtTop5, txtLeft5, txtBottom5, txtRight5, chkMax5);
    AddRuleRow(6, txtProgram6, txtTop6, txtLeft6, txtBottom6, txtRight6, chkMax6);
    AddRuleRow(7, txtProgram7, txtTop7, txtLeft7, txtBottom7, txtRight7, chkMax7);
    AddRuleRow(8, txtProgram8, txtTop8, txtLeft8, txtBottom8, txtRight8, chkMax8);

    ListBox2.SetDesign(Bounds{832, 240, 355, 129}, 61);
    ListBox2.SetItemHeight(13);
    Add(ListBox2);

    ML_Refresh.SetDesign(Bounds{1113, 222, 75, 18}, 60);
    ML_Refresh.SetCaption(u"Refresh");
    ML_Refresh.SetVisible(false);
    Add(ML_Refresh);

    TButton* const copyButtons[] = {&btnCopy1, &btnCopy2, &btnCopy3, &btnCopy4,
                                    &btnCopy5, &btnCopy6, &btnCopy7, &btnCopy8};
    for (int row = 1; row <= 8; ++row) {
        TButton& button = *copyButtons[row - 1];
        button.SetDesign(Bounds{689, 23 + RowOffset(row), 137, 23}, 47 + row);
        button.SetCaption(u"<===");
        Add(button);
    }

    chkMinimize.SetDesign(Bounds{689, 351, 137, 17}, 57);
    chkMinimize.SetCaption(u"Minimize when actioned");
    chkMinimize.SetChecked(true);
    Add(chkMinimize);

    TButton* const clearButtons[] = {&btnClear1, &btnClear2, &btnClear3, &btnClear4,
                                     &btnClear5, &btnClear6, &btnClear7, &btnClear8};
    for (int row = 1; row <= 8; ++row) {
        TButton& button = *clearButtons[row - 1];
        button.SetDesign(Bounds{8, 23 + RowOffset(row), 41, 23}, 61 + row);
        button.SetCaption(u"Clear");
        Add(button);
    }

    // Each control's name for screen readers; the captions and the look stay as they are.
    for (int index = 0; index < ComponentCount(); ++index) {
        kf::TControl& control = Components(index);
        control.SetAccessibleName(kf::AccessibleNameOf(control.Name()));
    }
}
