// The rule rows: the placement run, the capture of a listed window, and clearing a row.

#include "app/Unit1.h"

#include "platform/system/frame_setting_store.h"
#include "platform/system/monitors.h"
#include "platform/system/undo_store.h"
#include "platform/system/window_frame.h"
#include "platform/system/window_manager.h"
#include "platform/system/window_undo.h"
#include "platform/ui/application.h"
#include "rules/placement.h"
#include "rules/recheck.h"
#include "rules/run_report.h"

#ifndef KF_MAKER_URL
// Used only when the build does not define its own value; the text goes into the closing message.
#define KF_MAKER_URL "https://kestrafold.example"
#endif

namespace {

// Points one of the form's slots (the run record, the programs) at a run's for as long as the
// run lasts, also when it stops early.
template <typename Kept> class ForTheRun {
public:
    ForTheRun(Kept*& slot, Kept& kept) : slot_(slot) { slot_ = &kept; }
    ForTheRun(const ForTheRun&) = delete;
    ForTheRun& operator=(const ForTheRun&) = delete;
    ~ForTheRun() { slot_ = nullptr; }

private:
    Kept*& slot_;
};

// Points the form's undo recorder at a run's recorder while the rows are applied, and keeps what
// it took down for /undo when they are done, also when a bad number stops the run half-way.
class RecordingForUndo {
public:
    RecordingForUndo(kf::UndoRecorder*& slot, kf::UndoRecorder& recorder)
        : slot_(slot), recorder_(recorder) {
        slot_ = &recorder;
    }
    RecordingForUndo(const RecordingForUndo&) = delete;
    RecordingForUndo& operator=(const RecordingForUndo&) = delete;
    // Detaches the recorder from the form before keeping its contents, so no later ApplyRule call
    // can add to it.
    ~RecordingForUndo() {
        slot_ = nullptr;
        kf::KeepForUndo(recorder_);
    }

private:
    kf::UndoRecorder*& slot_;
    // Only a reference, so the recorder must be declared before this guard and outlive it.
    kf::UndoRecorder& recorder_;
};

} // namespace

