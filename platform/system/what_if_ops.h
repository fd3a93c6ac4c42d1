#pragma once
// The window-manager calls of a run that changes nothing (`/apply /whatif`): windows are looked
// up as the run looks them up, every call that would change one is left out, and each window is
// described as it stands now, for judging what the run would make of it.

#include "platform/system/window_manager.h"

namespace kf {

class WhatIfWindowOps final : public WindowOps {
public:
    WindowHandle FindByTitle(std::u16string_view title) override {
        return lookup_.FindByTitle(title);
    }
    WindowHandle FindByTitleOfProgram(std::u16string_view title, const RowTarget& target) override {
        return lookup_.FindByTitleOfProgram(title, target);
    }
    std::u16string ProgramOf(WindowHandle window) override { return lookup_.ProgramOf(window); }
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

private:
    Win32WindowOps lookup_; // used for looking windows up only
};

} // namespace kf
