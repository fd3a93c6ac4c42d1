/*
 * Carries the program's settings between their stored keys and a text file, started from the
 * command line or from two system menu items of the rule window. Both routes meet in
 * ExportSettingsTo and ImportSettingsFrom, which return a sentence for the person or raise
 * kf::Error with one. An import is read and parsed whole before any key is replaced. The open rule
 * window holds rows of its own, so the menu route saves the form before exporting and reloads it
 * after importing, while the command-line import refuses to run beside it.
 */
#include "app/settings_transfer.h"

#include "app/Unit1.h"
#include "app/modes.h"
#include "app/visible_frame_menu.h"
#include "core/error.h"
#include "core/text.h"
#include "platform/handles.h"
#include "platform/system/console_output.h"
#include "platform/system/settings_keys.h"
#include "platform/system/single_instance.h"
#include "platform/wide.h"
#include "settings_file/settings_file.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kf {
namespace {

// Far more than every setting there can be; a larger file is no settings file.
constexpr LONGLONG kMaxFileSize = 16 * 1024 * 1024;

// System commands of our own: below 0xF000, the low four bits left to the system.
constexpr UINT kExportCommand = 0x0A80;
constexpr UINT kImportCommand = 0x0A90;

std::string ReadWholeFile(const std::u16string& path) {
    // Sharing only for reading makes the open fail while another program holds the file open for
    // writing.
    HANDLE opened = CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        throw Error(u"Not imported: " + path + u" cannot be opened.");
    UniqueKernelHandle file(opened);
    LARGE_INTEGER size{};
    // Checked before the buffer is allocated. The limit also keeps the size within the DWORD that
    // ReadFile takes.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxFileSize)
        throw Error(u"Not imported: " + path + u" is no Kestrafold settings file (too large).");
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and goes on to the parser as no bytes. A short read counts as a
    // failure, so the parser never sees a truncated file.
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        throw Error(u"Not imported: " + path + u" could not be read.");
    return bytes;
}

// Written beside the file first and then put in its place, so that a failed write never
// leaves half a file where a whole one was.
void WriteWholeFile(const std::u16string& path, const std::string& bytes) {
    // In the same folder as the target, so the final move is a rename within one volume.
    const std::u16string partial = path + u".partial";
    {
        // CREATE_ALWAYS overwrites a partial file left by an interrupted export.
        HANDLE created = CreateFileW(AsWide(partial), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE)
            throw Error(u"Not exported: " + path + u" cannot be written.");
        // The enclosing block closes this handle before the move below. The file is opened without
        // sharing, so it could not be renamed while still open.
        UniqueKernelHandle file(created);
        DWORD written = 0;
        const bool whole = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                     &written, nullptr) &&
                           written == bytes.size() && FlushFileBuffers(file.Get());
        if (!whole) {
            // Closed first, because the unshared open handle would make the delete fail.
            file.Reset();
            DeleteFileW(AsWide(partial));
            throw Error(u"Not exported: " + path + u" could not be written whole.");
        }
    }
    if (!MoveFileExW(AsWide(partial), AsWide(path),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(AsWide(partial));
        throw Error(u"Not exported: " + path + u" cannot be replaced.");
    }
}

// Totals the values over all keys for the closing report. Two keys holding three values and none
// give "2 keys, 3 values"; one key holding one gives "1 key, 1 value".
std::u16string Counted(const SettingsSnapshot& snapshot) {
    std::size_t values = 0;
    for (const StoredKeyData& key : snapshot.keys)
        values += key.values.size();
    return IntToText(static_cast<std::int64_t>(snapshot.keys.size())) +
           (snapshot.keys.size() == 1 ? u" key, " : u" keys, ") +
           IntToText(static_cast<std::int64_t>(values)) + (values == 1 ? u" value" : u" values");
}

// Adds the path and line number to a parser fault. Errors from ReadWholeFile pass through
// unchanged, as they already name the file.
SettingsSnapshot ReadImportFile(const std::u16string& path) {
    const std::string bytes = ReadWholeFile(path);
    try {
        return ReadSettingsFile(bytes);
    } catch (const SettingsFileError& fault) {
        throw Error(u"Not imported: " + path + u", line " +
                    IntToText(static_cast<std::int64_t>(fault.line())) + u": " +
                    FromUtf8(fault.what()) + u". Nothing was changed.");
    }
}

// Falls back to a message box when there is no console, and returns the exit code: 0 when done, 1
// when not.
int Report(const std::u16string& line, bool done) {
    ConsoleOutput output;
    if (output.Available())
        output.WriteLine(line);
    else
        MessageBoxW(nullptr, AsWide(line), L"Kestrafold",
                    MB_OK | (done ? MB_ICONINFORMATION : MB_ICONSTOP));
    return done ? 0 : 1;
}

// The common file dialog's answer, or nothing when the person cancelled it. Raises kf::Error
// when the dialog failed (it then returns as a cancel does, the reason only in
// CommDlgExtendedError), so that a choice is never dropped without a word.
std::u16string AskForFile(HWND owner, bool save) {
    // Room for the longest path Windows takes, so that a deep folder is no "buffer too small".
    std::vector<wchar_t> name(32768, L'\0');
    // Only a save starts with a suggested name. The buffer is zero-filled, so the copied text
    // stays terminated.
    if (save) {
        constexpr std::wstring_view suggested = L"Kestrafold settings.txt";
        std::copy(suggested.begin(), suggested.end(), name.begin());
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
    // second null that closes the list.
    dialog.lpstrFilter = L"Kestrafold settings (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrDefExt = L"txt";
    dialog.lpstrTitle = save ? L"Export settings" : L"Import settings";
    // OFN_NOCHANGEDIR keeps browsing from changing the process's current directory. Saving asks
    // before overwriting; opening accepts only a file that exists.
    dialog.Flags =
        OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) {
        const DWORD fault = CommDlgExtendedError();
        if (fault != 0)
            throw Error(std::u16string(save ? u"Not exported" : u"Not imported") +
                        u": the file dialog could not be shown (error " +
                        IntToText(static_cast<std::int64_t>(fault)) + u").");
        return std::u16string();
    }
    return FromWide(name.data(), wcslen(name.data()));
}

} // namespace

