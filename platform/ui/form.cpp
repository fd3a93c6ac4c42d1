#include "platform/ui/form.h"

#include "core/context_menu.h"
#include "core/error.h"
#include "platform/ui/application.h"
#include "platform/ui/dpi.h"
#include "platform/ui/window_binding.h"
#include "platform/wide.h"

#include <algorithm>

namespace kf {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 100;

void RegisterFormClass(const std::u16string& name, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A class name can be registered once per module, so a second form with the same name uses the
    // class already there, along with its window procedure.
    if (GetClassInfoExW(instance, AsWide(name), &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour used as a class brush is passed as its index plus one, so that index 0 is
    // not mistaken for no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = AsWide(name);
    if (!RegisterClassExW(&windowClass))
        throw Error(u"Error creating window class");
}

bool IsShiftCtrlOrAltDown() {
    // The high bit of GetKeyState means the key is down; the low bit is only the toggle state and
    // is masked out.
    return (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000) ||
           (GetKeyState(VK_MENU) & 0x8000);
}

} // namespace

TForm::TForm(TApplication& application) : application_(application) {}

TForm::~TForm() {
    Destroy();
}

void TForm::Add(TControl& control) {
    // Only the address is kept and nothing here deletes it, so the control has to stay alive for
    // as long as the form may use it. Its index becomes its control id in Realize.
    components_.push_back(&control);
}

void TForm::Realize(const FormDesign& design) {
    design_ = design;
    RegisterFormClass(design_.windowClass, &TForm::WindowProc);
    RECT outer{0, 0, design_.clientWidth, design_.clientHeight};
    AdjustWindowRectEx(&outer, kFormStyle, FALSE, kFormExStyle);
    HWND window = CreateWindowExW(kFormExStyle, AsWide(design_.windowClass),
                                  AsWide(design_.caption), kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  outer.right - outer.left, outer.bottom - outer.top,
                                  application_.Handle(), nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        throw Error(u"Error creating window");
    // Messages sent while CreateWindowExW runs arrive before this line. WindowProc sees window_
    // still empty and gives them to DefWindowProcW, so HandleMessage does not run with a null
    // Handle().
    window_.Reset(window);

    // The text height at 96 DPI is the baseline from which ApplyDpi works out growth, so it is
    // measured before any scaling. No control has a window yet, so this call sends no WM_SETFONT.
    UpdateFont(96);
    designTextHeight_ = TextHeightOf(window, font_.Get());
    // The id comes from the component index, not from the place in the creation order: component 2
    // gets id 102 even when it is created first. ControlById depends on this.
    for (const std::size_t index : CreationOrder())
        components_[index]->Create(window, kFirstControlId + static_cast<int>(index), font_.Get());

    // Scaling comes before OnCreate, so the handler finds the controls created and CurrentDpi()
    // already set for the monitor the window landed on.
    ApplyDpi(TargetDpiAtCreation());
    application_.Guard([this] {
        if (OnCreate)
            OnCreate(*this);
    });
}

int TForm::TargetDpiAtCreation() const {
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    return DpiNearestTo(rect);
}

// The result is the outer window size, frame included, whose client area is the design size at
// this DPI. A 400 by 300 design at 144 DPI asks for a client area of 600 by 450, and the frame is
// added to that.
SIZE TForm::ClientSizeAt(int dpi) const {
    RECT outer{0, 0, MulDiv(design_.clientWidth, dpi, 96), MulDiv(design_.clientHeight, dpi, 96)};
    AdjustWindowRectForDpi(outer, kFormStyle, kFormExStyle, dpi);
    return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

void TForm::KeepClientSizeAt(int dpi) {
    // The proposed rectangle is exact where the system scales the frame with the density
    // (per-monitor v2); where it does not, the frame keeps its old size and the client area
    // would be off by the difference, so the outer size takes that difference up.
    RECT client{};
    GetClientRect(Handle(), &client);
    const int wantWidth = MulDiv(design_.clientWidth, dpi, 96);
    const int wantHeight = MulDiv(design_.clientHeight, dpi, 96);
    if (client.right == wantWidth && client.bottom == wantHeight)
        return;
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    // The outer size changes by what the client area lacks: with 600 wanted and 584 present, the
    // window grows by 16. A client area that is too large gives a negative difference and shrinks
    // it.
    SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left + wantWidth - client.right,
                 outer.bottom - outer.top + wantHeight - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::UpdateFont(int dpi) {
    HFONT font =
        CreateFontW(MulDiv(design_.fontHeight, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_DONTCARE, AsWide(design_.fontName));
    if (!font)
        throw Error(u"Error creating font");
    // Controls without a window are skipped; during Realize the font exists before they do. A font
    // height of -12 at 96 DPI becomes -18 at 144.
    for (TControl* control : components_)
        if (control->Handle())
            SendMessageW(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    font_.Reset(font); // the old font is freed only once no control uses it
}

void TForm::ApplyDpi(int dpi) {
    // Skipped only when both the old and the new density are 96, where the font made in Realize
    // already fits. The window size below is set in either case.
    if (dpi != dpi_ || dpi != 96) {
        UpdateFont(dpi);
        // Growth is in pixels against the 96 DPI baseline: a text height of 13 there and 20 now
        // gives 7. The new font has to be in font_ before it is measured.
        const int growth = TextHeightOf(Handle(), font_.Get()) - designTextHeight_;
        for (TControl* control : components_)
            control->ApplyScale(dpi, growth);
    }
    // Stored before the resize, so a WM_DPICHANGED with the same value that arrives during
    // SetWindowPos is ignored.
    dpi_ = dpi;
    const SIZE size = ClientSizeAt(dpi);
    SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<std::size_t> TForm::CreationOrder() const {
    // The dialog manager walks the children in z-order, and each new child goes below the ones
    // before it: creating the tab stops first, in tab order, gives the tab order with no
    // reordering afterwards (which cost a SetWindowPos per control). The rest follow in
    // component order.
    std::vector<std::size_t> order;
    order.reserve(components_.size());
    for (std::size_t index = 0; index < components_.size(); ++index)
        if (components_[index]->TabOrder() >= 0)
            order.push_back(index);
    // The sort is stable, so equal tab orders keep component order. Tab orders 1, -1, 0 give the
    // indices 2, 0, 1, the last being the control that is no tab stop.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return components_[a]->TabOrder() < components_[b]->TabOrder();
    });
    for (std::size_t index = 0; index < components_.size(); ++index)
        if (components_[index]->TabOrder() < 0)
            order.push_back(index);
    return order;
}

void TForm::ShowFirst(int showCommand) {
    ShowWindow(Handle(), showCommand);
    UpdateWindow(Handle());
}

void TForm::RunDestroyHandler() {
    application_.Guard([this] {
        if (OnDestroy)
            OnDestroy(*this);
    });
}

void TForm::Destroy() {
    // By now a derived form's controls may be gone: nothing the window receives while it is
    // destroyed may reach this object.
    if (window_)
        SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
    window_.Reset();
}

// Ids outside the range give null, and so does the 0 that GetDlgCtrlID returns for a null window.
// An id alone does not prove that a window is this form's control, which is why OnCommand compares
// the handles as well.
TControl* TForm::ControlById(WORD id) const {
    const int index = static_cast<int>(id) - kFirstControlId;
    if (index < 0 || index >= ComponentCount())
        return nullptr;
    return components_[static_cast<std::size_t>(index)];
}

TButton* TForm::DefaultButton() const {
    for (TControl* control : components_)
        if (auto* button = dynamic_cast<TButton*>(control); button && button->IsDefault())
            return button;
    return nullptr;
}

bool TForm::HandleDialogKey(MSG& message) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && !IsShiftCtrlOrAltDown()) {
        // Enter clicks the focused button, or the default button from any other control.
        TButton* target = nullptr;
        // The parent test rules out a window nested inside a control, whose own id might happen to
        // match one of the form's.
        if (TControl* focused = ControlById(static_cast<WORD>(GetDlgCtrlID(GetFocus())));
            focused && GetParent(focused->Handle()) == Handle())
            target = dynamic_cast<TButton*>(focused);
        if (!target)
            target = DefaultButton();
        // Enter counts as used even when the button has no OnClick. With a disabled or hidden
        // target, the key goes on to IsDialogMessageW instead.
        if (target && IsWindowEnabled(target->Handle()) && IsWindowVisible(target->Handle())) {
            if (target->OnClick)
                application_.Guard([target] { target->OnClick(*target); });
            return true;
        }
    }
    // A true result means the message has already been translated and dispatched, so the caller
    // must not dispatch it again.
    if (!IsDialogMessageW(Handle(), &message))
        return false;
    // Tab may have moved the focus onto or off a button: the frame follows the focus.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB)
        ShowDefaultFrameFor(GetFocus());
    return true;
}

// A focused button takes the default frame from the default button. With null, or with any other
// control focused, the frame goes to the default button, if there is one.
void TForm::ShowDefaultFrameFor(HWND focused) {
    TButton* defaultButton = DefaultButton();
    TControl* control = ControlById(static_cast<WORD>(GetDlgCtrlID(focused)));
    auto* focusedButton = dynamic_cast<TButton*>(control);
    for (TControl* each : components_)
        if (auto* button = dynamic_cast<TButton*>(each))
            button->ShowDefaultFrame(focusedButton ? button == focusedButton
                                                   : button == defaultButton);
}

void TForm::RememberFocus() {
    HWND focused = GetFocus();
    // When the focus is outside the form, the earlier saved window is kept rather than overwritten
    // with null.
    if (focused && IsChild(Handle(), focused))
        savedFocus_ = focused;
}

void TForm::RestoreFocus() {
    HWND target = savedFocus_;
    // The saved window may have been destroyed since, so it is checked before use; otherwise the
    // first tab stop gets the focus. Its text is selected only on the form's first activation.
    if (!target || !IsWindow(target) || !IsChild(Handle(), target)) {
        target = GetNextDlgTabItem(Handle(), nullptr, FALSE);
        if (firstActivation_ && target)
            SendMessageW(target, EM_SETSEL, 0, -1);
    }
    firstActivation_ = false;
    if (target)
        SetFocus(target);
}

void TForm::OnCommand(WORD id, WORD code, HWND controlWindow) {
    TControl* control = ControlById(id);
    if (!control || control->Handle() != controlWindow)
        return;
    switch (code) {
    case BN_CLICKED:
        // The type test matters because a clicked static control sends the same code, 0, as a
        // clicked button.
        if (control->OnClick && dynamic_cast<TButton*>(control))
            application_.Guard([control] { control->OnClick(*control); });
        break;
    case BN_SETFOCUS:
        ShowDefaultFrameFor(controlWindow);
        break;
    case BN_KILLFOCUS:
        ShowDefaultFrameFor(nullptr);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = BoundObject<TForm>(window, message, lParam);
    if (!form || !form->window_)
        return DefWindowProcW(window, message, wParam, lParam);
    // An exception must not pass through the system code that calls a window procedure, so it is
    // shown here and the message counts as handled.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        form->application_.ShowException(error);
    } catch (...) {
        form->application_.ShowException(Error(u"Unexpected error"));
    }
    return 0;
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Handle();
    switch (message) {
    case WM_COMMAND:
        if (lParam)
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            RememberFocus();
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            TControl* control =
                ControlById(static_cast<WORD>(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))));
            auto* button = dynamic_cast<TButton*>(control);
            if (button && button->HandCursor() &&
                button->Handle() == reinterpret_cast<HWND>(wParam)) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        TControl* control =
            ControlById(static_cast<WORD>(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))));
        if (control && control->BackgroundSysColor() >= 0) {
            const int color = control->BackgroundSysColor();
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(color));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(color));
        }
        break;
    }
    case WM_LBUTTONUP:
        application_.Guard([this] {
            if (OnClick)
                OnClick(*this);
        });
        return 0;
    case WM_DPICHANGED: {
        const int dpi = LOWORD(wParam);
        if (dpi != dpi_) {
            ApplyDpi(dpi);
            const RECT proposed = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, proposed.left, proposed.top,
                         proposed.right - proposed.left, proposed.bottom - proposed.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            KeepClientSizeAt(dpi);
        }
        return 0;
    }
    case DM_GETDEFID:
        // The dialog manager gives the default frame back to this button when the focus
        // leaves the buttons.
        if (TButton* button = DefaultButton())
            return MAKELRESULT(GetDlgCtrlID(button->Handle()), DC_HASDEFID);
        return 0;
    case WM_CONTEXTMENU: {
        HWND target = reinterpret_cast<HWND>(wParam);
        TControl* control = ControlById(static_cast<WORD>(GetDlgCtrlID(target)));
        if (!OnContextMenu || !control || control->Handle() != target)
            break;
        std::optional<POINT> screen;
        if (const auto at = ContextMenuPoint(static_cast<std::int64_t>(lParam)))
            screen = POINT{at->x, at->y};
        application_.Guard([this, control, screen] { OnContextMenu(*this, *control, screen); });
        return 0;
    }
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam) && OnSystemMenuPopup)
            application_.Guard([this] { OnSystemMenuPopup(*this); });
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) < 0xF000 && OnSystemCommand) {
            const UINT command = static_cast<UINT>(wParam & 0xFFF0);
            application_.Guard([this, command] { OnSystemCommand(*this, command); });
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            application_.Minimize();
            return 0;
        }
        break;
    case WM_CLOSE:
        application_.Terminate();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            application_.EndSession();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kf
