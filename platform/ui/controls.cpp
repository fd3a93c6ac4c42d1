#include "platform/ui/controls.h"

#include "core/error.h"
#include "platform/ui/accessible_name.h"
#include "platform/wide.h"

#include <oleacc.h>

namespace kf {
namespace {

// MulDiv rounds to the nearest pixel: 13 at 120 DPI is 16.25 and gives 16.
int Scale(int length, int dpi) {
    return MulDiv(length, dpi, 96);
}

} // namespace

TControl::TControl(std::u16string name, std::u16string className)
    : name_(std::move(name)), className_(std::move(className)) {}

TControl::~TControl() {
    if (handle_ && IsWindow(handle_))
        TakeAccessibleIdentityBack(handle_);
}

void TControl::SetDesign(Bounds bounds, int tabOrder) {
    design_ = bounds;
    tabOrder_ = tabOrder;
}

const std::u16string& TControl::InitialText() const {
    // Static because callers receive a reference, which must outlive the call.
    static const std::u16string empty;
    return empty;
}

void TControl::Create(HWND parent, int id, HFONT font) {
    // Every control is its own group, so arrow keys never move the focus between controls.
    DWORD style = WS_CHILD | WS_GROUP | Style();
    if (tabOrder_ >= 0)
        style |= WS_TABSTOP;
    if (visible_)
        style |= WS_VISIBLE;
    if (!enabled_)
        style |= WS_DISABLED;
    handle_ = CreateWindowExW(ExStyle(), WindowClass(), AsWide(InitialText()), style, design_.left,
                              design_.top, design_.width, design_.height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!handle_)
        throw Error(u"Error creating window");
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Without its name and role the control still works, and is read as before.
    accessible_.role = AccessibleRole();
    GiveAccessibleIdentity(handle_, accessible_);
    AfterCreate();
}

void TControl::ApplyScale(int dpi, int fontGrowth) {
    const int left = Scale(design_.left, dpi);
    const int top = Scale(design_.top, dpi);
    // Scales the edges and subtracts, so controls that touch in the design still touch. With left
    // 3 and width 10 at 120 DPI, the edges are 4 and 16 and the width is 12, where scaling 10
    // alone would give 13.
    const int width = Scale(design_.left + design_.width, dpi) - left;
    int height = Scale(design_.top + design_.height, dpi) - top;
    // The font decides this height, not the DPI: design height 21 with a growth of 5 gives 26.
    if (SizesToFont())
        height = design_.height + fontGrowth;
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    AfterScale(dpi);
}

std::u16string TControl::GetWindowTextValue() const {
    const int length = GetWindowTextLengthW(handle_);
    if (length <= 0)
        return {};
    // One character more than the text, for the terminating null; the buffer is then cut to what
    // was really copied.
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(handle_, buffer.data(), length + 1);
    buffer.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return FromWide(buffer);
}

void TControl::SetWindowTextValue(const std::u16string& text) {
    SetWindowTextW(handle_, AsWide(text));
}

// --- Roles: those of Windows' standard object for each kind ---

long TLabel::AccessibleRole() const {
    return ROLE_SYSTEM_STATICTEXT;
}
long TEdit::AccessibleRole() const {
    return ROLE_SYSTEM_TEXT;
}
long TCheckBox::AccessibleRole() const {
    return ROLE_SYSTEM_CHECKBUTTON;
}
long TButton::AccessibleRole() const {
    return ROLE_SYSTEM_PUSHBUTTON;
}
long TListBox::AccessibleRole() const {
    return ROLE_SYSTEM_LIST;
}
long TMemo::AccessibleRole() const {
    return ROLE_SYSTEM_TEXT;
}

// --- TLabel ---

void TLabel::AfterScale(int) {
    HWND label = Handle();
    HDC dc = GetDC(label);
    if (!dc)
        return;
    // A fresh device context holds the system font, so the label's own must be selected for the
    // measurement and taken out again before release.
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, AsWide(caption_), static_cast<int>(caption_.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    RECT rect{};
    GetClientRect(label, &rect);
    // Only ever widens, keeping position and height; a label already wide enough stays as it is.
    if (extent.cx > rect.right)
        SetWindowPos(label, nullptr, 0, 0, extent.cx, rect.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- TEdit ---

void TEdit::AfterCreate() {
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0); // no limit of its own
    // The window received this text at creation and holds it from now on.
    text_.clear();
}

std::u16string TEdit::Text() const {
    return Handle() ? GetWindowTextValue() : text_;
}

void TEdit::SetText(std::u16string text) {
    if (Handle())
        SetWindowTextValue(text);
    else
        text_ = std::move(text);
}

// --- TCheckBox ---

void TCheckBox::AfterCreate() {
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A click changes the window's state but not checked_, so the window is asked once it exists.
bool TCheckBox::Checked() const {
    if (!Handle())
        return checked_;
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
    checked_ = checked;
    if (Handle())
        SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// --- TButton ---

void TButton::ShowDefaultFrame(bool show) {
    // The message replaces the button's style bits, so BS_NOTIFY must be sent along or it would be
    // lost. IsDefault is unaffected.
    SendMessageW(Handle(), BM_SETSTYLE, (show ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY,
                 TRUE);
}

// --- TListBox ---

void TListBox::AfterScale(int dpi) {
    SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, MulDiv(itemHeight_, dpi, 96));
}

void TListBox::Clear() {
    SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
}

void TListBox::BeginUpdate() {
    if (updateDepth_++ == 0)
        SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListBox::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate does nothing. Turning redraw on doesn't paint
    // earlier changes, hence the invalidation.
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
        SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TListBox::AppendLines(const std::vector<std::u16string>& lines) {
    HWND list = Handle();
    std::size_t characters = 0;
    for (const auto& line : lines)
        characters += line.size() + 1;
    // Ends the update also when a refused line raises the error below.
    const ListBoxUpdate update(*this);
    // Reserves room in bytes, terminators included: lines of 3 and 5 characters count as 10, or 20
    // bytes. The result can be ignored, as a lack of memory shows up when a line is added.
    SendMessageW(list, LB_INITSTORAGE, lines.size(), characters * sizeof(wchar_t));
    for (const auto& line : lines) {
        const LRESULT index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AsWide(line)));
        if (index == LB_ERR || index == LB_ERRSPACE)
            throw Error(u"Unable to insert a line");
    }
}

int TListBox::Count() const {
    return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
}

std::u16string TListBox::Line(int index) const {
    const LRESULT length = SendMessageW(Handle(), LB_GETTEXTLEN, index, 0);
    // An index out of range gives an empty string, just as an empty line does.
    if (length == LB_ERR || length <= 0)
        return {};
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(Handle(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return FromWide(buffer);
}

bool TListBox::HoldsLines(const std::vector<std::u16string>& lines) const {
    // Comparing the counts first keeps Line within range, where an empty result really means an
    // empty line.
    if (Count() != static_cast<int>(lines.size()))
        return false;
    for (std::size_t index = 0; index < lines.size(); ++index)
        if (Line(static_cast<int>(index)) != lines[index])
            return false;
    return true;
}

std::vector<std::u16string> TListBox::Lines() const {
    std::vector<std::u16string> lines;
    const int count = Count();
    // Count is negative when the list box reports an error; cast unchecked, it would ask for a
    // huge reserve.
    lines.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int index = 0; index < count; ++index)
        lines.push_back(Line(index));
    return lines;
}

bool TListBox::Selected(int index) const {
    // LB_ERR is negative, so an invalid index counts as not selected.
    return SendMessageW(Handle(), LB_GETSEL, index, 0) > 0;
}

void TListBox::SetTopIndex(int index) {
    SendMessageW(Handle(), LB_SETTOPINDEX, index, 0);
}

void TListBox::SetItemIndex(int index) {
    SendMessageW(Handle(), LB_SETCURSEL, index, 0);
}

// --- TMemo ---

void TMemo::SetLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    // Separators go between lines only: "a" and "b" give "a\r\nb", and an empty list clears the
    // text.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u"\r\n";
        text += lines[i];
    }
    if (Handle())
        SetWindowTextValue(text);
    else
        text_ = std::move(text);
}

} // namespace kf
