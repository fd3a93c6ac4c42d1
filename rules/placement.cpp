#include "rules/placement.h"

#include "rules/int_convert.h"
#include "rules/text_match.h"

namespace kf {

void RunRule(const RuleTexts& rule, bool maximize, const std::vector<std::u16string>& lines,
             WindowOps& ops) {
    const std::u16string foldedTitle = FoldAsciiCase(rule.title);
    const bool anyTextEmpty = rule.title.empty() || rule.first.empty() || rule.second.empty() ||
                              rule.third.empty() || rule.fourth.empty();
    const std::size_t lineCount = lines.size();
    for (std::size_t index = 0; index < lineCount; ++index) {
        const std::u16string foldedLine = FoldAsciiCase(lines[index]);
        if (!ContainsText(foldedLine, foldedTitle)) {
            continue;
        }
        // The folded line is looked up; the window manager ignores case in titles anyway.
        const WindowHandle window = ops.FindByTitle(foldedLine);
        if (window == 0 || anyTextEmpty) {
            continue;
        }
        ops.Show(window, kShowNormal);
        // Converted last to first, so a row with several bad numbers names its fourth box.
        // A bad number leaves this window restored but not moved, and ends the whole run.
        const std::int32_t height = TextToInt32(rule.fourth);
        const std::int32_t width = TextToInt32(rule.third);
        const std::int32_t y = TextToInt32(rule.second);
        const std::int32_t x = TextToInt32(rule.first);
        ops.Place(window, x, y, width, height);
        if (maximize) {
            ops.Show(window, kShowMaximized);
        }
        ops.BringToForeground(window);
    }
}

} // namespace kf
