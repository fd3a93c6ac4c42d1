// Moving the window to a monitor of another density: the window takes the rectangle the system
// proposes, and its client area and controls come out exactly as the layout at that density.

#include "harness/harness.h"

#include <gtest/gtest.h>

namespace kfe2e {
namespace {

// The rectangle Windows proposes with WM_DPICHANGED for a per-monitor (v2) window: the scaled
// client area with the frame of the new density around it, at the window's place.
RECT ProposedRect(const Window& main, int dpi) {
    RECT rect{0, 0, Scale(kClientWidth, dpi), Scale(kClientHeight, dpi)};
    AdjustWindowRectExForDpi(&rect, static_cast<DWORD>(main.Style()), FALSE,
                             static_cast<DWORD>(main.ExStyle()), static_cast<UINT>(dpi));
    const Rect now = main.ScreenRect();
    OffsetRect(&rect, now.left - rect.left, now.top - rect.top);
    return rect;
}

// Sends WM_DPICHANGED as the system does: lParam points at the proposed rectangle, so the
// rectangle is written into the program's own memory first.
void SendDpiChanged(const Kestrafold& kf, int dpi, const RECT& proposed) {
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, kf.Pid());
    ASSERT_NE(process, nullptr);
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(WriteProcessMemory(process, remote, &proposed, sizeof(RECT), nullptr));
    kf.MainWindow().Send(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

TEST(DpiChange, TheWindowTakesTheProposedRectangleAndTheLayoutAtTheNewDensity) {
    Kestrafold kf(StartOptions{});
    ASSERT_EQ(kf.Dpi(), 96);
    const Window main = kf.MainWindow();
    const RECT proposed = ProposedRect(main, 144);
    SendDpiChanged(kf, 144, proposed);

    // At the proposed place; the outer size is the proposed one wherever the system's frame at
    // the new density is what it proposed (Wine keeps the old frame: the client size rules).
    EXPECT_EQ(main.ScreenRect().left, proposed.left);
    EXPECT_EQ(main.ScreenRect().top, proposed.top);
    EXPECT_EQ(main.ClientRect(), (Rect{0, 0, 1794, 570}));

    // Every control at its scaled place: left and top exact for all; right and bottom exact
    // except where a control sizes itself to its font (edit boxes and labels).
    const std::vector<Window> children = main.Children();
    for (const ControlDesign& design : ExpectedLayout()) {
        SCOPED_TRACE(design.name);
        const Rect expected{Scale(design.left, 144), Scale(design.top, 144),
                            Scale(design.left + design.width, 144),
                            Scale(design.top + design.height, 144)};
        const Window* match = nullptr;
        for (const Window& child : children) {
            const Rect actual = child.RectIn(main);
            if (_wcsicmp(child.ClassName().c_str(),
                         std::wstring(WindowClassOf(design.kind)).c_str()) == 0 &&
                actual.left == expected.left && actual.top == expected.top)
                match = &child;
        }
        ASSERT_NE(match, nullptr) << "no control at " << expected;
        const Rect actual = match->RectIn(main);
        if (design.kind != ControlKind::Label) {
            EXPECT_EQ(actual.right, expected.right) << actual;
        }
        if (design.kind != ControlKind::Label && design.kind != ControlKind::Edit) {
            EXPECT_EQ(actual.bottom, expected.bottom) << actual;
        }
    }
}

} // namespace
} // namespace kfe2e
