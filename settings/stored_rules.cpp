/*
 * Reads the rule rows through the reader, one control value at a time, and turns a kf::Error into
 * a note on the row it came from, so one bad value neither stops the others nor shifts their
 * numbers.
 */
#include "settings/stored_rules.h"

#include "core/error.h"
#include "core/text.h"

namespace kf {

// Row 3 of txtTop is the control "txtTop3".
std::u16string RowControlName(std::u16string_view member, int row) {
    return std::u16string(member) + IntToText(row);
}

std::vector<StoredRow> ReadStoredRows(StoredValueReader& reader, char16_t decimalSeparator,
                                      const CaseInsensitiveEquals& equalsIgnoringCase) {
    std::vector<StoredRow> rules;
    rules.reserve(kRuleRowCount);
    for (int row = 1; row <= kRuleRowCount; ++row) {
        StoredRow rule;
        rule.row = row;
        try {
            const auto text = [&](std::u16string_view member) {
                return reader.Read(RowControlName(member, row), u"Text");
            };
            rule.title = text(u"txtProgram");
            rule.first = text(u"txtTop");
            rule.second = text(u"txtLeft");
            rule.third = text(u"txtBottom");
            rule.fourth = text(u"txtRight");
            const std::u16string checked = reader.Read(RowControlName(u"chkMax", row), u"Checked");
            if (!checked.empty())
                rule.maximize = TextToBool(checked, decimalSeparator, equalsIgnoringCase);
        } catch (const Error& error) {
            // Texts read before the failure stay in the row and the flag keeps its default, so
            // callers must check problem first.
            rule.problem = error.message();
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

} // namespace kf
