#pragma once
// The main window: eight rule rows, the window list, the monitor list, the tips and the main
// button. The controls are its fields; each control event has its own handler.

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "rules/capture.h"
#include "rules/outcome.h"
#include "rules/recheck.h"
#include "undo/recording_ops.h"

#include <functional>
#include <optional>
#include <string>

namespace kf {
class WindowPrograms;
}

using kf::TButton;
using kf::TCheckBox;
using kf::TEdit;
using kf::TLabel;
using kf::TListBox;
using kf::TMemo;
using kf::TObject;

class TForm1 final : public kf::TForm {
public:
    explicit TForm1(kf::TApplication& application);

    // LoadSettings and SaveSettings derive the registry key from a control's name, so renaming an
    // edit box or check box cuts it off from the value stored under the old name.
    TEdit txtProgram1{u"txtProgram1"};
    TLabel Label1{u"Label1"};
    TLabel Label2{u"Label2"};
    TLabel Label3{u"Label3"};
    TLabel Label4{u"Label4"};
    TLabel Label5{u"Label5"};
    TLabel Label6{u"Label6"};
    // A row's four number boxes are passed on by position: txtTop, txtLeft, txtBottom, txtRight
    // become first, second, third, fourth. Keep that order in every call.
    TEdit txtTop1{u"txtTop1"};
    TEdit txtLeft1{u"txtLeft1"};
    TEdit txtBottom1{u"txtBottom1"};
    TEdit txtRight1{u"txtRight1"};
    TCheckBox chkMax1{u"chkMax1"};
    TButton btnKestrafold{u"btnKestrafold"};
    TListBox ListBox1{u"ListBox1"};
    TLabel Label7{u"Label7"};
    TButton WL_Refresh{u"WL_Refresh"};
    TMemo Memo1{u"Memo1"};
    TEdit txtProgram2{u"txtProgram2"};
    TEdit txtTop2{u"txtTop2"};
    TEdit txtLeft2{u"txtLeft2"};
    TEdit txtBottom2{u"txtBottom2"};
    TEdit txtRight2{u"txtRight2"};
    TCheckBox chkMax2{u"chkMax2"};
    TEdit txtProgram3{u"txtProgram3"};
    TEdit txtTop3{u"txtTop3"};
    TEdit txtLeft3{u"txtLeft3"};
    TEdit txtBottom3{u"txtBottom3"};
    TEdit txtRight3{u"txtRight3"};
    TCheckBox chkMax3{u"chkMax3"};
    TEdit txtProgram4{u"txtProgram4"};
    TEdit txtTop4{u"txtTop4"};
    TEdit txtLeft4{u"txtLeft4"};
    TEdit txtBottom4{u"txtBottom4"};
    TEdit txtRight4{u"txtRight4"};
    TCheckBox chkMax4{u"chkMax4"};
    TEdit txtProgram5{u"txtProgram5"};
    TEdit txtTop5{u"txtTop5"};
    TEdit txtLeft5{u"txtLeft5"};
    TEdit txtBottom5{u"txtBottom5"};
    TEdit txtRight5{u"txtRight5"};
    TCheckBox chkMax5{u"chkMax5"};
    TEdit txtProgram6{u"txtProgram6"};
    TEdit txtTop6{u"txtTop6"};
    TEdit txtLeft6{u"txtLeft6"};
    TEdit txtBottom6{u"txtBottom6"};
    TEdit txtRight6{u"txtRight6"};
    TCheckBox chkMax6{u"chkMax6"};
    TEdit txtProgram7{u"txtProgram7"};
    TEdit txtTop7{u"txtTop7"};
    TEdit txtLeft7{u"txtLeft7"};
    TEdit txtBottom7{u"txtBottom7"};
    TEdit txtRight7{u"txtRight7"};
    TCheckBox chkMax7{u"chkMax7"};
    TEdit txtProgram8{u"txtProgram8"};
    TEdit txtTop8{u"txtTop8"};
    TEdit txtLeft8{u"txtLeft8"};
    TEdit txtBottom8{u"txtBottom8"};
    TEdit txtRight8{u"txtRight8"};
    TCheckBox chkMax8{u"chkMax8"};
    TLabel Label8{u"Label8"};
    TListBox ListBox2{u"ListBox2"};
    // Hidden by DesignLayout; FormCreate calls its handler directly to fill ListBox2.
    TButton ML_Refresh{u"ML_Refresh"};
    TButton btnCopy1{u"btnCopy1"};
    TButton btnCopy2{u"btnCopy2"};
    TButton btnCopy3{u"btnCopy3"};
    TButton btnCopy4{u"btnCopy4"};
    TButton btnCopy5{u"btnCopy5"};
    TButton btnCopy6{u"btnCopy6"};
    TButton btnCopy7{u"btnCopy7"};
    TButton btnCopy8{u"btnCopy8"};
    // Read only at the end of a run, after the rows are applied; it is stored with the rows' check
    // boxes.
    TCheckBox chkMinimize{u"chkMinimize"};
    TLabel Label9{u"Label9"};
    TLabel Label10{u"Label10"};
    TButton btnClear1{u"btnClear1"};
    TButton btnClear2{u"btnClear2"};
    TButton btnClear3{u"btnClear3"};
    TButton btnClear4{u"btnClear4"};
    TButton btnClear5{u"btnClear5"};
    TButton btnClear6{u"btnClear6"};
    TButton btnClear7{u"btnClear7"};
    TButton btnClear8{u"btnClear8"};

