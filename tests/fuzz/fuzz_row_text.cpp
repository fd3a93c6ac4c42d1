// A row's text as the store hands it over, parsed into what it names. Checks that the parse
// never reads outside the text, that a program it names is a file name ending in ".exe" that
// stands in the text, and that every row still matches a window whose title is its own text.

#include <string>

#include "core/text.h"
#include "fuzz_input.h"
#include "rules/row_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = kf::fuzz::TextFromBytes(data, size);
    const kf::RowTarget target = kf::ParseRowText(text);
    if (target.foldedText != kf::FoldAsciiCase(text))
        kf::fuzz::Fail("the whole text is not kept for the title test");
    if (target.NamesProgram()) {
        const std::u16string& program = target.foldedProgram;
        if (program.size() <= 4 || program.substr(program.size() - 4) != u".exe")
            kf::fuzz::Fail("a program without a name or not ending in .exe");
        if (program.find_first_of(u"\\/:<>\"|?*") != std::u16string::npos)
            kf::fuzz::Fail("a program holding a path or a character no file name holds");
        if (program.front() == u' ' || program.back() == u' ')
            kf::fuzz::Fail("spaces around the program");
        if (target.foldedText.find(program) == std::u16string::npos)
            kf::fuzz::Fail("a program that is not in the text");
        if (!target.foldedRest.empty() &&
            target.foldedText.find(target.foldedRest) == std::u16string::npos)
            kf::fuzz::Fail("a rest that is not in the text");
        if (!target.foldedRest.empty() && target.foldedRest.front() == u' ')
            kf::fuzz::Fail("the rest starts with a space");
        if (!kf::RowApplies(target, target.foldedRest, program))
            kf::fuzz::Fail("the program's window with the rest as its title does not match");
    } else if (!target.foldedRest.empty()) {
        kf::fuzz::Fail("a rest without a program");
    }
    if (!text.empty() && !kf::RowApplies(target, text, u""))
        kf::fuzz::Fail("a title that is the row's own text does not match");
    return 0;
}
