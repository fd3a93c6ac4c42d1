#include "app/visible_frame_menu.h"

#include "app/Unit1.h"
#include "platform/system/frame_setting_store.h"

namespace {

// A system menu command of our own: below 0xF000, the low four bits left to the system.
constexpr UINT kVisibleFrameCommand = 0x0A20;

void TickItem(const TForm1& form) {
    CheckMenuItem(GetSystemMenu(form.Handle(), FALSE), kVisibleFrameCommand,
                  MF_BYCOMMAND | (form.numbersAreVisibleFrame ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

void AddVisibleFrameMenuItem(TForm1& form) {
    HMENU menu = GetSystemMenu(form.Handle(), FALSE);
    if (!menu)
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kVisibleFrameCommand, L"Numbers are the &visible frame");
    TickItem(form);
}

bool HandleVisibleFrameCommand(TForm1& form, UINT command) {
    if (command != kVisibleFrameCommand)
        return false;
    kf::WriteNumbersAreVisibleFrame(!form.numbersAreVisibleFrame);
    form.numbersAreVisibleFrame = !form.numbersAreVisibleFrame;
    TickItem(form);
    return true;
}

void RefreshVisibleFrameItem(TForm1& form) {
    form.numbersAreVisibleFrame = kf::ReadNumbersAreVisibleFrame();
    TickItem(form);
}
