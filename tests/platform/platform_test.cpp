// The Win32 layer in-process: what must hold when creation fails half-way, when a system
// callback meets an exception, and how a minimized window is given a maximize rule's place
// (Wine lets a program set the placement of its own windows only, so the window is this
// process's).

#include "core/error.h"
#include "platform/system/enumerate.h"
#include "platform/system/minimized_placement.h"
#include "platform/system/monitors.h"
#include "platform/system/window_manager.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "rules/window_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kf {
namespace {

// A control whose window cannot be created: its creation throws after the form's window exists.
class TBrokenControl final : public TControl {
public:
    TBrokenControl() : TControl(u"Broken", u"TBroken") {}

protected:
    const wchar_t* WindowClass() const override { return L"KfNoSuchWindowClass"; }
    DWORD Style() const override { return 0; }
};

class TBrokenForm final : public TForm {
public:
    explicit TBrokenForm(TApplication& application) : TForm(application) {
        label_.SetCaption(u"Label");
        label_.SetDesign({8, 8, 50, 13});
        Add(label_);
        Add(broken_);
        Realize(FormDesign{u"KfBrokenForm", u"Broken", 200, 100, u"Tahoma", -11});
    }

private:
    TLabel label_{u"Label1"};
    TBrokenControl broken_;
};

// What the form's window looked like while it was being destroyed.
struct DestructionWitness {
    HWND form = nullptr;
    bool sawDestroy = false;
    LONG_PTR userDataAtDestroy = -1;
    DWORD fontTypeAtDestroy = 0;
};
DestructionWitness* witness = nullptr;

LRESULT CALLBACK WatchFormMessages(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && witness) {
        wchar_t className[64] = {};
        GetClassNameW(message->hwnd, className, 64);
        if (message->message == WM_DESTROY && std::wstring_view(className) == L"KfBrokenForm") {
            witness->sawDestroy = true;
            witness->userDataAtDestroy = GetWindowLongPtrW(message->hwnd, GWLP_USERDATA);
            HWND child = GetWindow(message->hwnd, GW_CHILD);
            HGDIOBJ font =
                child ? reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0)) : nullptr;
            witness->fontTypeAtDestroy = font ? GetObjectType(font) : 0;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(FormTeardown, CreationThatFailsAfterTheWindowExistsLeavesNoWayBackIntoTheForm) {
    TApplication application;
    application.Initialize();
    DestructionWitness seen;
    witness = &seen;
    HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, WatchFormMessages, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_THROW({ TBrokenForm form(application); }, Error);
    UnhookWindowsHookEx(hook);
    witness = nullptr;

    ASSERT_TRUE(seen.sawDestroy) << "the form's window was never destroyed";
    // While the window is destroyed, its procedure can no longer find the half-destroyed form,
    // and the font its controls draw with still exists.
    EXPECT_EQ(seen.userDataAtDestroy, 0);
    EXPECT_EQ(seen.fontTypeAtDestroy, static_cast<DWORD>(OBJ_FONT));
}

TEST(GuardedEnumeration, AnExceptionStopsTheWalkAndReachesTheCaller) {
    // Several windows of this thread to walk over.
    std::vector<HWND> windows;
    for (int i = 0; i < 3; ++i)
        windows.push_back(CreateWindowExW(0, L"Static", L"kf walk", WS_POPUP, 0, 0, 1, 1, nullptr,
                                          nullptr, GetModuleHandleW(nullptr), nullptr));

    int visits = 0;
    const auto failOnSecond = [&](HWND) {
        if (++visits == 2)
            throw std::bad_alloc();
    };
    EXPECT_THROW(ForEachThreadWindow(GetCurrentThreadId(), failOnSecond), std::bad_alloc);
    EXPECT_EQ(visits, 2);

    visits = 0;
    EXPECT_THROW(ForEachTopLevelWindow(failOnSecond), std::bad_alloc);
    EXPECT_EQ(visits, 2);

    int monitors = 0;
    EXPECT_THROW(ForEachMonitor([&](HMONITOR) {
                     ++monitors;
                     throw Error(u"no monitor today");
                 }),
                 Error);
    EXPECT_EQ(monitors, 1);

    // A visitor that returns false ends the walk quietly.
    visits = 0;
    ForEachTopLevelWindow([&](HWND) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);

    for (HWND window : windows)
        DestroyWindow(window);
}

// A maximize rule's minimized window: it stays minimized and gets the rule's place to restore
// to, never with WPF_RESTORETOMAXIMIZED (documented only with an activating show command).
// The watcher's run marks it to be maximized once restored and judges it maximized; a run with
// no marks says it opens there unmaximized.
TEST(MinimizedPlacement, AMaximizeRulesWindowKeepsMinimizedWithItsPlaceAndNoRestoreToMaximized) {
    const PlacementAsk ask{220, 130, 400, 300, true};
    for (const bool watcher : {true, false}) {
        HWND window =
            CreateWindowExW(0, L"Static", L"kf minimized", WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWMINNOACTIVE);
        ASSERT_TRUE(IsIconic(window));
        const auto handle = reinterpret_cast<WindowHandle>(window);

        MaximizeOnRestore marks;
        Win32WindowOps quiet(Activation::Quiet);
        KeepMinimizedOps keepMinimized(quiet, watcher ? &marks : nullptr);
        RunRecord record;
        record.areas = EnumerateMonitorAreas();
        record.monitors = FullRects(record.areas);
        const WindowReport report = PlaceWindow({handle, u"kf minimized", ask, 1}, keepMinimized,
                                                record, Watching::Watched);

        EXPECT_TRUE(IsIconic(window)) << watcher;
        EXPECT_FALSE(IsZoomed(window)) << watcher;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        ASSERT_TRUE(GetWindowPlacement(window, &placement));
        EXPECT_EQ(placement.flags & WPF_RESTORETOMAXIMIZED, 0u) << watcher;
        const SettledWindow restored = ReadRestoredPlace(window);
        EXPECT_EQ(restored.rect, AskedRect(ask)) << watcher;
        EXPECT_EQ(report.outcome, PlacementOutcome::Placed) << watcher;
        EXPECT_EQ(marks.Contains(handle), watcher);
        EXPECT_EQ(report.opensUnmaximized, !watcher);
        // Restored: at the rule's place, unmaximized (the watcher's maximize comes after).
        ShowWindow(window, SW_RESTORE);
        EXPECT_FALSE(IsZoomed(window)) << watcher;
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ((WindowRect{rect.left, rect.top, rect.right, rect.bottom}), AskedRect(ask))
            << watcher;
        DestroyWindow(window);
    }
}

} // namespace
} // namespace kf