    // The handlers ignore their sender, so they can also be called directly, as FormCreate does
    // with the two refresh handlers.
    void FormCreate(TObject& sender);
    void FormDestroy(TObject& sender);
    void FormClick(TObject& sender);
    void btnKestrafoldClick(TObject& sender);
    void btnCopy1Click(TObject& sender);
    void btnCopy2Click(TObject& sender);
    void btnCopy3Click(TObject& sender);
    void btnCopy4Click(TObject& sender);
    void btnCopy5Click(TObject& sender);
    void btnCopy6Click(TObject& sender);
    void btnCopy7Click(TObject& sender);
    void btnCopy8Click(TObject& sender);
    void btnClear1Click(TObject& sender);
    void btnClear2Click(TObject& sender);
    void btnClear3Click(TObject& sender);
    void btnClear4Click(TObject& sender);
    void btnClear5Click(TObject& sender);
    void btnClear6Click(TObject& sender);
    void btnClear7Click(TObject& sender);
    void btnClear8Click(TObject& sender);
    void WL_RefreshClick(TObject& sender);
    void ML_RefreshClick(TObject& sender);

    void ApplyRule(const std::u16string& title, const std::u16string& first,
                   const std::u16string& second, const std::u16string& third,
                   const std::u16string& fourth, bool maximize);
    std::optional<kf::WindowRect> FindWindowRect(const std::u16string& title);
    std::u16string GetSelectedWindowLine();
    void CopyWindowToRow(TEdit& title, TEdit& first, TEdit& second, TEdit& third, TEdit& fourth);
    void ClearRuleRow(TEdit& title, TEdit& first, TEdit& second, TEdit& third, TEdit& fourth);
    // The window list's shortcut menu: "Copy into the row as a program rule" puts the selected
    // window's program and place into the first row with an empty program box
    // (CopyProgramToRow).
    void ListBox1ContextPopup(std::optional<POINT> screen);
    void CopyProgramToRow(TEdit& title, TEdit& first, TEdit& second, TEdit& third, TEdit& fourth);
    void LoadSettings();
    void SaveSettings();

    // The pause before the run's second look at what it placed (see RecheckPlaced); empty: no
    // second look. The benchmark times the look without the pause.
    std::function<void()> recheckWait = [] { Sleep(static_cast<DWORD>(kf::kRecheckDelayMs)); };

    // Whether the rows' numbers are the visible frame (without the invisible borders) rather
    // than the window rectangle: for the runs and the capture. Read from the store at creation
    // and again at each run, capture and opening of the system menu (the watcher's menu may
    // have turned it over meanwhile).
    bool numbersAreVisibleFrame = false;

private:
    void DesignLayout();
    // What the current placement run did, while one runs (ApplyRule reports into it).
    kf::RunRecord* runRecord_ = nullptr;
    // Takes down the windows the current run changes, for /undo, while one runs.
    kf::UndoRecorder* undoRecorder_ = nullptr;
    // Each window's program, read once per run, while one runs.
    kf::WindowPrograms* programs_ = nullptr;
    void AddRuleRow(int row, TEdit& title, TEdit& first, TEdit& second, TEdit& third, TEdit& fourth,
                    TCheckBox& maximize);
};

extern TForm1* Form1;
