/*
 * Splits a row's text into a program name and the rest, and matches windows against the result.
 * ParseRowText folds the text once and stores its pieces; RowApplies folds the title once and
 * tries the whole text first, then the program with the rest. The finer matching functions expect
 * a title that is already folded.
 */
#include "rules/row_target.h"

#include "core/text.h"
#include "rules/text_match.h"

#include <algorithm>

namespace kf {
namespace {

constexpr std::u16string_view kExe = u".exe";

std::u16string_view TrimSpaces(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

bool IsFileNameUnit(char16_t unit) {
    if (unit < 0x20)
        return false;
    return std::u16string_view(u"<>\"|?*").find(unit) == std::u16string_view::npos;
}

} // namespace

// Returns a view into `path`, so the caller's string must outlive it. A path ending in a separator
// gives an empty name.
std::u16string_view ProgramFileName(std::u16string_view path) noexcept {
    const std::size_t separator = path.find_last_of(u"\\/:");
    if (separator != std::u16string_view::npos)
        path.remove_prefix(separator + 1);
    return path;
}

RowTarget ParseRowText(std::u16string_view text) {
    RowTarget target;
    target.foldedText = FoldAsciiCase(text);
    // The view looks into target.foldedText, which must stay unchanged while the loop runs.
    const std::u16string_view folded = target.foldedText;
    // The first ".exe" that ends a word ends the program's name: a name may hold spaces
    // ("My Tool.exe"), and the rest may hold ".exe" again.
    for (std::size_t at = folded.find(kExe); at != std::u16string_view::npos;
         at = folded.find(kExe, at + 1)) {
        const std::size_t end = at + kExe.size();
        // In "a.exe.bak b.exe" the first ".exe" is followed by a dot and passed over, so the name
        // is the whole text.
        if (end != folded.size() && folded[end] != u' ')
            continue;
        // "c:\my tools\x.exe readme" gives the name "x.exe" and the rest "readme".
        const std::u16string_view name = TrimSpaces(ProgramFileName(folded.substr(0, end)));
        // A bare ".exe" fails the length test. A bad name ends the search without trying a later
        // ".exe", leaving foldedProgram empty.
        if (name.size() <= kExe.size() || !std::all_of(name.begin(), name.end(), IsFileNameUnit))
            return target;
        target.foldedProgram = std::u16string(name);
        std::u16string_view rest = folded.substr(end);
        while (!rest.empty() && rest.front() == u' ')
            rest.remove_prefix(1);
        target.foldedRest = std::u16string(rest);
        return target;
    }
    return target;
}

bool TitleMatches(const RowTarget& target, std::u16string_view foldedTitle) {
    return ContainsText(foldedTitle, target.foldedText);
}

bool ProgramTitleMatches(const RowTarget& target, std::u16string_view foldedTitle) {
    if (!target.NamesProgram())
        return false;
    return target.foldedRest.empty() || ContainsText(foldedTitle, target.foldedRest);
}

// An empty `program`, one that could not be read, matches no row.
bool IsRowProgram(const RowTarget& target, std::u16string_view program,
                  ProgramNamesEqual sameProgram) {
    // The row's name is A-Z folded, which upper-casing both names undoes.
    return target.NamesProgram() && !program.empty() && sameProgram(program, target.foldedProgram);
}

bool RowApplies(const RowTarget& target, std::u16string_view title, std::u16string_view program,
                ProgramNamesEqual sameProgram) {
    const std::u16string foldedTitle = FoldAsciiCase(title);
    // For "notepad.exe untitled", the title "untitled - notepad" lacks the whole text, but a
    // window of notepad.exe still matches through the rest, "untitled".
    return TitleMatches(target, foldedTitle) ||
           (IsRowProgram(target, program, sameProgram) && ProgramTitleMatches(target, foldedTitle));
}

} // namespace kf
