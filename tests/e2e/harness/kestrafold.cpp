// Kestrafold.exe as the tests see it: started fresh, found by its windows, ended for sure.

#include "harness.h"

#include <sstream>

namespace kfe2e {

// The control's name follows "Kestrafold" without a separator, so "txtTop3" gives a key that ends
// in "\KestrafoldtxtTop3", directly under the settings root.
std::wstring SettingsKey(std::string_view controlName) {
    return std::wstring(Kestrafold::kSettingsRoot) + L"\\Kestrafold" + Widen(controlName);
}

// Asks for a normal close first and gives it 5 s; whatever is still running after that is
// terminated. MainWindow() in the condition also refreshes main_, which the post then uses. The
// lookups can throw, and an exception must not leave a destructor, so the handler goes straight to
// termination.
Kestrafold::~Kestrafold() {
    try {
        if (!Running()) {
            return;
        }
        // An open message box would swallow the close request: end the process instead.
        if (!FindMessageBox() && MainWindow()) {
            main_.Post(WM_CLOSE);
            if (process_.WaitForExit(5s)) {
                return;
            }
        }
        process_.Terminate();
    } catch (...) {
        process_.Terminate();
    }
}

// With waitForMainWindow off this returns as soon as the process is started, and the lookups below
// may find no window yet. With it on, the main window must exist and be visible within 20 s.
void Kestrafold::Start(const StartOptions& options) {
    if (Settings().kestrafoldPath.empty()) {
        throw HarnessError("no path of Kestrafold.exe given (--kestrafold=PATH)");
    }
    if (options.clearSettings) {
        // Has to come before the process starts, or the program could read the settings of an
        // earlier run.
        registry::DeleteTree(kSettingsRoot);
    }
    // Only recorded here, not handed to the process. Zero or a negative value selects the system's
    // density.
    dpi_ = options.dpi > 0 ? options.dpi : SystemDpi();
    process_.Start(Settings().kestrafoldPath, L"", options.showCommand);
    if (options.waitForMainWindow &&
        !WaitUntil([&] { return MainWindow() && main_.Visible(); }, 20s)) {
        std::ostringstream text;
        text << "the main window of Kestrafold did not show within 20 s";
        // The two usual causes are told apart for the error text: the program has ended, or it is
        // held up by a message box.
        if (!Running()) {
            text << " (the process ended with code " << ExitCode() << ")";
        } else if (auto box = FindMessageBox()) {
            text << " (a message box is open: \"" << Narrow(box->text) << "\")";
        }
        throw HarnessError(text.str());
    }
}

namespace {

// Returns the first top-level window whose class matches exactly, case included, or an empty
// Window if there is none.
Window FindByClass(DWORD processId, std::wstring_view className) {
    for (const Window& window : TopLevelWindowsOf(processId)) {
        if (window.ClassName() == className) {
            return window;
        }
    }
    return Window();
}

} // namespace

Window Kestrafold::AppWindow() const {
    if (!app_.Exists()) {
        app_ = FindByClass(Pid(), L"TApplication");
    }
    return app_;
}

// The found window is kept and looked up again only once it no longer exists. The result is empty
// while the program has no such window, so callers that need one must test it.
Window Kestrafold::MainWindow() const {
    if (!main_.Exists()) {
        main_ = FindByClass(Pid(), L"TForm1");
    }
    return main_;
}

// Controls are found by place, not by name: the layout gives the window class and the scaled left
// and top, and exactly one child must have both. Size and text are not compared, so a control with
// a wrong width is still found.
Window Kestrafold::Control(std::string_view name) const {
    const ControlDesign& design = ExpectedControl(name);
    const Window main = MainWindow();
    if (!main) {
        throw HarnessError("Kestrafold has no main window");
    }
    const int left = Scale(design.left);
    const int top = Scale(design.top);
    const std::wstring_view className = WindowClassOf(design.kind);
    std::vector<Window> found;
    std::ostringstream others;
    for (const Window& child : main.Children()) {
        // Window class names are case-insensitive in Win32, hence the comparison without case.
        if (_wcsicmp(child.ClassName().c_str(), std::wstring(className).c_str()) != 0) {
            continue;
        }
        const Rect rect = child.RectIn(main);
        if (rect.left == left && rect.top == top) {
            found.push_back(child);
        } else if (std::abs(rect.left - left) <= 8 && std::abs(rect.top - top) <= 8) {
            others << " " << rect;
        }
    }
    if (found.size() == 1) {
        return found.front();
    }
    std::ostringstream text;
    text << (found.empty() ? "no" : "more than one") << " \"" << Narrow(className)
         << "\" control at " << left << ", " << top << " for " << name << " (at " << dpi_
         << " DPI)";
    if (!others.str().empty()) {
        text << "; near it:" << others.str();
    }
    throw HarnessError(text.str());
}

// Hands the key to the focused control without bringing the main window forward. For keys with
// modifiers use SendKey, which goes through the system's input queue.
void Kestrafold::PressKey(UINT virtualKey) const {
    // Right after a box closes the focus may still be on its way back.
    Window focus;
    if (!WaitUntil([&] { return static_cast<bool>(focus = Focused()); }, 5s)) {
        throw HarnessError("no control of Kestrafold has the focus");
    }
    focus.PostKey(virtualKey);
}

namespace {

INPUT KeyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The scan code only accompanies the key; without KEYEVENTF_SCANCODE the virtual key decides
    // which one is pressed.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void SendInputs(std::vector<INPUT>& inputs) {
    // All events go in with one call, so that no other input can come between them. A count below
    // the number asked for means that some were not inserted.
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size()) {
        throw HarnessError("SendInput took " + std::to_string(sent) + " of " +
                           std::to_string(inputs.size()) + " inputs");
    }
}

