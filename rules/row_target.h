#pragma once
// What a row's text asks for: the windows whose title contains it (as always), and, where the
// text names a program (`notepad.exe`, `notepad.exe Untitled`), also every main window of that
// program, or of it those whose title contains the rest of the text.

#include "rules/program_name.h"

#include <string>
#include <string_view>

namespace kf {

struct RowTarget {
    std::u16string foldedText;    // the whole text, A-Z folded: matched against titles
    std::u16string foldedProgram; // the program's file name, A-Z folded; empty: names none
    std::u16string foldedRest;    // the piece its windows' titles must contain; empty: any title

    bool NamesProgram() const noexcept { return !foldedProgram.empty(); }
};

// The text names a program when it starts with a file name ending in ".exe" (any letter case)
// followed by the end of the text or a space. A path counts by its file name alone
// (`C:\Tools\x.exe` names x.exe). Spaces around the name are dropped, and so are the spaces
// between it and the rest. Not a program: ".exe" with no name before it, or a name holding a
// character no file name may hold (<>"|?* or a control character); such a text is a piece of a
// title only, as every text that names no program.
RowTarget ParseRowText(std::u16string_view text);

// The file name of a program's full path (after the last \, / or :), as it is.
std::u16string_view ProgramFileName(std::u16string_view path) noexcept;

// Whether a row with this target applies to a window with this title and program (the
// program's file name, compared by `sameProgram`; empty where it could not be read). An empty
// row text applies to nothing.
bool RowApplies(const RowTarget& target, std::u16string_view title, std::u16string_view program,
                ProgramNamesEqual sameProgram = SameProgramNameByTable);

// The same with the title already folded: whether it contains the whole text.
bool TitleMatches(const RowTarget& target, std::u16string_view foldedTitle);
// Whether a window of the row's program with this folded title is one the row applies to;
// false where the row names no program.
bool ProgramTitleMatches(const RowTarget& target, std::u16string_view foldedTitle);
// Whether `program` is the row's program: the same file name as the file system compares
// names (`sameProgram`: the system's on Windows, see rules/program_name.h).
bool IsRowProgram(const RowTarget& target, std::u16string_view program,
                  ProgramNamesEqual sameProgram = SameProgramNameByTable);

} // namespace kf
