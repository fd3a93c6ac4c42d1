#include <gtest/gtest.h>

#include "core/text.h"
#include "program_capture/program_capture.h"

namespace kf {
namespace {

TEST(RowForProgramRule, TheFirstRowWithAnEmptyProgramBoxAndNoneWhenAllHoldARule) {
    const std::u16string empty;
    using Rows = std::vector<std::u16string>;
    EXPECT_EQ(RowForProgramRule(Rows(8, empty)), 1);
    EXPECT_EQ(RowForProgramRule(Rows{u"notepad", empty, u"x", empty, empty, empty, empty, empty}),
              2);
    EXPECT_EQ(RowForProgramRule(Rows{u"a", u"b", u"c", u"d", u"e", u"f", u"g", empty}), 8);
    // Blanks are a rule (they match titles with a blank): not written over.
    EXPECT_EQ(RowForProgramRule(Rows{u" ", u"\t", empty, empty, empty, empty, empty, empty}), 3);
    EXPECT_EQ(RowForProgramRule(Rows(8, u"notepad")), std::nullopt);
}

TEST(ProgramRuleText, TheProgramsFileNameWhereARowWouldNameIt) {
    struct Case {
        std::u16string_view program;
        std::optional<std::u16string_view> text;
    };
    const Case cases[] = {
        {u"notepad.exe", u"notepad.exe"},
        {u"C:\\windows\\system32\\notepad.exe", u"notepad.exe"},
        {u"C:\\Program Files\\Tool\\Tool.EXE", u"Tool.EXE"}, // a space in the folder is no matter
        {u"", std::nullopt},
        {u"C:\\Tools\\", std::nullopt},
        {u"C:\\Tools\\my tool.exe", u"my tool.exe"},
        // A row with these would name another program, or match titles only.
        {u"C:\\Tools\\setup.exe tool.exe", std::nullopt},
        {u"C:\\Tools\\tool.com", std::nullopt},
        {u".exe", std::nullopt},
        // The frame of a Store app whose app cannot be read now (minimized, suspended,
        // starting): a row naming the frame host would take every such frame, not that app.
        {u"C:\\Windows\\System32\\ApplicationFrameHost.exe", std::nullopt},
        {u"applicationframehost.EXE", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.program));
        const auto text = ProgramRuleText(c.program);
        ASSERT_EQ(text.has_value(), c.text.has_value());
        if (text) {
            EXPECT_EQ(*text, *c.text);
        }
    }
}

} // namespace
} // namespace kf
