/*
 * Checks the names given to controls for accessibility, looked up by control name. One test
 * compares fixed pairs, including controls that must get an empty name; the other builds the name
 * of each row control in rows 1 to 8 and looks for repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "accessibility/control_names.h"
#include "core/text.h"

namespace kf {
namespace {

TEST(AccessibleNameOf, SaysEachControlsRowAndRole) {
    struct Case {
        std::u16string_view control;
        std::u16string_view name;
    };
    // The control names do not say what the boxes hold: Top is X, Left is Y, Bottom is the width
    // and Right the height. Swapping them to fit the names would announce the wrong field.
    const Case cases[] = {
        {u"txtProgram1", u"Rule 1, program or title"},
        {u"txtTop3", u"Rule 3, X"},
        {u"txtLeft3", u"Rule 3, Y"},
        {u"txtBottom3", u"Rule 3, width"},
        {u"txtRight3", u"Rule 3, height"},
        {u"chkMax3", u"Rule 3, maximize"},
        {u"btnClear3", u"Clear rule 3"},
        {u"btnCopy3", u"Copy the selected window into rule 3"},
        {u"txtRight8", u"Rule 8, height"},
        {u"ListBox1", u"Informative: Window list"},
        {u"ListBox2", u"Informative: Monitor list"},
        {u"WL_Refresh", u"Refresh the window list"},
        {u"Memo1", u"Tips"},
        // Their own captions say it.
        {u"btnKestrafold", u""},
        {u"chkMinimize", u""},
        {u"Label2", u""},
        // No such control: a row outside 1 to 8, no row, a name that only starts alike.
        {u"txtTop0", u""},
        {u"txtTop9", u""},
        {u"txtTop10", u""},
        {u"txtTop", u""},
        {u"chkMaximize", u""},
        {u"btnCopy1x", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.control));
        EXPECT_EQ(AccessibleNameOf(c.control), c.name);
    }
}

TEST(AccessibleNameOf, NoTwoControlsOfTheRowsShareAName) {
    // A name heard twice cannot tell the person which box the focus is in.
    const std::u16string_view prefixes[] = {u"txtProgram", u"txtTop", u"txtLeft",  u"txtBottom",
                                            u"txtRight",   u"chkMax", u"btnClear", u"btnCopy"};
    std::vector<std::u16string> names;
    for (char16_t row = u'1'; row <= u'8'; ++row)
        for (const auto prefix : prefixes)
            names.push_back(AccessibleNameOf(std::u16string(prefix) + row));
    // Sorting brings equal names side by side, which is what adjacent_find needs, and puts an
    // empty name first, so looking at the front alone shows that none of the 64 is empty.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_NE(names.front(), u"");
}

} // namespace
} // namespace kf
