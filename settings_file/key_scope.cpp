#include "settings_file/key_scope.h"

#include "core/record_text.h"
#include "core/text.h"

namespace kf {
namespace {

constexpr std::u16string_view kOwnPrefix = u"kestrafold";
constexpr std::u16string_view kUndoKeyName = u"kestrafoldundo";
// The registry's limit for one key name.
constexpr std::size_t kMaxKeyNameLength = 255;

bool IsKeyNamePart(std::u16string_view part) {
    if (part.empty() || part.size() > kMaxKeyNameLength || part == u"." || part == u"..")
        return false;
    for (const char16_t unit : part)
        if (unit < 0x20)
            return false; // a zero would cut the path short; no control character names a key
    return true;
}

} // namespace

bool IsSettingsKeyName(std::u16string_view name) {
    if (!IsKeyNamePart(name) || name.find(u'\\') != std::u16string_view::npos)
        return false;
    const std::u16string folded = FoldAsciiCase(name);
    return folded.starts_with(kOwnPrefix) && folded != kUndoKeyName;
}

bool IsSettingsKeyPath(std::u16string_view path) {
    const std::vector<std::u16string_view> parts = SplitAt(path, u'\\');
    if (!IsSettingsKeyName(parts.front()))
        return false;
    for (const std::u16string_view part : parts)
        if (!IsKeyNamePart(part))
            return false;
    return true;
}

} // namespace kf
