#include "app/layouts_menu.h"

#include "app/layout_commands.h"
#include "core/error.h"
#include "layouts/layout_name.h"
#include "layouts/layouts.h"
#include "platform/system/layout_store.h"
#include "platform/wide.h"

#include <cstdint>
#include <exception>
#include <optional>

namespace kf {
namespace {

enum : UINT {
    kSaveCommand = kLayoutsFirstCommand,
    kRestoreFirst = kLayoutsFirstCommand + 1,               // one per layout listed
    kDeleteFirst = kLayoutsFirstCommand + 1 + kMostLayouts, // one per layout listed
    kPastLast = kLayoutsFirstCommand + 1 + 2 * kMostLayouts,
};

constexpr int kNameEdit = 101;
constexpr int kNameLabel = 102;

// "&1 coding" for the first nine, so that a layout is chosen with one key; "&" in a name is
// shown as it is.
std::u16string MenuName(std::size_t index, const std::u16string& name) {
    std::u16string shown;
    for (const char16_t unit : name) {
        if (unit == u'&')
            shown += u'&';
        shown += unit;
    }
    if (index < 9) {
        std::u16string numbered = u"&";
        numbered += static_cast<char16_t>(u'1' + index);
        numbered += u"  ";
        numbered += shown;
        return numbered;
    }
    return shown;
}

// Both questions are about losing a layout (replaced, deleted): No is the default button, so
// that an Enter meant for something else keeps it.
bool Ask(HWND owner, const std::u16string& text) {
    return MessageBoxW(owner, AsWide(text), L"Kestrafold",
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void Stop(HWND owner, const std::u16string& text) {
    MessageBoxW(owner, AsWide(text), L"Kestrafold", MB_OK | MB_ICONSTOP);
}

// ---- The name window: a dialog template built in memory -------------------------------------

class DialogTemplate {
public:
    void Word(WORD value) {
        align();
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(DWORD value) {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    void Text(std::u16string_view text) {
        for (const char16_t unit : text)
            Word(static_cast<WORD>(unit));
        Word(0);
    }
    void AlignToDword() {
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
    }
    // One control: its styles, place and size in dialog units, id, class atom and text.
    void Control(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
                 std::u16string_view text) {
        AlignToDword();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (const short value : {x, y, cx, cy})
            Word(static_cast<WORD>(value));
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0); // no creation data
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void align() {
        if (bytes_.size() % 2 != 0)
            bytes_.push_back(0);
    }
    std::vector<std::uint8_t> bytes_;
};

struct NameDialog {
    const std::vector<std::u16string>* existing = nullptr;
    std::u16string name;
};

std::u16string EditText(HWND dialog) {
    HWND edit = GetDlgItem(dialog, kNameEdit);
    const int length = GetWindowTextLengthW(edit);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int read = GetWindowTextW(edit, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return text;
}

INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
        switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SendDlgItemMessageW(dialog, kNameEdit, EM_LIMITTEXT, kMostLayoutNameUnits, 0);
            return TRUE; // the focus to the edit box, the first control that takes it
        case WM_COMMAND: {
            auto* state = reinterpret_cast<NameDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            if (LOWORD(wParam) != IDOK || !state)
                return FALSE;
            const std::u16string name = EditText(dialog);
            if (const std::optional<std::u16string> problem = LayoutNameProblem(name)) {
                std::u16string text = *problem;
                text[0] = static_cast<char16_t>(text[0] - u'a' + u'A'); // a sentence
                Stop(dialog, text + u".");
                SetFocus(GetDlgItem(dialog, kNameEdit));
                return TRUE;
            }
            for (const std::u16string& existing : *state->existing)
                if (SameStoredLayoutName(existing, name) &&
                    !Ask(dialog, u"A layout called \"" + existing +
                                     u"\" is saved already. Replace it with where the windows "
                                     u"stand now?"))
                    return TRUE;
            state->name = name;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        default:
            return FALSE;
        }
    } catch (...) {
        // Nothing may leave a dialog procedure: the dialog stays as it is.
        return FALSE;
    }
}

} // namespace

std::optional<std::u16string> AskLayoutName(HWND owner,
                                            const std::vector<std::u16string>& existing) {
    DialogTemplate dialog;
    // The header: styles, extended styles, four controls, place and size in dialog units.
    // Its owner is the watcher's hidden window, and an owned window gets no taskbar button:
    // without one, a name window the person clicked away from would be lost behind the others
    // while the menu offers no layout item until it is closed. WS_EX_APPWINDOW gives it one.
    dialog.Dword(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    dialog.Dword(WS_EX_APPWINDOW);
    dialog.Word(4);
    for (const short value : {0, 0, 220, 62})
        dialog.Word(static_cast<WORD>(value));
    dialog.Word(0); // no menu
    dialog.Word(0); // the dialog class
    dialog.Text(u"Save this layout");
    dialog.Word(9);
    dialog.Text(u"Segoe UI");
    dialog.Control(SS_LEFT, 7, 7, 206, 9, kNameLabel, 0x0082,
                   u"&Name of the layout (where every window stands now):");
    dialog.Control(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 19, 206, 14, kNameEdit, 0x0081, u"");
    dialog.Control(WS_TABSTOP | BS_DEFPUSHBUTTON, 109, 41, 50, 14, IDOK, 0x0080, u"Save");
    dialog.Control(WS_TABSTOP | BS_PUSHBUTTON, 163, 41, 50, 14, IDCANCEL, 0x0080, u"Cancel");
    NameDialog state{&existing, {}};
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, &NameDialogProc,
                                reinterpret_cast<LPARAM>(&state));
    if (result != IDOK)
        return std::nullopt;
    return state.name;
}

void LayoutsMenu::Append(HMENU menu) {
    names_ = LayoutNames();
    if (names_.size() > kMostLayouts)
        names_.resize(kMostLayouts);
    AppendMenuW(menu, MF_STRING | (busy_ ? MF_GRAYED : MF_ENABLED), kSaveCommand,
                L"Save this &layout...");
    HMENU restore = CreatePopupMenu();
    HMENU remove = CreatePopupMenu();
    if (!restore || !remove) {
        if (restore)
            DestroyMenu(restore);
        if (remove)
            DestroyMenu(remove);
        return;
    }
    for (std::size_t index = 0; index < names_.size(); ++index) {
        const std::u16string shown = MenuName(index, names_[index]);
        AppendMenuW(restore, MF_STRING, kRestoreFirst + index, AsWide(shown));
        AppendMenuW(remove, MF_STRING, kDeleteFirst + index, AsWide(shown));
    }
    const UINT state = names_.empty() || busy_ ? MF_GRAYED : MF_ENABLED;
    // The submenus belong to `menu` from here on and go with it.
    AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(restore), L"Res&tore a layout");
    AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(remove), L"&Delete a layout");
}

LayoutCommandResult LayoutsMenu::RestoreChosen(const std::u16string& name,
                                               const std::function<BetweenWindows()>& between) {
    try {
        return RestoreLayoutNow(name, false, between);
    } catch (const Error& error) {
        return {{error.message()}, kLayoutUnusable};
    } catch (const std::exception&) {
        // Out of memory, say: on the worker's thread, so the person is told here or never.
        return {{u"The layout could not be restored: try again."}, kLayoutUnusable};
    }
}

void LayoutsMenu::TellRestored(HWND owner, const std::u16string& name,
                               const LayoutCommandResult& result, const Say& say) {
    if (result.lines.empty())
        return;
    if (result.exitCode == kLayoutUnusable || result.exitCode == kLayoutBadName)
        Stop(owner, result.lines.back());
    else
        say(u"Kestrafold: layout \"" + name + u"\"", result.lines.back());
}

bool LayoutsMenu::Run(UINT command, HWND owner, const Restore& restore, const Say& say) {
    if (command < kLayoutsFirstCommand || command >= kPastLast)
        return false;
    if (busy_)
        return true;
    struct Busy {
        bool& flag;
        explicit Busy(bool& busy) : flag(busy) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    try {
        if (command == kSaveCommand) {
            const std::optional<std::u16string> name = AskLayoutName(owner, LayoutNames());
            if (!name)
                return true;
            const LayoutCommandResult result = SaveLayoutNow(*name);
            if (result.exitCode != kLayoutDone)
                Stop(owner, result.lines.back());
            else
                say(u"Kestrafold: layout saved", result.lines.front());
            return true;
        }
        if (command >= kRestoreFirst && command < kRestoreFirst + names_.size()) {
            restore(names_[command - kRestoreFirst]);
            return true;
        }
        if (command >= kDeleteFirst && command < kDeleteFirst + names_.size()) {
            const std::u16string name = names_[command - kDeleteFirst]; // the menu may open again
            if (!Ask(owner, u"Delete the layout \"" + name + u"\"?"))
                return true;
            const LayoutCommandResult result = DeleteLayoutNow(name);
            if (result.exitCode != kLayoutDone)
                Stop(owner, result.lines.back());
            return true;
        }
    } catch (const Error& error) {
        Stop(owner, error.message());
    }
    return true;
}

} // namespace kf
