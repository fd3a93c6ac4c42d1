#pragma once
// The window-manager calls of a run that changes nothing (`/apply /whatif`): windows are looked
// up as the run looks them up, every call that would change one is left out, and each window is
// described as it stands now, for judging what the run would make of it.

#include "platform/system/window_manager.h"

namespace kf {

class WhatIfWindowOps final : public WindowOps {
public:
    // `keepsMinimized`: the run it stands for is one nobody watches, which keeps a minimized
    // window minimized and ends before it is restored: a maximize rule's window would open at
    // the rule's place unmaximized (SettledWindow::opensUnmaximized), and the report says so.
    explicit WhatIfWindowOps(bool keepsMinimized = false) : keepsMinimized_(keepsMinimized) {}

    WindowHandle FindByTitle(std::u16string_view title) override {
        return lookup_.FindByTitle(title);
    }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        return lookup_.FindByTitleOfProgram(title, target);
    }
    std::u16string ProgramOf(WindowHandle window) override { return lookup_.ProgramOf(window); }
    ProgramNamesEqual ProgramNames() override { return lookup_.ProgramNames(); }
    void Show(WindowHandle, int) override {}
    void Place(WindowHandle, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void BringToForeground(WindowHandle) override {}
    // Whether it answers (a hung window would not be placed) is asked with a message that
    // changes nothing; the rest is read.
    SettledWindow Settle(WindowHandle window) override;
    std::optional<FrameMargins> Margins(WindowHandle window) override {
        return FrameMarginsOf(reinterpret_cast<HWND>(window));
    }
    bool Refuses(WindowHandle window) override { return lookup_.Refuses(window); }
    RefusalReason RefusalReasonFor(WindowHandle window) override {
        return lookup_.RefusalReasonFor(window);
    }

private:
    bool keepsMinimized_;
    Win32WindowOps lookup_; // used for looking windows up only
};

} // namespace kf
