// Windows of any process: reading and driving them from outside.

#include "harness.h"

#include <algorithm>
#include <cwchar>
#include <sstream>

namespace kfe2e {

// Reads and drives windows of other processes through their handles, and supplies the polling,
// text conversion, font measuring and screenshots that go with it. Window wraps a bare handle and
// keeps no copy of the window's state, so each query asks the system or the window anew. Control
// messages pass through Send, which turns a missing answer from TrySend into a HarnessError. Lists
// of top-level windows come from one enumeration that the process filter and ExpectedWindowList
// share. Settings hands out a single object for the whole program.
RunSettings& Settings() {
    static RunSettings settings;
    return settings;
}

// Tests the condition at least once, even with a zero timeout. With 300 ms and a poll of 250 ms it
// looks at about 0, 250 and 500 ms, so the wait can overrun the timeout by a poll interval.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout, Milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // One last look after the deadline, in case the condition came true just after the
            // test above.
            return condition();
        }
        Sleep(static_cast<DWORD>(poll.count()));
    }
}

std::string Narrow(std::wstring_view text) {
    // The conversion calls reject a length of 0, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // The first call only measures. As the length is passed explicitly, neither the size nor the
    // result includes an ending zero.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

// MulDiv rounds to the nearest integer where plain division would cut: 11 at 120 dpi is 13.75 and
// gives 14.
int Scale(int length, int dpi) {
    return MulDiv(length, dpi, 96);
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

namespace {

// Runs `measure` on a screen DC with the main window's font scaled to `dpi` selected.
template <typename Measure> auto WithWindowFont(int dpi, Measure measure) {
    HFONT font = CreateFontW(MulDiv(kFontHeight, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
    if (!font) {
        throw HarnessError("cannot create the main window's font");
    }
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    const auto result = measure(screen);
    // The font must be out of the DC before DeleteObject, which can't delete a font that is still
    // selected.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return result;
}

} // namespace

int TextWidthInWindowFont(std::wstring_view text, int dpi) {
    const std::optional<SIZE> extent = WithWindowFont(dpi, [&](HDC dc) -> std::optional<SIZE> {
        SIZE size{};
        if (!GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) {
            // Returned instead of thrown, so that WithWindowFont still releases the DC and the
            // font before the caller reports the failure.
            return std::nullopt;
        }
        return size;
    });
    if (!extent) {
        throw HarnessError("cannot measure \"" + Narrow(text) + "\"");
    }
    return extent->cx;
}

int TextHeightOfWindowFont(int dpi) {
    const TEXTMETRICW metrics = WithWindowFont(dpi, [](HDC dc) {
        TEXTMETRICW result{};
        if (!GetTextMetricsW(dc, &result)) {
            throw HarnessError("cannot read the main window font's metrics");
        }
        return result;
    });
    // tmHeight is ascent plus descent, without the extra leading between lines.
    return metrics.tmHeight;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "{left " << rect.left << ", top " << rect.top << ", right " << rect.right
               << ", bottom " << rect.bottom << " (" << rect.Width() << " x " << rect.Height()
               << ")}";
}

// ---- Window ----------------------------------------------------------------------------------

bool Window::Exists() const {
    return handle_ && IsWindow(handle_);
}

std::wstring Window::ClassName() const {
    // Zeroed, so a failed call, such as on a window that is gone, yields an empty name.
    wchar_t buffer[256] = {};
    GetClassNameW(handle_, buffer, 256);
    return buffer;
}

std::wstring Window::Title() const {
    // GetWindowTextW reads another process's window text without sending it a message.
    std::wstring buffer(1024, L'\0');
    int length = GetWindowTextW(handle_, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(static_cast<std::size_t>(std::max(length, 0)));
    return buffer;
}

// Asks the window itself, because GetWindowTextW can't read the text of a control in another
// process. The system carries the buffer across the process boundary for WM_GETTEXT. Unlike Title,
// this needs a window that still answers messages.
std::wstring Window::Text() const {
    auto length = static_cast<std::size_t>(Send(WM_GETTEXTLENGTH));
    // WM_GETTEXT counts the ending zero in the buffer size but not in its result, hence one extra
    // character here and the cut below.
    std::wstring buffer(length + 1, L'\0');
    auto copied = static_cast<std::size_t>(
        Send(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
    buffer.resize(std::min(copied, length));
    return buffer;
}

void Window::SetText(std::wstring_view text) const {
    std::wstring copy(text);
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

LONG Window::Style() const {
    return GetWindowLongW(handle_, GWL_STYLE);
}

LONG Window::ExStyle() const {
    return GetWindowLongW(handle_, GWL_EXSTYLE);
}

bool Window::Visible() const {
    return IsWindowVisible(handle_) != FALSE;
}

bool Window::Enabled() const {
    return IsWindowEnabled(handle_) != FALSE;
}

bool Window::Minimized() const {
    return IsIconic(handle_) != FALSE;
}

bool Window::Maximized() const {
    return IsZoomed(handle_) != FALSE;
}

DWORD Window::ProcessId() const {
    DWORD processId = 0;
    GetWindowThreadProcessId(handle_, &processId);
    return processId;
}

DWORD Window::ThreadId() const {
    return GetWindowThreadProcessId(handle_, nullptr);
}

Window Window::Owner() const {
    return Window(GetWindow(handle_, GW_OWNER));
}

// GA_PARENT ignores owners, unlike GetParent; an owned dialog gives the desktop window here and
// its owner through Owner.
Window Window::Parent() const {
    return Window(GetAncestor(handle_, GA_PARENT));
}

// Direct children only, from the top of the Z order down; grandchildren need another call on the
// child.
std::vector<Window> Window::Children() const {
    std::vector<Window> children;
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.emplace_back(child);
    }
    return children;
}

Rect Window::ScreenRect() const {
    RECT rect{};
    GetWindowRect(handle_, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

Rect Window::ClientRect() const {
    RECT rect{};
    GetClientRect(handle_, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

Rect Window::RectIn(const Window& parent) const {
    RECT rect{};
    GetWindowRect(handle_, &rect);
    // Treats the RECT as two points and converts them from screen coordinates to the parent's
    // client coordinates.
    MapWindowPoints(nullptr, parent.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// For messages that must be answered. Tests that accept silence as an outcome use TrySend, which
// returns nullopt instead of throwing.
LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam, Milliseconds timeout) const {
    std::optional<LRESULT> result = TrySend(message, wParam, lParam, timeout);
    if (!result) {
        std::ostringstream text;
        text << "message 0x" << std::hex << message << " to " << *this << " got no answer within "
             << std::dec << timeout.count()
             << " ms (a modal box open, or the program hangs?); error " << GetLastError();
        throw HarnessError(text.str());
    }
    return *result;
}

std::optional<LRESULT> Window::TrySend(UINT message, WPARAM wParam, LPARAM lParam,
                                       Milliseconds timeout) const {
    DWORD_PTR result = 0;
    // Wine returns 0 without an error for some messages that were answered (WM_GETICON with
    // no icon), so only a set error counts as no answer.
    SetLastError(ERROR_SUCCESS);
    // SMTO_ABORTIFHUNG gives up early on a thread the system already considers hung, so the
    // timeout is an upper limit, not a fixed wait.
    if (!SendMessageTimeoutW(handle_, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             static_cast<UINT>(timeout.count()), &result) &&
        GetLastError() != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

// Returns once the message is queued, before the window has handled it. Only a failure to queue
// throws.
void Window::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!PostMessageW(handle_, message, wParam, lParam)) {
        std::ostringstream text;
        text << "PostMessage 0x" << std::hex << message << " to " << *this << " failed";
        throw HarnessError(text.str());
    }
}

// A third, indeterminate state also reads as false.
bool Window::Checked() const {
    return Send(BM_GETCHECK) == BST_CHECKED;
}

// Changes the mark alone: BM_SETCHECK sends the parent no BN_CLICKED, so code that reacts to
// clicks runs only through Click or PostClick.
void Window::SetChecked(bool checked) const {
    Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

// Comes back after the parent has handled the click. If the handler opens a modal box, the wait
// runs out and Send throws; use PostClick there.
void Window::Click() const {
    Send(BM_CLICK);
}

void Window::PostClick() const {
    Post(BM_CLICK);
}

int Window::LineCount() const {
    return static_cast<int>(Send(LB_GETCOUNT));
}

std::vector<std::wstring> Window::Lines() const {
    std::vector<std::wstring> lines;
    const int count = LineCount();
    // Every line takes further messages, so the list must not change while it is being read.
    for (int index = 0; index < count; ++index) {
        LRESULT length = Send(LB_GETTEXTLEN, static_cast<WPARAM>(index));
        if (length < 0) {
            throw HarnessError("LB_GETTEXTLEN failed for line " + std::to_string(index));
        }
        // LB_GETTEXT takes no buffer size, so the buffer has to be sized from LB_GETTEXTLEN, plus
        // one for the ending zero.
        std::wstring line(static_cast<std::size_t>(length) + 1, L'\0');
        LRESULT copied =
            Send(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(line.data()));
        line.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
        lines.push_back(std::move(line));
    }
    return lines;
}

// Gives -1 (LB_ERR) when no line is selected.
int Window::SelectedLine() const {
    return static_cast<int>(Send(LB_GETCURSEL));
}

// An index of -1 clears the selection. The list box does not notify its parent of a selection set
// by message.
void Window::SelectLine(int index) const {
    Send(LB_SETCURSEL, static_cast<WPARAM>(index));
}

int Window::ItemHeight() const {
    return static_cast<int>(Send(LB_GETITEMHEIGHT));
}

std::pair<int, int> Window::TextSelection() const {
    // Without pointers the selection comes back in the result, which crosses processes.
    auto result = static_cast<DWORD>(Send(EM_GETSEL));
    // The low word is the start and the high word the position after the last selected character:
    // 0x00050002 means {2, 5}. Positions above 65535 don't fit.
    return {LOWORD(result), HIWORD(result)};
}

// Builds the lParam a real key press would carry: repeat count 1, the scan code from bit 16, and
// for the release bits 30 and 31 (was down, now going up). Scan code 0x1C gives 0x001C0001 and
// 0xC01C0001. Posted keys leave the system's key state alone, so modifiers can't be simulated this
// way.
void Window::PostKey(UINT virtualKey) const {
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    Post(WM_KEYDOWN, virtualKey, 1 | scanCode);
    Post(WM_KEYUP, virtualKey, 1 | scanCode | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

std::ostream& operator<<(std::ostream& out, const Window& window) {
    if (!window) {
        return out << "(no window)";
    }
    // The stream goes back to decimal after the handle, so numbers the caller prints next aren't
    // in hex.
    out << "window 0x" << std::hex << reinterpret_cast<std::uintptr_t>(window.Handle()) << std::dec;
    if (window.Exists()) {
        out << " \"" << Narrow(window.ClassName()) << "\" \"" << Narrow(window.Title()) << "\"";
    } else {
        out << " (gone)";
    }
    return out;
}

namespace {

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<Window>*>(list)->emplace_back(window);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

} // namespace

// Hidden windows are included, in Z order from the top.
std::vector<Window> TopLevelWindows() {
    std::vector<Window> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<Window> TopLevelWindowsOf(DWORD processId) {
    std::vector<Window> windows;
    for (const Window& window : TopLevelWindows()) {
        if (window.ProcessId() == processId) {
            windows.push_back(window);
        }
    }
    return windows;
}

namespace {

GUITHREADINFO ThreadInfo(DWORD threadId) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set. On failure the zeroed fields remain, which
    // callers see as no window.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(threadId, &info);
    return info;
}

} // namespace

// GetFocus only knows the calling thread's own input queue, so the focus of another process is
// read from its thread's GUI information.
Window FocusedWindow(DWORD threadId) {
    return Window(ThreadInfo(threadId).hwndFocus);
}

Window ActiveWindow(DWORD threadId) {
    return Window(ThreadInfo(threadId).hwndActive);
}

Window ForegroundWindow() {
    return Window(GetForegroundWindow());
}

// Builds a sorted list of titles in which those differing only in case appear once. Titles "b",
// "A", "B" in enumeration order give "A", "b": the first spelling stays and the later one is
// skipped. Windows without a title share one empty line.
std::vector<std::wstring> ExpectedWindowList() {
    std::vector<std::wstring> list;
    for (const Window& window : TopLevelWindows()) {
        // Cuts titles at 255 characters plus the ending zero, unlike Title, which has room for
        // 1023.
        wchar_t buffer[256] = {};
        GetWindowTextW(window.Handle(), buffer, 256);
        std::wstring title = buffer;
        auto less = [](const std::wstring& a, const std::wstring& b) {
            return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                                  static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size())) == CSTR_LESS_THAN;
        };
        auto place = std::lower_bound(list.begin(), list.end(), title, less);
        // lower_bound returns the first entry not less than the title; if the title is not less
        // than that entry either, the two are equal under this comparison.
        if (place != list.end() && !less(title, *place)) {
            continue; // equal to one already listed: the first one stays
        }
        list.insert(place, title);
    }
    return list;
}

} // namespace kfe2e

namespace kfe2e {

void SaveScreenshot(const std::wstring& path, std::optional<Rect> area) {
    // The default area covers all monitors. Its origin can be negative when a monitor lies left of
    // or above the primary one, so left and top are passed on to BitBlt.
    const Rect rect = area.value_or(
        Rect::FromSize(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    const int width = rect.Width();
    const int height = rect.Height();
    // BMP rows are padded to a multiple of 4 bytes: 421 pixels take 1263 bytes and get a stride of
    // 1264.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height; // bottom-up, as BMP files store it
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * height);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    // A 24-bit image has no colour table, so the header alone can stand in for the BITMAPINFO.
    HBITMAP bitmap = CreateDIBSection(memory, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GDI may batch drawing calls; the flush makes sure the copy has reached the bits before they
    // are read directly below.
    GdiFlush();

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // Pixels start right behind both headers, at 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = out != INVALID_HANDLE_VALUE;
    if (written) {
        DWORD count = 0;
        written = WriteFile(out, &file, sizeof file, &count, nullptr) &&
                  WriteFile(out, &header, sizeof header, &count, nullptr) &&
                  WriteFile(out, bits, header.biSizeImage, &count, nullptr);
        CloseHandle(out);
    }
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // Thrown only after every GDI object and the file handle have been released.
    if (!written) {
        throw HarnessError("cannot write the screenshot " + Narrow(path));
    }
}

} // namespace kfe2e