// The settings are read before the file is touched, so a failed read leaves an earlier export as
// it was.
std::u16string ExportSettingsTo(const std::u16string& path) {
    const SettingsSnapshot snapshot = ReadSettingsKeys();
    WriteWholeFile(path, WriteSettingsFile(snapshot));
    return u"Exported the settings to " + path + u" (" + Counted(snapshot) + u").";
}

// Parsing comes first, so a malformed file raises before ReplaceSettingsKeys is called.
std::u16string ImportSettingsFrom(const std::u16string& path) {
    const SettingsSnapshot snapshot = ReadImportFile(path);
    try {
        ReplaceSettingsKeys(snapshot);
    } catch (const Error& error) {
        throw Error(u"Not imported: " + error.message() + u".");
    }
    return u"Imported the settings from " + path + u" (" + Counted(snapshot) + u").";
}

int RunExportMode(const std::u16string& path) {
    try {
        return Report(ExportSettingsTo(path), true);
    } catch (const Error& error) {
        return Report(error.message(), false);
    }
}

int RunImportMode(const std::u16string& path) {
    // The open window writes its rows when it closes, over what was imported meanwhile.
    if (SingleInstance::IsRunning(u"RuleWindow"))
        return Report(u"Not imported: the rule window is open, and would write its rows over the "
                      u"imported ones when it closes. Close it first, or use Import settings in "
                      u"its system menu.",
                      false);
    try {
        return Report(ImportSettingsFrom(path), true);
    } catch (const Error& error) {
        return Report(error.message(), false);
    }
}

// GetSystemMenu with FALSE returns the window's own copy of the menu, which can be changed. Each
// call appends again, so call it once per window.
void AddSettingsFileMenuItems(HWND form) {
    HMENU menu = GetSystemMenu(form, FALSE);
    if (!menu)
        return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kExportCommand, L"&Export settings...");
    AppendMenuW(menu, MF_STRING, kImportCommand, L"&Import settings...");
}

// True means the command was one of these two, even when the person cancelled or an error was
// shown; false leaves it to the caller.
bool HandleSettingsFileCommand(TForm1& form, UINT command) {
    // Compared exactly, so the caller must clear the low four bits that WM_SYSCOMMAND uses
    // internally: 0x0A83 would not match 0x0A80.
    if (command != kExportCommand && command != kImportCommand)
        return false;
    HWND owner = form.Handle();
    const bool exporting = command == kExportCommand;
    std::u16string report;
    try {
        const std::u16string path = AskForFile(owner, exporting);
        if (path.empty())
            return true;
        if (exporting) {
            // The export reads the stored keys, not the form, so edits still in the window have to
            // be stored first.
            form.SaveSettings();
            report = ExportSettingsTo(path);
        } else {
            // Checked whole before the question, so that a file that cannot be imported is
            // told at once.
            ReadImportFile(path);
            const std::u16string question =
                u"Replace all of Kestrafold's settings (the rows, the check boxes, the visible "
                u"frame setting and the remembered places) with those in " +
                path + u"?";
            // No is the default button, so pressing Enter straight away replaces nothing.
            if (MessageBoxW(owner, AsWide(question), L"Kestrafold",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                return true;
            // Reads and parses the file a second time, so a change made to it while the question
            // was open is checked as well.
            report = ImportSettingsFrom(path);
            // Without this reload the window would keep its old rows and write them over the
            // imported ones when it closes.
            form.LoadSettings();
            RefreshVisibleFrameItem(form);
        }
    } catch (const Error& error) {
        MessageBoxW(owner, AsWide(error.message()), L"Kestrafold", MB_OK | MB_ICONSTOP);
        return true;
    }
    MessageBoxW(owner, AsWide(report), L"Kestrafold", MB_OK | MB_ICONINFORMATION);
    return true;
}

} // namespace kf
