#include "accessibility/control_names.h"

namespace kf {
namespace {

// What the columns of a rule row are named after the row ("Rule 3, X"). The captions above
// them say Top, Left, Bottom and Right, but the run reads the four numbers as X, Y, width and
// height, and that is what a person who cannot see the columns needs to hear.
struct RowColumn {
    std::u16string_view prefix;
    std::u16string_view before; // the name up to the row number
    std::u16string_view after;  // and after it
};
constexpr RowColumn kRowColumns[] = {
    {u"txtProgram", u"Rule ", u", program or title"},
    {u"txtTop", u"Rule ", u", X"},
    {u"txtLeft", u"Rule ", u", Y"},
    {u"txtBottom", u"Rule ", u", width"},
    {u"txtRight", u"Rule ", u", height"},
    {u"chkMax", u"Rule ", u", maximize"},
    {u"btnClear", u"Clear rule ", u""},
    {u"btnCopy", u"Copy the selected window into rule ", u""},
};

struct Single {
    std::u16string_view control;
    std::u16string_view name;
};
constexpr Single kSingles[] = {
    {u"ListBox1", u"Informative: Window list"},
    {u"WL_Refresh", u"Refresh the window list"},
    {u"ListBox2", u"Informative: Monitor list"},
    {u"ML_Refresh", u"Refresh the monitor list"},
    {u"Memo1", u"Tips"},
};

} // namespace

std::u16string AccessibleNameOf(std::u16string_view controlName) {
    for (const Single& single : kSingles)
        if (controlName == single.control)
            return std::u16string(single.name);
    for (const RowColumn& column : kRowColumns) {
        if (!controlName.starts_with(column.prefix))
            continue;
        const std::u16string_view row = controlName.substr(column.prefix.size());
        // Exactly one digit 1 to 8: "txtTop" or "txtTop9" is none of the window's controls.
        if (row.size() != 1 || row[0] < u'1' || row[0] > u'8')
            return {};
        std::u16string name(column.before);
        name += row;
        name += column.after;
        return name;
    }
    return {};
}

} // namespace kf
