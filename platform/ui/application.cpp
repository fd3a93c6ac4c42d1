/*
 * Carries the program from start to end around a zero-size window that owns the forms. Initialize
 * creates that window and must run before Run, which shows the main form through its handle and
 * then pumps messages. What reaches the window goes through WindowProc to HandleMessage, where
 * minimize, restore and close commands are turned into actions on the main form. Errors raised
 * there or inside Guard end up in the box of ShowException. The end of the loop, the end of the
 * session and the destructor lead to Shutdown, which does its work once.
 */
#include "platform/ui/application.h"

#include "core/error.h"
#include "core/text.h"
#include "platform/system/enumerate.h"
#include "platform/ui/form.h"
#include "platform/ui/window_binding.h"
#include "platform/wide.h"

#include <commctrl.h>

#include <vector>

namespace kf {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

// Disables every enabled window of this thread but one, for as long as it lives, so that every
// window of the program waits for a message box, not only its owner.
class OtherWindowsDisabled {
public:
    explicit OtherWindowsDisabled(HWND except) {
        try {
            ForEachThreadWindow(GetCurrentThreadId(), [&](HWND window) {
                // Windows that are already disabled are left out of the list, so the destructor
                // doesn't enable one that was disabled for another reason, such as an outer
                // message box still open.
                if (window != except && IsWindowEnabled(window)) {
                    disabled_.reserve(disabled_.size() + 1); // before disabling: never lose one
                    EnableWindow(window, FALSE);
                    disabled_.push_back(window);
                }
            });
        } catch (...) {
            // Out of memory: the box is still shown, with the windows disabled so far.
        }
    }
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;
    ~OtherWindowsDisabled() {
        for (HWND window : disabled_)
            EnableWindow(window, TRUE);
    }

private:
    std::vector<HWND> disabled_;
};

} // namespace

TApplication::TApplication() = default;

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &TApplication::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kApplicationClass;
    if (!RegisterClassExW(&windowClass))
        throw Error(u"Error creating window class");

    // Zero size and never drawn: it only carries the taskbar button and owns the forms.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    // The last argument travels in the creation messages, whose lParam WindowProc passes to
    // BoundObject.
    HWND window =
        CreateWindowExW(0, kApplicationClass, AsWide(title_),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                        0, 0, nullptr, nullptr, instance, this);
    if (!window)
        throw Error(u"Error creating window");
    // Until this line has run, WindowProc sends messages to DefWindowProcW, because HandleMessage
    // relies on Handle().
    window_.Reset(window);
}

// A title set before Initialize is only stored; the window then takes it when it is created.
void TApplication::SetTitle(std::u16string title) {
    title_ = std::move(title);
    if (window_)
        SetWindowTextW(window_.Get(), AsWide(title_));
}