void TForm1::btnKestrafoldClick(TObject&) {
    numbersAreVisibleFrame = kf::ReadNumbersAreVisibleFrame();
    kf::RunRecord record;
    record.areas = kf::EnumerateMonitorAreas();
    record.monitors = kf::FullRects(record.areas);
    const ForTheRun recording(runRecord_, record);
    kf::WindowPrograms programs;
    const ForTheRun readingPrograms(programs_, programs);
    {
        kf::Win32WindowSnapshots snapshots;
        kf::UndoRecorder undo(snapshots);
        const RecordingForUndo recordingForUndo(undoRecorder_, undo);
        ApplyRule(txtProgram1.Text(), txtTop1.Text(), txtLeft1.Text(), txtBottom1.Text(),
                  txtRight1.Text(), chkMax1.Checked());
        ApplyRule(txtProgram2.Text(), txtTop2.Text(), txtLeft2.Text(), txtBottom2.Text(),
                  txtRight2.Text(), chkMax2.Checked());
        ApplyRule(txtProgram3.Text(), txtTop3.Text(), txtLeft3.Text(), txtBottom3.Text(),
                  txtRight3.Text(), chkMax3.Checked());
        ApplyRule(txtProgram4.Text(), txtTop4.Text(), txtLeft4.Text(), txtBottom4.Text(),
                  txtRight4.Text(), chkMax4.Checked());
        ApplyRule(txtProgram5.Text(), txtTop5.Text(), txtLeft5.Text(), txtBottom5.Text(),
                  txtRight5.Text(), chkMax5.Checked());
        ApplyRule(txtProgram6.Text(), txtTop6.Text(), txtLeft6.Text(), txtBottom6.Text(),
                  txtRight6.Text(), chkMax6.Checked());
        ApplyRule(txtProgram7.Text(), txtTop7.Text(), txtLeft7.Text(), txtBottom7.Text(),
                  txtRight7.Text(), chkMax7.Checked());
        ApplyRule(txtProgram8.Text(), txtTop8.Text(), txtLeft8.Text(), txtBottom8.Text(),
                  txtRight8.Text(), chkMax8.Checked());
        // One more look at what the run placed: a program may have put its window back since.
        if (recheckWait) {
            kf::Win32WindowOps windows;
            kf::Win32FrameReader frames;
            // Through the record too: a window placed again that does not answer in time may
            // still take it in, so it stays in the record for /undo.
            kf::RecordingWindowOps recordingAgain(windows, undo);
            kf::VisibleFrameOps numbers(recordingAgain, frames, numbersAreVisibleFrame);
            kf::RecheckPlaced(record.reports, numbers, record.monitors, recheckWait);
        }
    }
    // Line 1 says what the run did, and whether the list missed a window open now.
    std::u16string firstLine = kf::RunSummary(record.reports);
    const std::vector<kf::RuleTexts> rows{
        {txtProgram1.Text(), txtTop1.Text(), txtLeft1.Text(), txtBottom1.Text(), txtRight1.Text()},
        {txtProgram2.Text(), txtTop2.Text(), txtLeft2.Text(), txtBottom2.Text(), txtRight2.Text()},
        {txtProgram3.Text(), txtTop3.Text(), txtLeft3.Text(), txtBottom3.Text(), txtRight3.Text()},
        {txtProgram4.Text(), txtTop4.Text(), txtLeft4.Text(), txtBottom4.Text(), txtRight4.Text()},
        {txtProgram5.Text(), txtTop5.Text(), txtLeft5.Text(), txtBottom5.Text(), txtRight5.Text()},
        {txtProgram6.Text(), txtTop6.Text(), txtLeft6.Text(), txtBottom6.Text(), txtRight6.Text()},
        {txtProgram7.Text(), txtTop7.Text(), txtLeft7.Text(), txtBottom7.Text(), txtRight7.Text()},
        {txtProgram8.Text(), txtTop8.Text(), txtLeft8.Text(), txtBottom8.Text(), txtRight8.Text()}};
    if (const auto unlisted = kf::UnlistedMatch(
            rows, ListBox1.Lines(), [] { return kf::SurveyWindowTitles().TakeLines(); })) {
        firstLine += u' ';
        firstLine += kf::StaleListNote(*unlisted);
    }
    if (chkMinimize.Checked())
        Application().Minimize();
    SetForegroundWindow(Handle());
    Application().ShowMessageBox(kf::ClosingMessage(firstLine, KF_MAKER_URL), MB_OK);
}

void TForm1::ApplyRule(const std::u16string& title, const std::u16string& first,
                       const std::u16string& second, const std::u16string& third,
                       const std::u16string& fourth, bool maximize) {
    kf::Win32WindowOps windows(kf::Activation::Foreground, programs_);
    kf::Win32FrameReader frames;
    if (runRecord_)
        ++runRecord_->row;
    // The row parsed into its rule as every run parses it; its run keeps the button's order of
    // calls (a bad number is met after the first window is restored).
    const kf::Rule rule = kf::RuleFromTexts(runRecord_ ? runRecord_->row : 0,
                                            {title, first, second, third, fourth}, maximize);
    if (undoRecorder_) {
        kf::RecordingWindowOps recording(windows, *undoRecorder_);
        kf::VisibleFrameOps numbers(recording, frames, numbersAreVisibleFrame);
        kf::RunRule(rule, ListBox1.Lines(), numbers, runRecord_);
        return;
    }
    kf::VisibleFrameOps numbers(windows, frames, numbersAreVisibleFrame);
    kf::RunRule(rule, ListBox1.Lines(), numbers, runRecord_);
}

std::optional<kf::WindowRect> TForm1::FindWindowRect(const std::u16string& title) {
    return kf::FindWindowRectByTitle(title, numbersAreVisibleFrame);
}

// Goes through the whole list without stopping, so if several lines were selected the last one
// would win. An empty list or no selection gives an empty string.
std::u16string TForm1::GetSelectedWindowLine() {
    std::u16string line;
    const int count = ListBox1.Count();
    for (int index = 0; index < count; ++index)
        if (ListBox1.Selected(index))
            line = ListBox1.Line(index);
    return line;
}

