// The two informative lists: top-level window titles and monitor corners.

#include "app/Unit1.h"

#include "platform/system/monitors.h"
#include "platform/system/window_manager.h"
#include "survey/monitor_lines.h"

void TForm1::WL_RefreshClick(TObject&) {
    const kf::SortedTitleList titles = kf::SurveyWindowTitles();
    const bool empty = titles.Lines().empty();
    if (ListBox1.HoldsLines(titles.Lines())) {
        // The same windows as last time: the list is only taken back to line 0, not redrawn (no
        // flicker, and no repaint of its scroll bar, which under Wine costs as much as the survey).
        if (!empty) {
            ListBox1.SetTopIndex(0);
            ListBox1.SetItemIndex(0);
        }
        return;
    }
    // Emptied, filled and selected out of sight, then drawn once.
    const kf::ListBoxUpdate update(ListBox1);
    ListBox1.Clear();
    ListBox1.AppendLines(titles.Lines());
    if (!empty)
        ListBox1.SetItemIndex(0);
}

void TForm1::ML_RefreshClick(TObject&) {
    ListBox2.Clear();
    ListBox2.AppendLines(kf::MonitorLines(kf::EnumerateMonitorCorners()));
}
