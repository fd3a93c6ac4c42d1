// The components pages of the installer and the uninstaller, as a person sees them at the
// prefix's DPI: every component's name whole in the list, and every component's description
// shown when it is selected, inside the page. The installer comes from $KF_E2E_INSTALLER.

#include "harness/harness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace kfe2e {
namespace {

// Control ids of the NSIS dialogs.
constexpr int kNextButton = 1;
constexpr int kCancelButton = 2;
constexpr int kComponentList = 1032;
constexpr int kDescriptionBox = 1042;
constexpr int kDescriptionText = 1043;

std::wstring InstallerPath() {
    const char* path = std::getenv("KF_E2E_INSTALLER");
    if (!path || !*path) {
        return L"";
    }
    std::wstring windowsPath = Widen(path);
    if (windowsPath.front() == L'/') {
        windowsPath = L"Z:" + windowsPath;
    }
    for (wchar_t& c : windowsPath) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return windowsPath;
}

// Memory in another process, for messages whose argument points to a structure: a common
// control reads and writes it in its own address space.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD processId, std::size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId)) {
        if (!process_) {
            throw HarnessError("OpenProcess failed");
        }
        address_ =
            VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address_) {
            CloseHandle(process_);
            throw HarnessError("VirtualAllocEx failed");
        }
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    ~RemoteBuffer() {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }

    char* Address(std::size_t offset = 0) const { return static_cast<char*>(address_) + offset; }
    void Write(const void* data, std::size_t size, std::size_t offset = 0) const {
        if (!WriteProcessMemory(process_, Address(offset), data, size, nullptr)) {
            throw HarnessError("WriteProcessMemory failed");
        }
    }
    void Read(void* data, std::size_t size, std::size_t offset = 0) const {
        if (!ReadProcessMemory(process_, Address(offset), data, size, nullptr)) {
            throw HarnessError("ReadProcessMemory failed");
        }
    }

private:
    HANDLE process_;
    void* address_ = nullptr;
};

struct ListedComponent {
    HTREEITEM item;
    std::wstring name;
    Rect nameRect; // where the list draws the name, in its client area
};

std::vector<ListedComponent> ListedComponents(const Window& list) {
    constexpr int kTextCapacity = 256;
    RemoteBuffer buffer(list.ProcessId(), sizeof(TVITEMW) + kTextCapacity * sizeof(wchar_t));
    std::vector<ListedComponent> components;
    auto item = reinterpret_cast<HTREEITEM>(list.Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
    while (item) {
        TVITEMW request{};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = reinterpret_cast<wchar_t*>(buffer.Address(sizeof(TVITEMW)));
        request.cchTextMax = kTextCapacity;
        buffer.Write(&request, sizeof request);
        list.Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(buffer.Address()));
        wchar_t text[kTextCapacity] = {};
        buffer.Read(text, sizeof text, sizeof(TVITEMW));
        text[kTextCapacity - 1] = L'\0';

        // TVM_GETITEMRECT takes the item in the rectangle's place.
        RECT rect{};
        buffer.Write(&item, sizeof item);
        list.Send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address()));
        buffer.Read(&rect, sizeof rect);

        components.push_back({item, text, {rect.left, rect.top, rect.right, rect.bottom}});
        item = reinterpret_cast<HTREEITEM>(
            list.Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
    }
    return components;
}

Window Dialog(HWND parent, int id) {
    return Window(GetDlgItem(parent, id));
}

