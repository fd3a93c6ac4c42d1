#pragma once
// End-to-end harness: drives the real Kestrafold.exe from outside, as a user or an automation
// tool would, under Wine. Everything here works across processes; every wait has a timeout.
//
// Failures of the harness itself (a window that never appears, a control that is not where the
// layout says) throw HarnessError, which GoogleTest reports as a failure of the running test.

#include "layout.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kfe2e {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// Long enough for a slow CI machine, short enough that a hang fails the test in seconds.
constexpr Milliseconds kDefaultTimeout = 10s;

class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Settings of the run (from the driver's command line) --------------------------------

struct RunSettings {
    std::wstring kestrafoldPath; // Windows path of Kestrafold.exe
    std::wstring targetPath;     // Windows path of kf_target.exe
};
RunSettings& Settings();

// ---- Small helpers -------------------------------------------------------------------------

// Polls `condition` until it holds or `timeout` passes; returns its last result.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout = kDefaultTimeout,
               Milliseconds poll = 20ms);

std::string Narrow(std::wstring_view text); // UTF-8, for messages
std::wstring Widen(std::string_view utf8);

// MulDiv rounding, as the program scales its 96-DPI layout.
int Scale(int length, int dpi);

// The DPI of the primary display as this (DPI-aware) driver sees it.
int SystemDpi();

// Measures in the main window's font scaled to `dpi`, in whatever face the prefix's fonts put in
// for it: the width of `text` (GetTextExtentPoint32W) and the height of a line (tmHeight).
int TextWidthInWindowFont(std::wstring_view text, int dpi);
int TextHeightOfWindowFont(int dpi);

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect FromSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

// ---- Windows of any process ----------------------------------------------------------------

class Window {
public:
    Window() = default;
    explicit Window(HWND handle) : handle_(handle) {}

    HWND Handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    bool Exists() const;
    friend bool operator==(const Window&, const Window&) = default;

    std::wstring ClassName() const;
    std::wstring Title() const; // GetWindowTextW: no message to the window's thread
    std::wstring Text() const;  // WM_GETTEXT
    void SetText(std::wstring_view text) const;
    LONG Style() const;
    LONG ExStyle() const;
    bool Visible() const;
    bool Enabled() const;
    bool Minimized() const;
    bool Maximized() const;
    DWORD ProcessId() const;
    DWORD ThreadId() const;
    Window Owner() const;
    Window Parent() const;
    std::vector<Window> Children() const; // direct children, in z-order

    Rect ScreenRect() const;                 // GetWindowRect
    Rect ClientRect() const;                 // GetClientRect: 0, 0, width, height
    Rect RectIn(const Window& parent) const; // this window's rectangle in parent's client area

    // Sends `message` with a timeout; throws if the window's thread does not answer.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                 Milliseconds timeout = kDefaultTimeout) const;
    // The same, without throwing: no value when the window did not answer.
    std::optional<LRESULT> TrySend(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                   Milliseconds timeout = kDefaultTimeout) const;
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Buttons and check boxes.
    bool Checked() const;
    void SetChecked(bool checked) const; // BM_SETCHECK: no click, no focus change
    // BM_CLICK, waiting until the click handler has returned. A click that opens a modal box
    // does not return: use PostClick and then wait for the box.
    void Click() const;
    void PostClick() const;

    // List boxes.
    int LineCount() const;
    std::vector<std::wstring> Lines() const;
    int SelectedLine() const; // -1 when none
    void SelectLine(int index) const;
    int ItemHeight() const;

    // Edit boxes: the selection as [start, end).
    std::pair<int, int> TextSelection() const;

    // Keys posted to this window's queue, as if typed while it had the focus.
    void PostKey(UINT virtualKey) const;

private:
    HWND handle_ = nullptr;
};
std::ostream& operator<<(std::ostream& out, const Window& window);

std::vector<Window> TopLevelWindows(); // in EnumWindows order
std::vector<Window> TopLevelWindowsOf(DWORD processId);

// Focus and active window of a GUI thread of any process.
Window FocusedWindow(DWORD threadId);
Window ActiveWindow(DWORD threadId);
Window ForegroundWindow();

// The window list as Kestrafold must build it: every top-level title (at most 255 units) once,
// sorted by CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE), the first one enumerated kept.
std::vector<std::wstring> ExpectedWindowList();

// ---- Message boxes ---------------------------------------------------------------------------

enum class MessageBoxIcon { None, Stop, Question, Warning, Information, Unknown };
std::ostream& operator<<(std::ostream& out, MessageBoxIcon icon);