void TForm1::CopyWindowToRow(TEdit& title, TEdit& first, TEdit& second, TEdit& third,
                             TEdit& fourth) {
    title.SetText(GetSelectedWindowLine());
    numbersAreVisibleFrame = kf::ReadNumbersAreVisibleFrame();
    const auto numbers = kf::CaptureNumberTexts(FindWindowRect(title.Text()));
    first.SetText(numbers[0]);
    second.SetText(numbers[1]);
    third.SetText(numbers[2]);
    fourth.SetText(numbers[3]);
}

// Empties the five texts but leaves the maximize tick alone. The emptied row is what SaveSettings
// stores when the form is destroyed.
void TForm1::ClearRuleRow(TEdit& title, TEdit& first, TEdit& second, TEdit& third, TEdit& fourth) {
    title.SetText(u"");
    first.SetText(u"");
    second.SetText(u"");
    third.SetText(u"");
    fourth.SetText(u"");
}

// Each copy handler only names its row's boxes; all five must carry the same number, or one
// window's values would be spread over two rows.
void TForm1::btnCopy1Click(TObject&) {
    CopyWindowToRow(txtProgram1, txtTop1, txtLeft1, txtBottom1, txtRight1);
}
void TForm1::btnCopy2Click(TObject&) {
    CopyWindowToRow(txtProgram2, txtTop2, txtLeft2, txtBottom2, txtRight2);
}
void TForm1::btnCopy3Click(TObject&) {
    CopyWindowToRow(txtProgram3, txtTop3, txtLeft3, txtBottom3, txtRight3);
}
void TForm1::btnCopy4Click(TObject&) {
    CopyWindowToRow(txtProgram4, txtTop4, txtLeft4, txtBottom4, txtRight4);
}
void TForm1::btnCopy5Click(TObject&) {
    CopyWindowToRow(txtProgram5, txtTop5, txtLeft5, txtBottom5, txtRight5);
}
void TForm1::btnCopy6Click(TObject&) {
    CopyWindowToRow(txtProgram6, txtTop6, txtLeft6, txtBottom6, txtRight6);
}
void TForm1::btnCopy7Click(TObject&) {
    CopyWindowToRow(txtProgram7, txtTop7, txtLeft7, txtBottom7, txtRight7);
}
void TForm1::btnCopy8Click(TObject&) {
    CopyWindowToRow(txtProgram8, txtTop8, txtLeft8, txtBottom8, txtRight8);
}

// The clear handlers follow the same pattern and act at once, without asking.
void TForm1::btnClear1Click(TObject&) {
    ClearRuleRow(txtProgram1, txtTop1, txtLeft1, txtBottom1, txtRight1);
}
void TForm1::btnClear2Click(TObject&) {
    ClearRuleRow(txtProgram2, txtTop2, txtLeft2, txtBottom2, txtRight2);
}
void TForm1::btnClear3Click(TObject&) {
    ClearRuleRow(txtProgram3, txtTop3, txtLeft3, txtBottom3, txtRight3);
}
void TForm1::btnClear4Click(TObject&) {
    ClearRuleRow(txtProgram4, txtTop4, txtLeft4, txtBottom4, txtRight4);
}
void TForm1::btnClear5Click(TObject&) {
    ClearRuleRow(txtProgram5, txtTop5, txtLeft5, txtBottom5, txtRight5);
}
void TForm1::btnClear6Click(TObject&) {
    ClearRuleRow(txtProgram6, txtTop6, txtLeft6, txtBottom6, txtRight6);
}
void TForm1::btnClear7Click(TObject&) {
    ClearRuleRow(txtProgram7, txtTop7, txtLeft7, txtBottom7, txtRight7);
}
void TForm1::btnClear8Click(TObject&) {
    ClearRuleRow(txtProgram8, txtTop8, txtLeft8, txtBottom8, txtRight8);
}
