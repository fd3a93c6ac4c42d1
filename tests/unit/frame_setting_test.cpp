/*
 * Checks how the stored text and the presence of rows together decide what the saved numbers mean.
 */
#include "settings/frame_setting.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

// Only an absent or empty value falls back on the rows: existing rows keep the window rectangle, a
// new store gets the visible frame. The other cases set rowsStored so that this fallback would
// give the opposite answer.
TEST(NumbersAreVisibleFrame, StoredRowsKeepTheirMeaning) {
    const struct {
        const char* name;
        std::optional<std::u16string> stored;
        bool rowsStored;
        bool visibleFrame;
    } cases[] = {
        {"a new store", std::nullopt, false, true},
        {"rows from before the setting", std::nullopt, true, false},
        {"an empty value reads as none", u"", true, false},
        {"turned on", u"-1", true, true},
        {"turned off", u"0", false, false},
        {"True in any case", u"true", true, true},
        {"a text that is no boolean: the window rectangle", u"yes", false, false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(NumbersAreVisibleFrame(item.stored, item.rowsStored), item.visibleFrame)
            << item.name;
}

} // namespace
} // namespace kf