// The raw pointer in mainForm_ stays valid as forms_ grows, since the vector moves the owning
// pointers and not the forms.
void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (!mainForm_)
        mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::ShowMainFormAtStart() {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const int requested =
        (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    // Started minimized, only the application window is shown. The main form stays hidden until
    // Restore or BringToFront shows it.
    if (requested == SW_SHOWMINNOACTIVE) {
        ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
        return;
    }
    // Shown without activation, which is left to the main form. Requests other than maximized,
    // SW_HIDE among them, give a normal window.
    ShowWindow(Handle(), SW_SHOWNA);
    mainForm_->ShowFirst(requested == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    ShowMainFormAtStart();
    MSG message{};
    // GetMessageW takes WM_QUIT off the queue here: left there, it would close at once the error
    // box of a failing destruction handler.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A key the form has used is neither translated nor dispatched, so it yields no character
        // message as well.
        if (PreTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Shutdown();
}

void TApplication::Terminate() {
    // Posts WM_QUIT once. A second one would outlast the loop and close a message box opened
    // during Shutdown.
    if (!terminated_) {
        terminated_ = true;
        PostQuitMessage(0);
    }
}

void TApplication::EndSession() {
    // Goes before Terminate, since a WM_QUIT already queued would close the error box of a failing
    // destruction handler.
    Shutdown();
    Terminate(); // should the system let the process go on, the loop ends too
}

void TApplication::Shutdown() noexcept {
    if (shutDown_)
        return;
    // Set before the handler runs: a message box opened there pumps messages, and one of them may
    // call Shutdown again.
    shutDown_ = true;
    if (mainForm_ && mainForm_->Handle()) {
        ShowWindow(mainForm_->Handle(), SW_HIDE);
        mainForm_->RunDestroyHandler();
    }
    // The handler above ran while the form's window still existed. The application window goes
    // last, because the system destroys owned windows together with their owner.
    for (auto& form : forms_)
        form->Destroy();
    window_.Reset();
}

bool TApplication::PreTranslate(MSG& message) {
    if (!mainForm_ || !mainForm_->Handle())
        return false;
    HWND form = mainForm_->Handle();
    // Dialog keys are handled only for the main form and the windows inside it; messages for other
    // windows are dispatched as they come.
    if (message.hwnd != form && !IsChild(form, message.hwnd))
        return false;
    return mainForm_->HandleDialogKey(message);
}

bool TApplication::IsMinimized() const {
    return IsIconic(Handle()) != FALSE;
}

void TApplication::Minimize() {
    // A second call must stop here, or it would record the focus again with the form already
    // hidden.
    if (IsMinimized())
        return;
    if (mainForm_ && mainForm_->Handle()) {
        mainForm_->RememberFocus();
        ShowWindow(mainForm_->Handle(), SW_HIDE);
    }
    ShowWindow(Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
    if (IsMinimized())
        ShowWindow(Handle(), SW_RESTORE);
    // Done even when the application wasn't minimized. The focus is restored last because
    // activating the form can move it.
    if (mainForm_ && mainForm_->Handle()) {
        ShowWindow(mainForm_->Handle(), SW_SHOW);
        SetForegroundWindow(mainForm_->Handle());
        mainForm_->RestoreFocus();
    }
}

void TApplication::BringToFront() {
    if (IsMinimized()) {
        Restore();
        return;
    }
    if (mainForm_ && mainForm_->Handle()) {
        ShowWindow(mainForm_->Handle(), SW_SHOW);
        // A modal box of ours goes in front of the form it belongs to.
        HWND front = GetLastActivePopup(Handle());
        // GetLastActivePopup returns the window it was given when no popup was active later; the
        // main form is then the one to bring forward.
        SetForegroundWindow(front && front != Handle() ? front : mainForm_->Handle());
    }
}

void TApplication::Guard(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Error(u"Unexpected error"));
    }
}

void TApplication::ShowException(const std::exception& error) noexcept {
    try {
        // Error carries its text as UTF-16; the what() of other exceptions is read as UTF-8.
        const auto* own = dynamic_cast<const Error*>(&error);
        std::u16string text = own ? own->message() : FromUtf8(error.what());
        ShowMessageBox(WithClosingFullStop(std::move(text)), MB_OK | MB_ICONSTOP);
    } catch (...) {
        // Nothing sensible is left to do when even the error box cannot be built.
    }
}

int TApplication::ShowMessageBox(const std::u16string& text, UINT flags) noexcept {
    // No window of this thread is active while the user works in another program; the application
    // window is the owner then.
    HWND owner = GetActiveWindow();
    if (!owner || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId())
        owner = Handle();
    // The owner is excepted because MessageBoxW disables and enables it itself. The others are
    // enabled again when this object goes out of scope, after the box has closed.
    const OtherWindowsDisabled others(owner);
    return ::MessageBoxW(owner, AsWide(text), AsWide(title_), flags);
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* application = BoundObject<TApplication>(window, message, lParam);
    if (!application || !application->window_)
        return DefWindowProcW(window, message, wParam, lParam);
    // No exception may pass through the system code that calls a window procedure, so errors are
    // shown here and the message counts as handled.
    try {
        return application->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        application->ShowException(error);
    } catch (...) {
        application->ShowException(Error(u"Unexpected error"));
    }
    return 0;
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND mainWindow = mainForm_ ? mainForm_->Handle() : nullptr;
    // The test for zero keeps WM_NULL, whose number is 0, from matching while no message has been
    // set.
    if (bringToFrontMessage_ && message == bringToFrontMessage_) {
        BringToFront();
        return 0;
    }
    switch (message) {
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself, so 0xF022 must still count as SC_MINIMIZE,
        // 0xF020.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_RESTORE:
            Restore();
            return 0;
        case SC_CLOSE:
            if (mainWindow)
                PostMessageW(mainWindow, WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        // The request goes to the main form, which decides about closing; the application window
        // isn't destroyed here.
        if (mainWindow)
            PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE:
        // Activating the application (task switcher, taskbar) activates its main form.
        if (LOWORD(wParam) != WA_INACTIVE && mainWindow && IsWindowVisible(mainWindow) &&
            IsWindowEnabled(mainWindow)) {
            SetActiveWindow(mainWindow);
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // A zero wParam means that the session goes on after all.
        if (wParam)
            EndSession();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}

} // namespace kf
