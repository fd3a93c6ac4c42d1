#pragma once
// One icon in the notification area, with its tooltip; its mouse events arrive at the owner
// window as `callbackMessage` (NOTIFYICON_VERSION_4: LOWORD(lParam) is the event).

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace kf {

class TrayIcon {
public:
    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() { Remove(); }

    // Adds the icon (the program's "MAINICON"); false when there is no notification area to
    // take it yet: the owner then calls Restore again a little later.
    bool Add(HWND owner, UINT callbackMessage, const std::u16string& tooltip);
    // Keeps the tooltip for when the icon is shown, if it is not yet.
    void SetTooltip(const std::u16string& tooltip);
    // Shows the icon again after "TaskbarCreated" (a new taskbar, or the same one after a DPI
    // change, which still has it), or after a failed add; false while it cannot be shown.
    bool Restore();
    bool Shown() const { return added_; }
    // A balloon by the icon (a notification on Windows 10 and 11), with a warning sign (or, not
    // `warning`, the sign of a plain message); nothing while the icon is not shown.
    void ShowBalloon(const std::u16string& title, const std::u16string& text, bool warning = true);
    // Removes the icon whether or not the last add was known to take.
    void Remove() noexcept;

    // The message the shell broadcasts when the taskbar has been (re)created.
    static UINT TaskbarCreatedMessage();

private:
    NOTIFYICONDATAW Data(UINT flags) const;

    HWND owner_ = nullptr;
    UINT callbackMessage_ = 0;
    HICON icon_ = nullptr;
    std::u16string tooltip_;
    bool added_ = false;
};

// Shows `menu` at the cursor for the icon's owner and returns the chosen command (0: none).
// The owner becomes the foreground window for the time, as the shell requires for the menu to
// close when the user clicks elsewhere.
UINT TrackTrayMenu(HWND owner, HMENU menu);

} // namespace kf
