#include "platform/system/tray_icon.h"

#include "platform/system/shell.h"
#include "platform/wide.h"
#include "watcher_decisions/icon_presence.h"

#include <shellapi.h>

#include <algorithm>

namespace kf {
namespace {

constexpr UINT kIconId = 1;

} // namespace

NOTIFYICONDATAW TrayIcon::Data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    // Cut to leave room for the terminator: where szTip holds 128 units, a 200-unit tooltip keeps
    // its first 127.
    const std::size_t length = std::min<std::size_t>(tooltip_.size(), std::size(data.szTip) - 1);
    std::copy_n(tooltip_.begin(), length, data.szTip);
    data.szTip[length] = L'\0';
    return data;
}

bool TrayIcon::Add(HWND owner, UINT callbackMessage, const std::u16string& tooltip) {
    owner_ = owner;
    callbackMessage_ = callbackMessage;
    tooltip_ = tooltip;
    if (!icon_) {
        icon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        if (!icon_)
            icon_ = LoadIconW(nullptr, IDI_APPLICATION);
    }
    return Restore();
}

bool TrayIcon::Restore() {
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    IconCall call = IconCall::Add;
    // NextIconCall picks each step from whether the last one succeeded. NIM_MODIFY serves an icon
    // the taskbar still has, for which NIM_ADD fails.
    while (call == IconCall::Add || call == IconCall::Modify)
        call = NextIconCall(call, NotifyIcon(call == IconCall::Add ? NIM_ADD : NIM_MODIFY, &data) !=
                                      FALSE);
    added_ = call == IconCall::Shown;
    if (added_) {
        // The shell wants the version set again after each add; the layout of the callback's
        // parameters depends on it.
        data.uVersion = NOTIFYICON_VERSION_4;
        NotifyIcon(NIM_SETVERSION, &data);
    }
    return added_;
}

void TrayIcon::SetTooltip(const std::u16string& tooltip) {
    tooltip_ = tooltip;
    if (!added_)
        return;
    NOTIFYICONDATAW data = Data(NIF_TIP | NIF_SHOWTIP);
    NotifyIcon(NIM_MODIFY, &data);
}

void TrayIcon::ShowBalloon(const std::u16string& title, const std::u16string& text, bool warning) {
    if (!added_)
        return;
    NOTIFYICONDATAW data = Data(NIF_INFO);
    const auto copy = [](const std::u16string& from, wchar_t* to, std::size_t size) {
        const std::size_t length = std::min<std::size_t>(from.size(), size - 1);
        std::copy_n(from.begin(), length, to);
        to[length] = L'\0';
    };
    copy(title, data.szInfoTitle, std::size(data.szInfoTitle));
    copy(text, data.szInfo, std::size(data.szInfo));
    data.dwInfoFlags = warning ? NIIF_WARNING : NIIF_INFO;
    NotifyIcon(NIM_MODIFY, &data);
}

void TrayIcon::Remove() noexcept {
    if (owner_) {
        // Also when the last add failed: it may have taken after all, and a ghost icon stays
        // in the notification area until the mouse passes over it.
        NOTIFYICONDATAW data = Data(0);
        NotifyIcon(NIM_DELETE, &data);
        added_ = false;
        owner_ = nullptr;
    }
    if (icon_) {
        DestroyIcon(icon_);
        icon_ = nullptr;
    }
}

UINT TrayIcon::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

UINT TrackTrayMenu(HWND owner, HMENU menu) {
    POINT cursor{};
    GetCursorPos(&cursor);
    SetForegroundWindow(owner);
    // TPM_RETURNCMD makes the choice the return value and TPM_NONOTIFY sends the owner no
    // notification of it, so the caller must act on the result.
    const UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN,
                         cursor.x, cursor.y, owner, nullptr));
    // Lets the menu close properly the next time it is opened.
    PostMessageW(owner, WM_NULL, 0, 0);
    return command;
}

} // namespace kf
