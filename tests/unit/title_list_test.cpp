/*
 * Checks the list of window titles, which stays sorted and free of repeats while titles arrive one
 * by one. The order and the notion of equal both come from the comparison handed to the
 * constructor. Add says whether the title was new, Lines shows the list and TakeLines hands it
 * over at the end. The last test compares many insertions with a plain sort.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "survey/title_list.h"

namespace kf {
namespace {

// Stands in for the locale's comparison: case-insensitive for A-Z, code order otherwise.
int CompareIgnoringAsciiCase(std::u16string_view left, std::u16string_view right) {
    // Negative, zero or positive, as compare gives it; zero makes two titles the same entry.
    return FoldAsciiCase(left).compare(FoldAsciiCase(right));
}

using Lines = std::vector<std::u16string>;

Lines BuildList(const Lines& titles) {
    SortedTitleList list(CompareIgnoringAsciiCase);
    for (const auto& title : titles) {
        list.Add(title);
    }
    return list.TakeLines();
}

TEST(SortedTitleList, SortsAndDropsRepeats) {
    EXPECT_EQ(BuildList({u"Untitled - Notepad", u"Calculator", u"Untitled - Notepad", u"zebra",
                         u"Untitled - Notepad", u"Apple"}),
              (Lines{u"Apple", u"Calculator", u"Untitled - Notepad", u"zebra"}));
}

TEST(SortedTitleList, FirstOfEqualTitlesStays) {
    SortedTitleList list(CompareIgnoringAsciiCase);
    EXPECT_TRUE(list.Add(u"Untitled - notepad"));
    // A title that differs in case alone is turned away, and the spelling that came first stays in
    // the list.
    EXPECT_FALSE(list.Add(u"UNTITLED - NOTEPAD"));
    EXPECT_FALSE(list.Add(u"Untitled - Notepad"));
    EXPECT_EQ(list.Lines(), (Lines{u"Untitled - notepad"}));
}

TEST(SortedTitleList, UntitledWindowsGiveOneLeadingEmptyLine) {
    // An empty title sorts before all others and is kept once, not dropped.
    EXPECT_EQ(BuildList({u"b", u"", u"a", u"", u""}), (Lines{u"", u"a", u"b"}));
    EXPECT_TRUE(BuildList({}).empty());
}

TEST(SortedTitleList, AgreesWithSortAndUniqueOverManyInsertions) {
    // About a hundred distinct titles, each also arriving in other letter cases, scrambled.
    Lines titles;
    for (int i = 0; i < 400; ++i) {
        // 97 is prime and does not divide 7919, so any 97 steps in a row give each key from 0 to
        // 96 once, out of order. 400 steps pass through all keys at least four times.
        const int key = (i * 7919) % 97;
        std::u16string title = u"Window ";
        // Letter and number of x's together identify the key: 60 gives "Window ixx", since 60 % 26
        // = 8 and 60 / 26 = 2.
        title += static_cast<char16_t>(u'a' + key % 26);
        title += std::u16string(static_cast<std::size_t>(key / 26), u'x');
        // A key comes back 97 steps later, where i % 3 has moved on by one, so it arrives in
        // another letter case each time.
        if (i % 3 == 1) {
            title = FoldAsciiCase(title);
        } else if (i % 3 == 2) {
            for (auto& unit : title) {
                if (unit >= u'a' && unit <= u'z') {
                    unit = static_cast<char16_t>(unit - (u'a' - u'A'));
                }
            }
        }
        titles.push_back(title);
    }
    const Lines built = BuildList(titles);

    Lines expected;
    for (const auto& title : titles) {
        // Keeps the first spelling of each title, the same rule as Add. The final comparison is
        // exact, so a wrong spelling would show.
        const bool held = std::any_of(expected.begin(), expected.end(), [&](const auto& kept) {
            return CompareIgnoringAsciiCase(kept, title) == 0;
        });
        if (!held) {
            expected.push_back(title);
        }
    }
    std::stable_sort(expected.begin(), expected.end(), [](const auto& left, const auto& right) {
        return CompareIgnoringAsciiCase(left, right) < 0;
    });
    EXPECT_EQ(built, expected);
}

} // namespace
} // namespace kf
