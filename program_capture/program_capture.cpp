#include "program_capture/program_capture.h"

#include "core/text.h"
#include "rules/row_target.h"
#include "rules/window_program.h"

namespace kf {

std::optional<int> RowForProgramRule(const std::vector<std::u16string>& programTexts) {
    for (std::size_t index = 0; index < programTexts.size(); ++index)
        if (programTexts[index].empty())
            return static_cast<int>(index + 1);
    return std::nullopt;
}

std::optional<std::u16string> ProgramRuleText(std::u16string_view program) {
    const std::u16string name(ProgramFileName(program));
    if (name.empty() || IsStoreFrameHost(name))
        return std::nullopt;
    // Read back as a row's text reads: it must name this program and ask nothing of the title.
    const RowTarget target = ParseRowText(name);
    if (target.foldedProgram != FoldAsciiCase(name) || !target.foldedRest.empty())
        return std::nullopt;
    return name;
}

} // namespace kf
