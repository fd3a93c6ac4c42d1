#pragma once
// A form: a top-level window that owns its controls, scales them to the display's pixel density,
// moves the focus with Tab and answers Enter with its default button.

#include "platform/handles.h"
#include "platform/ui/controls.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kf {

class TApplication;

struct FormDesign {
    std::u16string windowClass; // the registered class name of the form's window
    std::u16string caption;
    int clientWidth = 0;  // at 96 DPI
    int clientHeight = 0; // at 96 DPI
    std::u16string fontName;
    int fontHeight = 0; // at 96 DPI, negative: character height
};

class TForm : public TObject {
public:
    explicit TForm(TApplication& application);
    ~TForm() override;

    HWND Handle() const noexcept { return window_.Get(); }
    TApplication& Application() const noexcept { return application_; }

    // The owned components in creation order.
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    TControl& Components(int index) const { return *components_.at(index); }

    std::function<void(TObject&)> OnCreate;
    std::function<void(TObject&)> OnDestroy;
    std::function<void(TObject&)> OnClick;
    // Items of the form's own in the window's system menu: OnSystemCommand gets each command
    // chosen there that is not one of the system's (those are 0xF000 and above), and
    // OnSystemMenuPopup runs as the menu is about to open, to tick or grey the items.
    std::function<void(TObject&, UINT command)> OnSystemCommand;
    std::function<void(TObject&)> OnSystemMenuPopup;
    // A shortcut menu asked for on one of the form's controls: by the right mouse button at
    // `screen`, or from the keyboard (Shift+F10, the menu key) with no point.
    std::function<void(TObject&, TControl& control, std::optional<POINT> screen)> OnContextMenu;

    int CurrentDpi() const noexcept { return dpi_; }

    // Used by the application object.
    void ShowFirst(int showCommand);
    void RunDestroyHandler();
    void Destroy();
    // Enter and Tab; true when the message was used.
    bool HandleDialogKey(MSG& message);
    void RememberFocus();
    void RestoreFocus();

protected:
    // Takes a component; creation order is the order of these calls.
    void Add(TControl& control);
    // Creates the window hidden, then every component in order, scales to the display and runs
    // OnCreate (an error there is shown and ends only the creation handler).
    void Realize(const FormDesign& design);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyDpi(int dpi);
    void UpdateFont(int dpi);
    void KeepClientSizeAt(int dpi);
    int TargetDpiAtCreation() const;
    std::vector<std::size_t> CreationOrder() const;
    void OnCommand(WORD id, WORD code, HWND control);
    TControl* ControlById(WORD id) const;
    TButton* DefaultButton() const;
    void ShowDefaultFrameFor(HWND focused);
    SIZE ClientSizeAt(int dpi) const;

    TApplication& application_;
    std::vector<TControl*> components_;
    // The font is declared first so that it is freed last: the window and its controls use it
    // until the window is gone.
    UniqueFont font_;
    UniqueWindow window_;
    FormDesign design_;
    int dpi_ = 96;
    int designTextHeight_ = 0;
    HWND savedFocus_ = nullptr;
    bool firstActivation_ = true;
};

} // namespace kf
