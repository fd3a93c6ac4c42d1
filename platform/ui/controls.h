#pragma once
// The controls of a form: a thin layer over the standard Win32 controls. Each control has a name
// and a kind name, a rectangle designed at 96 DPI, and a tab order; the form creates it.

#include "platform/handles.h"
#include "platform/ui/accessible_name.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

class TObject {
public:
    virtual ~TObject() = default;
};

// Lengths in pixels at 96 DPI, relative to the parent's client area.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class TControl : public TObject {
public:
    TControl(std::u16string name, std::u16string className);
    // A window that outlives its control (a form destroyed after its derived part) no longer
    // reads the control's accessible name.
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::u16string& Name() const noexcept { return name_; }
    const std::u16string& ClassName() const noexcept { return className_; }
    HWND Handle() const noexcept { return handle_; }

    // Design-time settings; they take effect when the form creates the control.
    void SetDesign(Bounds bounds, int tabOrder = -1);
    void SetVisible(bool visible) { visible_ = visible; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // What screen readers call the control where its caption, or the caption before it, does
    // not say it; empty: the system's own name. Takes effect when the control is created.
    void SetAccessibleName(std::u16string name) { accessible_.name = std::move(name); }
    const std::u16string& AccessibleName() const noexcept { return accessible_.name; }
    const Bounds& DesignBounds() const noexcept { return design_; }
    int TabOrder() const noexcept { return tabOrder_; }
    bool Visible() const noexcept { return visible_; }

    // Creates the window control with the form's font; `id` is its command identifier.
    void Create(HWND parent, int id, HFONT font);
    // Places the control at its design rectangle scaled from 96 DPI to `dpi`; edit boxes and
    // labels then take the height their scaled font needs (`fontGrowth` pixels over design).
    void ApplyScale(int dpi, int fontGrowth);

    std::function<void(TObject&)> OnClick;

protected:
    virtual const wchar_t* WindowClass() const = 0;
    virtual DWORD Style() const = 0;
    virtual DWORD ExStyle() const { return 0; }
    virtual const std::u16string& InitialText() const;
    virtual void AfterCreate() {}
    virtual bool SizesToFont() const { return false; }
    virtual void AfterScale(int /*dpi*/) {}
    // The kind's role for screen readers (ROLE_SYSTEM_...), as Windows' standard object has it;
    // 0: the standard object's own.
    virtual long AccessibleRole() const { return 0; }

public:
    // The system colour the control is painted on, or -1 for its kind's own.
    virtual int BackgroundSysColor() const { return -1; }

protected:
    std::u16string GetWindowTextValue() const;
    void SetWindowTextValue(const std::u16string& text);

private:
    std::u16string name_;
    std::u16string className_;
    AccessibleIdentity accessible_;
    HWND handle_ = nullptr;
    Bounds design_;
    int tabOrder_ = -1;
    bool visible_ = true;
    bool enabled_ = true;
};

class TLabel final : public TControl {
public:
    explicit TLabel(std::u16string name) : TControl(std::move(name), u"TLabel") {}
    void SetCaption(std::u16string caption) { caption_ = std::move(caption); }

protected:
    const wchar_t* WindowClass() const override { return L"Static"; }
    DWORD Style() const override { return SS_LEFT | SS_NOPREFIX; }
    const std::u16string& InitialText() const override { return caption_; }
    bool SizesToFont() const override { return true; }
    long AccessibleRole() const override;
    void AfterCreate() override { AfterScale(96); }
    // A label is at least as wide as its caption in the current font.
    void AfterScale(int dpi) override;

private:
    std::u16string caption_;
};

class TEdit final : public TControl {
public:
    explicit TEdit(std::u16string name) : TControl(std::move(name), u"TEdit") {}
    std::u16string Text() const;
    void SetText(std::u16string text);

protected:
    const wchar_t* WindowClass() const override { return L"Edit"; }
    DWORD Style() const override { return ES_LEFT | ES_AUTOHSCROLL; }
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    const std::u16string& InitialText() const override { return text_; }
    void AfterCreate() override;
    bool SizesToFont() const override { return true; }
    long AccessibleRole() const override;

private:
    std::u16string text_; // until created
};

