#pragma once
// A program rule made from the window list: the window list's shortcut menu puts a listed
// window's program (`notepad.exe`) and the window's place into a row, as "<===" puts its title
// and place into its own row.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// The row (1-based) that a program rule goes into: the first whose program box is empty, so
// that no rule is ever written over (a rule to replace is cleared first). The focus cannot
// decide it: a keyboard user reaches the list only by tabbing through the rows after the one
// being worked in. None when every row holds a text; a text of blanks is a rule too (it
// matches every title with a blank in it).
std::optional<int> RowForProgramRule(const std::vector<std::u16string>& programTexts);

// The row text that names the program `program` (a file name or a full path): its file name,
// as it is. None where there is no name, or where a row holding the name would not name that
// program (one that does not end in ".exe", one whose first word already ends in ".exe"): a row
// with such a text would match titles or another program, which is not what was asked for. None
// for the frame host of Store apps too (a frame whose app cannot be read now): its row would
// take every such frame, not the app.
std::optional<std::u16string> ProgramRuleText(std::u16string_view program);

} // namespace kf
