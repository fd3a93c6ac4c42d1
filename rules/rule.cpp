/*
 * Builds rules from typed texts and settles which match decides for a window. RuleFromTexts
 * tolerates bad numbers by leaving `ask` empty; SkipUnreadable later turns that into a skip
 * reason.
 */
#include "rules/rule.h"

#include "core/error.h"
#include "rules/int_convert.h"

#include <unordered_map>

namespace kf {

PlacementAsk ReadPlacementAsk(const RuleTexts& rule, bool maximize) {
    PlacementAsk ask;
    // The first conversion that throws ends the reading, so the order of these statements picks
    // the number named in the error.
    ask.height = TextToInt32(rule.fourth);
    ask.width = TextToInt32(rule.third);
    ask.y = TextToInt32(rule.second);
    ask.x = TextToInt32(rule.first);
    ask.maximize = maximize;
    return ask;
}

std::optional<PlacementAsk> TryReadPlacementAsk(const RuleTexts& rule, bool maximize) {
    const auto height = TryParseInt32(rule.fourth);
    const auto width = TryParseInt32(rule.third);
    const auto y = TryParseInt32(rule.second);
    const auto x = TryParseInt32(rule.first);
    if (!height || !width || !y || !x)
        return std::nullopt;
    return PlacementAsk{*x, *y, *width, *height, maximize};
}

Rule RuleFromTexts(int row, RuleTexts texts, bool maximize) {
    Rule rule;
    rule.row = row;
    rule.target = ParseRowText(texts.title);
    rule.maximize = maximize;
    if (!texts.AnyEmpty())
        rule.ask = TryReadPlacementAsk(texts, maximize);
    // The move comes last because the target and the ask are read from `texts`.
    rule.texts = std::move(texts);
    return rule;
}

void SkipUnreadable(Rule& rule) {
    if (rule.skipReason || rule.ask || rule.texts.AnyEmpty())
        return;
    try {
        // The result is dropped: the call is made for the message of the error it throws.
        ReadPlacementAsk(rule.texts, rule.maximize);
    } catch (const Error& error) {
        rule.skipReason = error.message();
    }
}

// The matches must come in row order, as the later index wins: matches 0 and 2 on one window both
// get decidedBy 2.
void DecideOnce(std::vector<RuleMatch>& matches) {
    std::unordered_map<WindowHandle, std::size_t> last;
    for (std::size_t index = 0; index < matches.size(); ++index)
        if (matches[index].window != 0)
            last[matches[index].window] = index;
    for (std::size_t index = 0; index < matches.size(); ++index)
        matches[index].decidedBy =
            matches[index].window != 0 ? last.at(matches[index].window) : index;
}

} // namespace kf