class TCheckBox final : public TControl {
public:
    explicit TCheckBox(std::u16string name) : TControl(std::move(name), u"TCheckBox") {}
    void SetCaption(std::u16string caption) { caption_ = std::move(caption); }
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    const wchar_t* WindowClass() const override { return L"Button"; }
    DWORD Style() const override { return BS_AUTOCHECKBOX; }
    const std::u16string& InitialText() const override { return caption_; }
    void AfterCreate() override;
    long AccessibleRole() const override;

private:
    std::u16string caption_;
    bool checked_ = false; // until created
};

class TButton final : public TControl {
public:
    explicit TButton(std::u16string name) : TControl(std::move(name), u"TButton") {}
    void SetCaption(std::u16string caption) { caption_ = std::move(caption); }
    // The form's default button answers Enter wherever the focus is, except on another button.
    void SetDefault(bool isDefault) { default_ = isDefault; }
    bool IsDefault() const noexcept { return default_; }
    // Shows or hides the default frame.
    void ShowDefaultFrame(bool show);
    void SetHandCursor(bool hand) { handCursor_ = hand; }
    bool HandCursor() const noexcept { return handCursor_; }

protected:
    const wchar_t* WindowClass() const override { return L"Button"; }
    DWORD Style() const override {
        return (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY;
    }
    const std::u16string& InitialText() const override { return caption_; }
    long AccessibleRole() const override;

private:
    std::u16string caption_;
    bool default_ = false;
    bool handCursor_ = false;
};

class TListBox final : public TControl {
public:
    explicit TListBox(std::u16string name) : TControl(std::move(name), u"TListBox") {}
    void SetItemHeight(int height) { itemHeight_ = height; }
    int ItemHeight() const noexcept { return itemHeight_; }

    void Clear();
    // Appends the lines in order with one redraw at the end; raises kf::Error when the list
    // box refuses a line (the lines before it stay).
    void AppendLines(const std::vector<std::u16string>& lines);
    // Holds off drawing until the matching EndUpdate; pairs nest, and the list is drawn once
    // when the outermost one ends. Every redraw of a list box under Wine repaints its scroll
    // bar at once, which costs more than filling a few hundred lines.
    void BeginUpdate();
    void EndUpdate();
    int Count() const;
    std::u16string Line(int index) const;
    std::vector<std::u16string> Lines() const;
    // Whether the list holds exactly these lines, in this order.
    bool HoldsLines(const std::vector<std::u16string>& lines) const;
    void SetTopIndex(int index);
    bool Selected(int index) const;
    void SetItemIndex(int index);

protected:
    const wchar_t* WindowClass() const override { return L"ListBox"; }
    DWORD Style() const override {
        return LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | LBS_HASSTRINGS;
    }
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    long AccessibleRole() const override;

    void AfterCreate() override { AfterScale(96); }
    void AfterScale(int dpi) override;

private:
    int itemHeight_ = 13;
    int updateDepth_ = 0;
};

// Holds off a list box's drawing for as long as it lives.
class ListBoxUpdate {
public:
    explicit ListBoxUpdate(TListBox& list) : list_(list) { list_.BeginUpdate(); }
    ListBoxUpdate(const ListBoxUpdate&) = delete;
    ListBoxUpdate& operator=(const ListBoxUpdate&) = delete;
    ~ListBoxUpdate() { list_.EndUpdate(); }

private:
    TListBox& list_;
};

class TMemo final : public TControl {
public:
    explicit TMemo(std::u16string name) : TControl(std::move(name), u"TMemo") {}
    void SetLines(const std::vector<std::u16string>& lines);
    int BackgroundSysColor() const override { return COLOR_INFOBK; }

protected:
    const wchar_t* WindowClass() const override { return L"Edit"; }
    DWORD Style() const override { return ES_LEFT | ES_MULTILINE; }
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    const std::u16string& InitialText() const override { return text_; }
    long AccessibleRole() const override;

private:
    std::u16string text_;
};

} // namespace kf