struct MessageBoxInfo {
    Window box;
    std::wstring caption;
    std::wstring text;
    MessageBoxIcon icon = MessageBoxIcon::None;
    std::vector<std::wstring> buttons; // captions as shown, "&" included
};

// A visible standard message box ("#32770" with a text) of the process, if one is open.
std::optional<MessageBoxInfo> FindMessageBox(DWORD processId);
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD processId,
                                                Milliseconds timeout = kDefaultTimeout);
// Presses the button with this caption ("&" ignored) and waits until the box is gone.
void DismissMessageBox(const MessageBoxInfo& box, std::wstring_view button = L"OK");

// ---- Registry of the test prefix (HKEY_CURRENT_USER) ------------------------------------

namespace registry {

struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::wstring AsText() const; // the data as UTF-16, up to the first zero unit
};

void DeleteTree(std::wstring_view path); // no error when absent
bool KeyExists(std::wstring_view path);
std::vector<std::wstring> SubKeys(std::wstring_view path);
std::optional<Value> Read(std::wstring_view path, std::wstring_view name);
void Write(std::wstring_view path, std::wstring_view name, DWORD type, const void* data,
           DWORD size);
void WriteText(std::wstring_view path, std::wstring_view name, std::wstring_view text,
               DWORD type = REG_SZ); // with its terminating zero
void WriteDword(std::wstring_view path, std::wstring_view name, DWORD value);

} // namespace registry

// ---- Processes -------------------------------------------------------------------------------

// A child process that is always ended: the destructor terminates it if it still runs.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    // commandLine empty: the program alone. showCommand < 0: no show request passed.
    void Start(const std::wstring& program, const std::wstring& arguments = L"",
               int showCommand = -1, HANDLE stdInput = nullptr, HANDLE stdOutput = nullptr);
    bool Running() const;
    bool WaitForExit(Milliseconds timeout);
    DWORD ExitCode() const;
    void Terminate();
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

// ---- Target windows (kf_target.exe) ----------------------------------------------------------

// CreatedVisible: made with WS_VISIBLE, so it is visible (and active) from its creation on.
// Stubborn: refuses every move and resize once shown. ToolWindow: WS_EX_TOOLWINDOW (a palette,
// a tips window), shown without activation.
// MovesBackOnce, MovesBackTwice: puts itself back at its own place (where it was opened) 300 ms
// after anyone moves it, once or twice; KeepsMovingBack: every time; KeepsMovingBackBusy: the
// same, and its program is busy for 700 ms whenever anyone else moves it, so it takes each
// placement in late (after it would have answered a message sent after the placement).
// MovesBackWhenTold: only after TargetProcess::MoveBackAtOnce.
// KeepsItsLeastSize: cannot be made smaller than it was opened (its least size, as many programs
// keep one).
enum class TargetState {
    Normal,
    Hidden,
    Minimized,
    Maximized,
    Active,
    CreatedVisible,
    Stubborn,
    ToolWindow,
    MovesBackOnce,
    MovesBackTwice,
    KeepsMovingBack,
    KeepsMovingBackBusy,
    MovesBackWhenTold,
    KeepsItsLeastSize,
};

// One kf_target.exe process. Windows it opens live until closed or until the object goes away.
// `program`: a copy of kf_target.exe under another name to start instead (a program's name
// that rows are to find).
class TargetProcess {
public:
    explicit TargetProcess(const std::wstring& program = {});
    ~TargetProcess();

    Window Open(std::wstring_view title, Rect rect = Rect::FromSize(100, 100, 400, 300),
                TargetState state = TargetState::Normal);
    void Close(const Window& window);
    void SetTitle(const Window& window, std::wstring_view title);
    // Owned by `owner` when given, as a program's prompt is.
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, UINT type = MB_OK,
                        const Window& owner = Window());
    // ShowWindow(showCommand) on the target's UI thread.
    void Show(const Window& window, int showCommand);
    // What happened to the window so far, oldest first: "moved L,T,R,B" for each change of its
    // rectangle, "size restored|maximized|minimized" for each WM_SIZE, each with "self " in
    // front when the target made it (a command, or moving itself back).
    std::vector<std::string> Log(const Window& window);
    // From now on the window (opened MovesBackWhenTold) puts itself back where it stands now
    // right after anyone moves it, `times` times.
    void MoveBackAtOnce(const Window& window, int times);
    // The UI thread stops pumping messages for the rest of the process's life.
    void Hang();
    // The same, right after showing `window` without activating it: the window appears hung.
    void ShowAndHang(const Window& window);
    // The UI thread stops pumping for `time`, then answers again. With a window, it is hidden
    // first and shown again (not activated) when the thread answers: a hung program's window
    // as Windows hides it behind its ghost. Returns once the thread has stopped.
    void HangFor(Milliseconds time, const Window& hidden = Window());
    // Shows `window` without activating it, then the UI thread stops pumping for `time`: a
    // program still busy starting up as its window appears. Returns once the thread has stopped.
    void ShowAndHangFor(const Window& window, Milliseconds time);
    DWORD Pid() const { return process_.Id(); }

