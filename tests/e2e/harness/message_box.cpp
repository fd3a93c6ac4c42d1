// Standard message boxes ("#32770") of another process: caption, text, icon and buttons.

#include "harness.h"

#include <cwctype>
#include <limits>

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
