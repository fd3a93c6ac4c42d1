#pragma once
// The eight rule rows straight from the store, for the modes that run without the window: the
// same keys and reading rules as the window's load, and never the window's layout values.

#include "settings/stored_value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

// Reads one value of one stored control by the reading rules: the empty text when the key or
// the value is missing or its data is empty; throws kf::Error for data it cannot read.
class StoredValueReader {
public:
    virtual ~StoredValueReader() = default;
    virtual std::u16string Read(std::u16string_view controlName, std::u16string_view valueName) = 0;
};

// One rule row as stored: its five texts and its flag, or why they cannot be read.
struct StoredRow {
    int row = 0; // 1 to 8
    std::u16string title;
    std::u16string first;
    std::u16string second;
    std::u16string third;
    std::u16string fourth;
    bool maximize = true;
    // A value of the row that cannot be read: the row must not run (with what, after all?).
    std::optional<std::u16string> problem;
};

constexpr int kRuleRowCount = 8;

// The names of row `row`'s controls: title, first to fourth number, maximize flag.
std::u16string RowControlName(std::u16string_view member, int row);

// Rows 1 to 8. A missing "Checked" leaves the flag at its default (checked), as the window does.
std::vector<StoredRow> ReadStoredRows(StoredValueReader& reader, char16_t decimalSeparator,
                                        const CaseInsensitiveEquals& equalsIgnoringCase = {});

} // namespace kf