private:
    std::string Command(const std::string& line);

    Process process_;
    HANDLE toTarget_ = nullptr;
    HANDLE fromTarget_ = nullptr;
    std::string pending_;
};

// ---- Kestrafold
// ----------------------------------------------------------------------------------

// Modifier keys for Kestrafold::SendKey.
enum Modifiers : unsigned { kNoModifiers = 0, kShift = 1, kControl = 2, kAlt = 4 };

struct StartOptions {
    // Deletes HKCU\Software\Quorvell first, so each test starts from a first start.
    bool clearSettings = true;
    // The show request passed to the process (SW_...); < 0 passes none.
    int showCommand = -1;
    // The display density that the layout is scaled to; 0: the system's.
    int dpi = 0;
    // Wait for the main window to be visible before returning.
    bool waitForMainWindow = true;
};

class Kestrafold {
public:
    static constexpr wchar_t kSettingsRoot[] = L"Software\\Quorvell";

    Kestrafold() = default; // not started yet: Start() it
    explicit Kestrafold(const StartOptions& options) { Start(options); }
    Kestrafold(const Kestrafold&) = delete;
    Kestrafold& operator=(const Kestrafold&) = delete;
    // Ends the program if a test left it running: WM_CLOSE, then termination.
    ~Kestrafold();

    // Starts Kestrafold.exe (once per object). Throws when it does not come up.
    void Start(const StartOptions& options = {});
    DWORD Pid() const { return process_.Id(); }
    bool Running() const { return process_.Running(); }
    int Dpi() const { return dpi_; }
    int Scale(int length) const { return kfe2e::Scale(length, dpi_); }

    // The zero-size "TApplication" window and the "TForm1" main window.
    Window AppWindow() const;
    Window MainWindow() const;
    // A control of the main window, found by its kind and its place in the layout.
    Window Control(std::string_view name) const;

    DWORD UiThread() const { return MainWindow().ThreadId(); }
    Window Focused() const { return FocusedWindow(UiThread()); }
    // Posts a key to the control that has the focus (WM_KEYDOWN, WM_KEYUP). Works whether or
    // not the window is in the foreground, but carries no Shift, Ctrl or Alt state.
    void PressKey(UINT virtualKey) const;
    // Real keyboard input (SendInput), modifiers included: brings the main window to the
    // foreground first and throws if it does not get there.
    void SendKey(UINT virtualKey, unsigned modifiers = kNoModifiers) const;
    void TypeText(std::wstring_view text) const;
    // Presses a key and waits until the focus has moved away from where it was and the program
    // has finished handling the key.
    Window PressKeyAndWaitForFocusChange(UINT virtualKey) const;

    // Message boxes of this process.
    std::optional<MessageBoxInfo> FindMessageBox() const;
    std::optional<MessageBoxInfo> WaitForMessageBox(Milliseconds timeout = kDefaultTimeout) const;
    // True when no message box opens within `timeout`.
    bool NoMessageBoxFor(Milliseconds timeout) const;

    // The window list (ListBox1) and its Refresh button.
    std::vector<std::wstring> WindowList() const;
    void RefreshWindowList() const;

    // Asks the main window to close and waits for the process to end.
    bool Close(Milliseconds timeout = kDefaultTimeout);
    bool WaitForExit(Milliseconds timeout = kDefaultTimeout);
    DWORD ExitCode() const { return process_.ExitCode(); }

private:
    Process process_;
    int dpi_ = 96;
    mutable Window app_;
    mutable Window main_;
};

// Saves the screen (or a part of it) as a 24-bit BMP file.
void SaveScreenshot(const std::wstring& path, std::optional<Rect> area = std::nullopt);

// The registry key of a stored control: "Software\Quorvell\Kestrafold" + its name.
std::wstring SettingsKey(std::string_view controlName);

} // namespace kfe2e