// SendInput delivers to whichever window is in the foreground, so this must succeed before any
// input is sent. Success is judged by a later poll that sees the window there, not by the result
// of SetForegroundWindow.
void BringForward(const Window& main) {
    if (!WaitUntil([&] {
            if (ForegroundWindow() == main) {
                return true;
            }
            SetForegroundWindow(main.Handle());
            return false;
        })) {
        std::ostringstream text;
        text << "the main window does not come to the foreground (it is " << ForegroundWindow()
             << ")";
        throw HarnessError(text.str());
    }
}

} // namespace

// Modifiers go down before the key and up after it, so none stays pressed. Control and Shift with
// A make six events: Shift down, Control down, A down, A up, Shift up, Control up.
void Kestrafold::SendKey(UINT virtualKey, unsigned modifiers) const {
    BringForward(MainWindow());
    const std::pair<unsigned, WORD> modifierKeys[] = {
        {kShift, VK_SHIFT}, {kControl, VK_CONTROL}, {kAlt, VK_MENU}};
    std::vector<INPUT> inputs;
    for (const auto& [flag, key] : modifierKeys) {
        if (modifiers & flag) {
            inputs.push_back(KeyInput(key, false));
        }
    }
    inputs.push_back(KeyInput(static_cast<WORD>(virtualKey), false));
    inputs.push_back(KeyInput(static_cast<WORD>(virtualKey), true));
    for (const auto& [flag, key] : modifierKeys) {
        if (modifiers & flag) {
            inputs.push_back(KeyInput(key, true));
        }
    }
    SendInputs(inputs);
}

void Kestrafold::TypeText(std::wstring_view text) const {
    BringForward(MainWindow());
    std::vector<INPUT> inputs;
    // Each UTF-16 unit becomes a press and a release that carry the character itself, independent
    // of the keyboard layout; "ab" makes four events. The virtual key must stay 0 for
    // KEYEVENTF_UNICODE.
    for (wchar_t unit : text) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    SendInputs(inputs);
}

Window Kestrafold::PressKeyAndWaitForFocusChange(UINT virtualKey) const {
    // Must be read before the key is pressed, or a quick focus change would be missed.
    const Window before = Focused();
    PressKey(virtualKey);
    Window after;
    if (!WaitUntil(
            [&] {
                after = Focused();
                // A moment in which no control has the focus does not count as the change.
                return after && after != before;
            },
            kDefaultTimeout, 5ms)) {
        std::ostringstream text;
        text << "the focus stayed on " << before << " after key " << virtualKey;
        throw HarnessError(text.str());
    }
    // The focus moves in the middle of the key's handling: the program still updates the
    // default frame and the like after that. A message sent now is answered only once the
    // UI thread is back in its message loop, so it has finished with the key.
    MainWindow().Send(WM_NULL);
    return after;
}

std::optional<MessageBoxInfo> Kestrafold::FindMessageBox() const {
    return kfe2e::FindMessageBox(Pid());
}

std::optional<MessageBoxInfo> Kestrafold::WaitForMessageBox(Milliseconds timeout) const {
    return kfe2e::WaitForMessageBox(Pid(), timeout);
}

// Takes the whole timeout when the answer is true; a box that appears ends the wait early with
// false.
bool Kestrafold::NoMessageBoxFor(Milliseconds timeout) const {
    return !WaitForMessageBox(timeout).has_value();
}

std::vector<std::wstring> Kestrafold::WindowList() const {
    return Control("ListBox1").Lines();
}

void Kestrafold::RefreshWindowList() const {
    Control("WL_Refresh").Click();
}

// A program that has already ended counts as closed. If it stays open, for example behind a
// question, the result is false after the timeout and the process is left running.
bool Kestrafold::Close(Milliseconds timeout) {
    if (!Running()) {
        return true;
    }
    MainWindow().Post(WM_CLOSE);
    return WaitForExit(timeout);
}

bool Kestrafold::WaitForExit(Milliseconds timeout) {
    return process_.WaitForExit(timeout);
}

} // namespace kfe2e
