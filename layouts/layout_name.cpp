/*
 * Decides which names a layout may have and when two names mean the same layout. LayoutNameProblem
 * returns the first problem it meets, so a name that breaks several rules gets one reason. Its
 * test for an empty name must stay ahead of the tests that look at the first and last unit.
 */
#include "layouts/layout_name.h"

#include "core/text.h"

namespace kf {
namespace {

bool IsDeviceName(std::u16string_view name) {
    // "con.txt" is the console as much as "con" is.
    const std::u16string stem = FoldAsciiCase(name.substr(0, name.find(u'.')));
    for (const std::u16string_view device : {u"con", u"prn", u"aux", u"nul"})
        if (stem == device)
            return true;
    // The digit must end the stem: com1 and LPT9.txt are refused, while com, com0 and com10 are
    // taken.
    if (stem.size() == 4 && (stem.starts_with(u"com") || stem.starts_with(u"lpt")) &&
        stem[3] >= u'1' && stem[3] <= u'9')
        return true;
    return false;
}

} // namespace

std::optional<std::u16string> LayoutNameProblem(std::u16string_view name) {
    if (name.empty())
        return u"a layout name cannot be empty";
    // The size counts UTF-16 units, so a character stored as a surrogate pair counts twice.
    if (name.size() > kMostLayoutNameUnits)
        return u"a layout name has at most " +
               IntToText(static_cast<std::int64_t>(kMostLayoutNameUnits)) + u" characters";
    for (const char16_t unit : name) {
        if (unit < 0x20 || unit == 0x7F)
            return u"a layout name cannot hold a control character";
        if (std::u16string_view(u"\\/:*?\"<>|").find(unit) != std::u16string_view::npos)
            return u"a layout name cannot hold any of \\ / : * ? \" < > |";
    }
    if (name.front() == u' ' || name.back() == u' ' || name.back() == u'.')
        return u"a layout name cannot start with a blank or end with a blank or a full stop";
    if (name.front() == u'-')
        return u"a layout name cannot start with - (the command line takes it for a switch)";
    if (IsDeviceName(name))
        return u"a layout name cannot be a device name of Windows (" + std::u16string(name) + u")";
    return std::nullopt;
}

bool SameLayoutName(std::u16string_view left, std::u16string_view right) {
    return FoldAsciiCase(left) == FoldAsciiCase(right);
}

} // namespace kf
