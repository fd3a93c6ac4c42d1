#pragma once
// The application object: the zero-size application window that carries the taskbar button and
// owns the main window, the message loop, minimizing and restoring, and the error box.

#include "platform/handles.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kf {

class TForm;

class TApplication {
public:
    TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    ~TApplication();

    // Registers the window classes and creates the application window.
    void Initialize();
    void SetTitle(std::u16string title);
    const std::u16string& Title() const noexcept { return title_; }
    HWND Handle() const noexcept { return window_.Get(); }

    // Creates a form; the first one created becomes the main form, whose closing ends the run.
    template <typename Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>(*this);
        reference = form.get();
        Adopt(std::move(form));
    }

    // Shows the main form as the process was asked to start, runs the message loop until the
    // main form closes, then hides the main form, runs its destruction handler and ends.
    void Run();
    // Ends the message loop (the main form closing, or the session ending).
    void Terminate();

    bool IsMinimized() const;
    void Minimize();
    void Restore();
    // Shows the main form in front, restoring the application first if it is minimized.
    void BringToFront();
    // A message to the application window that asks for BringToFront (another copy of the
    // program handing over to this one).
    void SetBringToFrontMessage(UINT message) { bringToFrontMessage_ = message; }

    // Runs an event handler; an error it raises is shown in the error box and goes no further.
    void Guard(const std::function<void()>& handler) noexcept;
    // The error box: caption = title, stop icon, OK only; "." added by the usual rule.
    void ShowException(const std::exception& error) noexcept;
    // A modal message box captioned with the title, over the program's active window.
    int ShowMessageBox(const std::u16string& text, UINT flags) noexcept;

    // The session is ending: run the ending sequence now, since the process will not get back to
    // the message loop.
    void EndSession();

private:
    void Adopt(std::unique_ptr<TForm> form);
    void ShowMainFormAtStart();
    void Shutdown() noexcept;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool PreTranslate(MSG& message);

    std::u16string title_;
    UniqueWindow window_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    UINT bringToFrontMessage_ = 0;
    bool terminated_ = false;
    bool shutDown_ = false;
};

} // namespace kf
