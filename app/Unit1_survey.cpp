// The two informative lists: top-level window titles and monitor corners.

#include "app/Unit1.h"

#include "platform/monitors.h"
#include "platform/window_manager.h"
#include "survey/monitor_lines.h"

void TForm1::WL_RefreshClick(TObject&) {
    // Emptied, filled and selected out of sight, then drawn once.
    const kf::ListBoxUpdate update(ListBox1);
    ListBox1.Clear();
    const kf::SortedTitleList titles = kf::SurveyWindowTitles();
    ListBox1.AppendLines(titles.Lines());
    if (ListBox1.Count() > 0)
        ListBox1.SetItemIndex(0);
}

void TForm1::ML_RefreshClick(TObject&) {
    ListBox2.Clear();
    ListBox2.AppendLines(kf::MonitorLines(kf::EnumerateMonitorCorners()));
}
