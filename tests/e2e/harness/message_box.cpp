// Standard message boxes ("#32770") of another process: caption, text, icon and buttons.

#include "harness.h"

#include <cwctype>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <type_traits>

namespace kfe2e {

std::ostream& operator<<(std::ostream& out, MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::None:
        return out << "no icon";
    case MessageBoxIcon::Stop:
        return out << "stop icon";
    case MessageBoxIcon::Question:
        return out << "question icon";
    case MessageBoxIcon::Warning:
        return out << "warning icon";
    case MessageBoxIcon::Information:
        return out << "information icon";
    case MessageBoxIcon::Unknown:
        return out << "unknown icon";
    }
    return out;
}

namespace {

// The message box's text control has the id 0xFFFF, as on Windows.
constexpr int kTextControlId = 0xFFFF;

bool IsMessageBox(const Window& window) {
    return window.ClassName() == L"#32770" && window.Visible() &&
           GetDlgItem(window.Handle(), kTextControlId) != nullptr;
}

// A 32-bit top-down bitmap selected into a memory DC compatible with `reference`.
class PixelCanvas {
public:
    PixelCanvas(HDC reference, int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        memory_ = CreateCompatibleDC(reference);
        bitmap_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old_ = SelectObject(memory_, bitmap_);
        bits_ = static_cast<std::uint32_t*>(bits);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;
    ~PixelCanvas() {
        SelectObject(memory_, old_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }

    HDC Dc() const { return memory_; }
    void Fill(std::uint32_t colour) { std::fill(bits_, bits_ + width_ * height_, colour); }
    std::vector<std::uint32_t> Pixels() const {
        GdiFlush();
        return std::vector<std::uint32_t>(bits_, bits_ + width_ * height_);
    }

private:
    int width_;
    int height_;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// 32-bit pixels of a screen area, top row first.
std::vector<std::uint32_t> CapturePixels(HDC source, int left, int top, int width, int height) {
    PixelCanvas canvas(source, width, height);
    BitBlt(canvas.Dc(), 0, 0, width, height, source, left, top, SRCCOPY);
    return canvas.Pixels();
}

std::vector<std::uint32_t> RenderIcon(HICON icon, std::uint32_t background, int width, int height) {
    HDC screen = GetDC(nullptr);
    std::vector<std::uint32_t> pixels;
    {
        PixelCanvas canvas(screen, width, height);
        canvas.Fill(background);
        DrawIconEx(canvas.Dc(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        pixels = canvas.Pixels();
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

long long Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    long long sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            int x = static_cast<int>((a[i] >> shift) & 0xFF);
            int y = static_cast<int>((b[i] >> shift) & 0xFF);
            sum += x > y ? x - y : y - x;
        }
    }
    return sum;
}

// The icon's handle belongs to the other process, so it is recognised by its picture: the
// box's icon control is compared with each system icon drawn on the same background.
MessageBoxIcon ReadIcon(const Window& box) {
    Window iconControl;
    for (const Window& child : box.Children()) {
        if (child.ClassName() == L"Static" && (child.Style() & SS_TYPEMASK) == SS_ICON &&
            child.Visible()) {
            iconControl = child;
        }
    }
    if (!iconControl || iconControl.Send(STM_GETICON) == 0) {
        return MessageBoxIcon::None;
    }
    const Rect rect = iconControl.ScreenRect();
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return MessageBoxIcon::None;
    }
    const struct {
        LPCWSTR id;
        MessageBoxIcon icon;
    } candidates[] = {{IDI_HAND, MessageBoxIcon::Stop},
                      {IDI_QUESTION, MessageBoxIcon::Question},
                      {IDI_EXCLAMATION, MessageBoxIcon::Warning},
                      {IDI_ASTERISK, MessageBoxIcon::Information}};
    // A box that has only just appeared may still be covered or half painted, so the picture
    // is read again until one system icon matches it (a drawn match differs by nothing).
    const long long closeEnough = 2LL * 3 * rect.Width() * rect.Height();
    MessageBoxIcon best = MessageBoxIcon::Unknown;
    for (int attempt = 0; attempt < 20; ++attempt) {
        box.Send(WM_NULL); // let a first paint finish
        UpdateWindow(box.Handle());
        HDC screen = GetDC(nullptr);
        std::vector<std::uint32_t> shown =
            CapturePixels(screen, rect.left, rect.top, rect.Width(), rect.Height());
        ReleaseDC(nullptr, screen);

        long long bestDifference = std::numeric_limits<long long>::max();
        for (const auto& candidate : candidates) {
            HICON icon = LoadIconW(nullptr, candidate.id);
            long long difference =
                Difference(shown, RenderIcon(icon, shown.front(), rect.Width(), rect.Height()));
            if (difference < bestDifference) {
                bestDifference = difference;
                best = candidate.icon;
            }
        }
        if (bestDifference <= closeEnough) {
            break;
        }
        Sleep(100);
    }
    return best;
}

// DIB pixels are 0x00RRGGBB, COLORREF is 0x00BBGGRR.
std::uint32_t PixelOf(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// True when the box's raised outer frame is on the screen: light top and left edges, dark
// bottom and right ones, along the box's whole rectangle (corners left out).
bool FrameIsOnScreen(const Rect& rect) {
    const int width = rect.Width();
    const int height = rect.Height();
    if (width < 3 || height < 3) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    const std::vector<std::uint32_t> pixels =
        CapturePixels(screen, rect.left, rect.top, width, height);
    ReleaseDC(nullptr, screen);
    const std::uint32_t light = PixelOf(GetSysColor(COLOR_3DLIGHT));
    const std::uint32_t dark = PixelOf(GetSysColor(COLOR_3DDKSHADOW));
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    for (int x = 1; x < width - 1; ++x) {
        if (at(x, 0) != light || at(x, height - 1) != dark) {
            return false;
        }
    }
    for (int y = 1; y < height - 1; ++y) {
        if (at(0, y) != light || at(width - 1, y) != dark) {
            return false;
        }
    }
    return true;
}

// Handles this thread's own messages (the cover window's painting) while waiting.
bool WaitPumping(const std::function<bool()>& condition) {
    return WaitUntil(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            return condition();
        },
        kDefaultTimeout, 5ms);
}

// Waits until the box's program has handled every X event that the box's opening brought it,
// as it has by the time a user can see the box and press one of its buttons.
//
// Wine marks a box visible, active and focused before the X server has mapped it, and moves
// the X input focus to it only when the program handles the map. Closed before the program has
// seen the X focus events that follow, the box leaves them to be handled after its owner has
// been activated again: Wine then takes the owner's FocusOut for the loss of the focus to
// another program and makes the desktop the foreground window, and no control has the focus.
//
// X events reach a program in the order they arise. So a small window of this process covers a
// corner of the box and goes away again, and the box's frame must come back there: the program
// has then handled the Expose that the uncovering caused, and every event before it. Twice,
// because the focus change is requested only while the first pass's map is handled, and its
// events arise only after that.
void WaitUntilSettled(const Window& box) {
    auto frameShown = [&] { return !box.Exists() || FrameIsOnScreen(box.ScreenRect()); };
    auto fail = [&](const char* what) {
        std::ostringstream text;
        text << "the message box " << box << " at " << box.ScreenRect() << " " << what;
        throw HarnessError(text.str());
    };
    if (!WaitPumping(frameShown)) {
        fail("is not drawn on the screen");
    }
    using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)>;
    for (int pass = 0; pass < 2 && box.Exists(); ++pass) {
        const Rect rect = box.ScreenRect();
        constexpr int kCorner = 8;
        WindowHandle cover(nullptr, &DestroyWindow);
        // A new window goes on top of the others, also of a box that has raised itself over an
        // earlier cover (it does so when its program handles the map).
        auto putCover = [&] {
            cover.reset();
            cover.reset(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                        L"Static", L"", WS_POPUP, rect.right - kCorner,
                                        rect.bottom - kCorner, kCorner, kCorner, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
            if (!cover) {
                throw HarnessError("cannot create a window to cover the message box");
            }
            ShowWindow(cover.get(), SW_SHOWNOACTIVATE);
        };
        putCover();
        int polls = 0;
        const bool covered = WaitPumping([&] {
            if (!box.Exists() || !frameShown()) {
                return true;
            }
            if (++polls % 20 == 0) {
                putCover();
            }
            return false;
        });
        cover.reset();
        if (!covered) {
            fail("stays drawn under a window over it");
        }
        if (!WaitPumping(frameShown)) {
            fail("is not drawn again after a window over it went away");
        }
    }
}

std::wstring WithoutAmpersands(std::wstring text) {
    std::erase(text, L'&');
    return text;
}

MessageBoxInfo ReadMessageBox(const Window& box) {
    MessageBoxInfo info;
    info.box = box;
    info.caption = box.Title();
    info.text = Window(GetDlgItem(box.Handle(), kTextControlId)).Text();
    for (const Window& child : box.Children()) {
        if (child.ClassName() == L"Button" && child.Visible()) {
            info.buttons.push_back(child.Text());
        }
    }
    info.icon = ReadIcon(box);
    return info;
}

} // namespace

std::optional<MessageBoxInfo> FindMessageBox(DWORD processId) {
    for (const Window& window : TopLevelWindowsOf(processId)) {
        if (IsMessageBox(window)) {
            return ReadMessageBox(window);
        }
    }
    return std::nullopt;
}

std::optional<MessageBoxInfo> WaitForMessageBox(DWORD processId, Milliseconds timeout) {
    Window found;
    WaitUntil(
        [&] {
            for (const Window& window : TopLevelWindowsOf(processId)) {
                if (IsMessageBox(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeout);
    if (!found) {
        return std::nullopt;
    }
    return ReadMessageBox(found);
}

void DismissMessageBox(const MessageBoxInfo& info, std::wstring_view button) {
    const std::wstring wanted = WithoutAmpersands(std::wstring(button));
    for (const Window& child : info.box.Children()) {
        if (child.ClassName() == L"Button" && WithoutAmpersands(child.Text()) == wanted) {
            WaitUntilSettled(info.box);
            child.PostClick();
            if (!WaitUntil([&] { return !info.box.Exists() || !info.box.Visible(); })) {
                throw HarnessError("the message box did not close after its button was pressed");
            }
            return;
        }
    }
    throw HarnessError("the message box has no button " + Narrow(wanted));
}

} // namespace kfe2e
