#include "app/about/about_box.h"

#include "kf_version.h"
#include "platform/system/run_key.h"
#include "platform/system/shell.h"
#include "platform/wide.h"

namespace kf {
namespace {

bool FileExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(AsWide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string AboutText(const std::u16string& pages, bool pagesThere) {
    std::u16string text = u"Kestrafold " + std::u16string(kVersion) +
                          u"\r\nMoves and resizes other programs' windows by up to eight rules."
                          u"\r\n\r\nSettings: in the registry, under"
                          u"\r\nHKEY_CURRENT_USER\\Software\\Quorvell"
                          u"\r\n(the keys whose names start with Kestrafold)."
                          u"\r\n\r\nHelp pages: ";
    text += pages;
    text += pagesThere ? u"\r\n\r\nOpen the help pages now?"
                       : u"\r\n(not found: the pages come in the folder help beside the program, "
                         u"in the zip and with the installer)";
    return text;
}

} // namespace

std::u16string HelpIndexPath() {
    std::u16string path = ThisProgramPath();
    path.erase(path.find_last_of(u"\\/") + 1);
    return path + u"help\\index.html";
}

bool AddAboutItem(HWND form) {
    HMENU menu = GetSystemMenu(form, FALSE);
    return menu && AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) &&
           AppendMenuW(menu, MF_STRING, kAboutCommand, kAboutItemText);
}

bool HandleAboutCommand(HWND form, UINT command) {
    if (command != kAboutCommand)
        return false;
    ShowAbout(form);
    return true;
}

void ShowAbout(HWND owner) {
    const std::u16string pages = HelpIndexPath();
    const bool pagesThere = FileExists(pages);
    const UINT buttons = pagesThere ? MB_YESNO : MB_OK;
    const int answer = MessageBoxW(owner, AsWide(AboutText(pages, pagesThere)), L"About Kestrafold",
                                   buttons | MB_ICONINFORMATION);
    if (answer == IDYES && !OpenWithShell(owner, pages))
        MessageBoxW(owner, L"The help pages could not be opened.", L"Kestrafold",
                    MB_OK | MB_ICONSTOP);
}

} // namespace kf