// The top-level window titled `title`, visible, of any process (the uninstaller runs as a copy
// of itself, which takes a while to start on a busy machine).
Window WaitForWizard(std::wstring_view title) {
    Window found;
    WaitUntil(
        [&] {
            for (const Window& window : TopLevelWindows()) {
                // The pages after the first end the caption with a blank.
                std::wstring caption = window.Title();
                while (!caption.empty() && caption.back() == L' ') {
                    caption.pop_back();
                }
                if (window.Visible() && caption == title) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        60s);
    if (!found) {
        throw HarnessError("no window titled " + Narrow(title));
    }
    return found;
}

// The wizard's inner page that holds the component list, after clicking Next on each earlier
// page.
Window GoToComponentsPage(const Window& wizard, int nextClicks) {
    for (int click = 0; click < nextClicks; ++click) {
        Dialog(wizard.Handle(), kNextButton).Click();
    }
    Window page;
    WaitUntil(
        [&] {
            for (const Window& child : wizard.Children()) {
                if (child.ClassName() == L"#32770" && child.Visible() &&
                    GetDlgItem(child.Handle(), kComponentList)) {
                    page = child;
                    return true;
                }
            }
            return false;
        },
        30s);
    if (!page) {
        throw HarnessError("the components page did not show");
    }
    return page;
}

// The height `text` takes in the dialogs' font at `dpi`, wrapped at `width`.
int WrappedHeightInDialogFont(std::wstring_view text, int dpi, int width) {
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg");
    HGDIOBJ old = SelectObject(screen, font);
    RECT rect{0, 0, width, 0};
    DrawTextW(screen, text.data(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return rect.bottom;
}

// Every listed name whole in the list; selecting each component shows a description of its
// own, whole, in a box that lies inside the page.
void ExpectWholeNamesAndDescriptions(const Window& page, std::size_t expectedComponents) {
    const Window list = Dialog(page.Handle(), kComponentList);
    const Window box = Dialog(page.Handle(), kDescriptionBox);
    const Window description = Dialog(page.Handle(), kDescriptionText);
    // The page shows this until a component is pointed at or selected.
    const std::wstring hint = description.Text();
    const Rect listArea = list.ClientRect();

    const std::vector<ListedComponent> components = ListedComponents(list);
    ASSERT_EQ(components.size(), expectedComponents);
    std::set<std::wstring> descriptions;
    // Only a change of selection shows a description: the last component first, so that each
    // selection below is one.
    list.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(components.back().item));
    std::wstring previous;
    WaitUntil([&] {
        previous = description.Text();
        return previous != hint;
    });
    for (const ListedComponent& component : components) {
        SCOPED_TRACE(Narrow(component.name));
        EXPECT_FALSE(component.name.empty());
        EXPECT_GE(component.nameRect.left, 0);
        // Wine's list draws a name a little wider than it measures it, and clips it to the
        // measured place: a name that reached 80 % of the list's width lost its last letter at
        // 96 DPI. Names end within three quarters of the list.
        EXPECT_LE(component.nameRect.right, listArea.right * 3 / 4)
            << "the name leaves too little room to show whole";

        list.Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(component.item));
        std::wstring shown;
        WaitUntil([&] {
            shown = description.Text();
            return !shown.empty() && shown != hint && shown != previous;
        });
        previous = shown;
        EXPECT_NE(shown, hint) << "no description";
        EXPECT_TRUE(descriptions.insert(shown).second) << "the same description twice";
        const Rect textArea = description.ClientRect();
        EXPECT_LE(WrappedHeightInDialogFont(shown, SystemDpi(), textArea.Width()),
                  textArea.Height())
            << "the description does not fit its box: " << Narrow(shown);
    }
    const Rect boxInPage = box.RectIn(page);
    const Rect pageArea = page.ClientRect();
    EXPECT_GE(boxInPage.top, 0);
    EXPECT_LE(boxInPage.bottom, pageArea.bottom) << "the description box is cut off by the page";
}

class InstallerPages : public testing::Test {
protected:
    void SetUp() override {
        installer_ = InstallerPath();
        if (installer_.empty()) {
            GTEST_SKIP() << "KF_E2E_INSTALLER is not set";
        }
        // The mouse pointer over the list would show the description of the component under it.
        SetCursorPos(0, 0);
    }

    std::wstring installer_;
};

TEST_F(InstallerPages, ComponentsPageShowsWholeNamesAndTheirDescriptions) {
    Process setup;
    setup.Start(installer_);
    const Window wizard = WaitForWizard(L"Kestrafold Setup");
    // Welcome, then components.
    const Window page = GoToComponentsPage(wizard, 1);
    ExpectWholeNamesAndDescriptions(page, 2);
}

TEST_F(InstallerPages, UninstallerComponentsPageShowsWholeNamesAndTheirDescriptions) {
    Process install;
    install.Start(installer_, L"/S");
    ASSERT_TRUE(install.WaitForExit(60s));
    ASSERT_EQ(install.ExitCode(), 0u);
    wchar_t localAppData[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"LOCALAPPDATA", localAppData, MAX_PATH), 0u);
    Process uninstall;
    uninstall.Start(std::wstring(localAppData) + L"\\Programs\\Kestrafold\\uninstall.exe");
    const Window wizard = WaitForWizard(L"Kestrafold Uninstall");
    // Confirmation, then components.
    const Window page = GoToComponentsPage(wizard, 1);
    ExpectWholeNamesAndDescriptions(page, 2);
    // The copy that shows the pages is not our child: Cancel ends it.
    Dialog(wizard.Handle(), kCancelButton).PostClick();
    EXPECT_TRUE(WaitUntil([&] { return !wizard.Exists(); }, 30s));
}

} // namespace
} // namespace kfe2e
