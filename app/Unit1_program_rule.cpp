// The window list's shortcut menu: a listed window's program (`notepad.exe`) and its place put
// into the first row with an empty program box, as a rule that names the program.

#include "app/Unit1.h"

#include "core/error.h"
#include "platform/system/frame_setting_store.h"
#include "platform/system/window_program.h"
#include "program_capture/program_capture.h"
#include "rules/capture.h"
#include "rules/row_target.h"
#include "rules/window_program.h"

#include <algorithm>

namespace {

constexpr UINT kCopyProgramCommand = 1;

} // namespace

void TForm1::ListBox1ContextPopup(std::optional<POINT> screen) {
    HWND list = ListBox1.Handle();
    POINT at{};
    if (screen) {
        // A right click selects the line under it first, as in any list.
        at = *screen;
        POINT client = at;
        ScreenToClient(list, &client);
        const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
        if (!HIWORD(hit))
            ListBox1.SetItemIndex(LOWORD(hit));
    } else {
        // From the keyboard: below the selected line, or at the list's corner.
        RECT line{};
        const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (selected == LB_ERR || SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                                               reinterpret_cast<LPARAM>(&line)) == LB_ERR)
            line = RECT{0, 0, 0, 0};
        // A line scrolled out of sight has its place outside the list: the menu stays at the
        // list's edge nearest it.
        RECT client{};
        GetClientRect(list, &client);
        at = POINT{std::clamp(line.left + 8, client.left, client.right),
                   std::clamp(line.bottom, client.top, client.bottom)};
        ClientToScreen(list, &at);
    }

    HMENU menu = CreatePopupMenu();
    if (!menu)
        throw kf::Error(u"The shortcut menu could not be made.");
    const bool lineSelected = !GetSelectedWindowLine().empty();
    AppendMenuW(menu, MF_STRING | (lineSelected ? MF_ENABLED : MF_GRAYED), kCopyProgramCommand,
                L"&Copy into the row as a program rule");
    SetMenuDefaultItem(menu, kCopyProgramCommand, FALSE);
    const UINT command = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, Handle(), nullptr));
    DestroyMenu(menu);
    if (command != kCopyProgramCommand)
        return;
    const auto row = kf::RowForProgramRule(
        {txtProgram1.Text(), txtProgram2.Text(), txtProgram3.Text(), txtProgram4.Text(),
         txtProgram5.Text(), txtProgram6.Text(), txtProgram7.Text(), txtProgram8.Text()});
    if (!row)
        throw kf::Error(u"Every row holds a rule: clear the row to use with its Clear button "
                        u"first");
    switch (*row) {
    case 2:
        return CopyProgramToRow(txtProgram2, txtTop2, txtLeft2, txtBottom2, txtRight2);
    case 3:
        return CopyProgramToRow(txtProgram3, txtTop3, txtLeft3, txtBottom3, txtRight3);
    case 4:
        return CopyProgramToRow(txtProgram4, txtTop4, txtLeft4, txtBottom4, txtRight4);
    case 5:
        return CopyProgramToRow(txtProgram5, txtTop5, txtLeft5, txtBottom5, txtRight5);
    case 6:
        return CopyProgramToRow(txtProgram6, txtTop6, txtLeft6, txtBottom6, txtRight6);
    case 7:
        return CopyProgramToRow(txtProgram7, txtTop7, txtLeft7, txtBottom7, txtRight7);
    case 8:
        return CopyProgramToRow(txtProgram8, txtTop8, txtLeft8, txtBottom8, txtRight8);
    default:
        return CopyProgramToRow(txtProgram1, txtTop1, txtLeft1, txtBottom1, txtRight1);
    }
}

void TForm1::CopyProgramToRow(TEdit& title, TEdit& first, TEdit& second, TEdit& third,
                              TEdit& fourth) {
    const std::u16string line = GetSelectedWindowLine();
    if (line.empty())
        return;
    const std::u16string program = kf::ProgramOfWindowTitled(line);
    const auto text = kf::ProgramRuleText(program);
    // Nothing is changed unless the whole rule can be written: a row half filled from one
    // window and half from another would place the wrong window.
    if (program.empty())
        throw kf::Error(u"The program of the window \"" + line +
                        u"\" could not be read (the window may have closed)");
    if (!text && kf::IsStoreFrameHost(kf::ProgramFileName(program)))
        throw kf::Error(u"The app in the window \"" + line +
                        u"\" cannot be read while it is minimized or starting: restore it, "
                        u"then try again");
    if (!text)
        throw kf::Error(u"The program " + program + u" cannot be named in a rule row");
    numbersAreVisibleFrame = kf::ReadNumbersAreVisibleFrame();
    const auto numbers = kf::CaptureNumberTexts(FindWindowRect(line));
    title.SetText(*text);
    first.SetText(numbers[0]);
    second.SetText(numbers[1]);
    third.SetText(numbers[2]);
    fourth.SetText(numbers[3]);
}
