#pragma once
// Every setting to a file and back: `/export FILE`, `/import FILE`, and the rule window's
// system-menu items "Export settings..." and "Import settings..." (with the common file dialog).

#include <windows.h>

#include <string>

class TForm1;

namespace kf {

// Writes the settings file (settings_file/settings_file.h) with what the settings keys hold
// now; the one-line report. Raises kf::Error when the file cannot be written (an older file of
// that name is then left as it was).
std::u16string ExportSettingsTo(const std::u16string& path);

// Reads the whole file and checks all of it before anything is changed; then makes the
// settings keys hold exactly what it says. The one-line report; raises kf::Error with a
// one-line reason (the line where reading stopped) when the file cannot be imported, and the
// settings are then as they were.
std::u16string ImportSettingsFrom(const std::u16string& path);

// `/export FILE` and `/import FILE`: the report on the console, or in a message box when there
// is none. Exit code 0 when done, 1 when not.
int RunExportMode(const std::u16string& path);
int RunImportMode(const std::u16string& path);

// The rule window's system-menu items.
void AddSettingsFileMenuItems(HWND form);
// For the form's OnSystemCommand: false for a command that is not one of the items. Export
// stores the window's rows first, so that the file holds what the window shows; import shows
// the imported rows at once.
bool HandleSettingsFileCommand(TForm1& form, UINT command);

} // namespace kf
