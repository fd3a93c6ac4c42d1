#pragma once
// The titles of the windows that kf_farm.exe opens, shared with the tests that check them.
//
// Every length from 0 to kLongestTitle units, each distinct within its first 255 units (the
// window list cuts longer titles there); unpaired surrogates; right-to-left scripts; a few
// repeats, exact and in other letter case; then numbered titles up to the wanted count.

#include <cstdio>
#include <string>
#include <vector>

namespace kffarm {

constexpr int kLongestTitle = 300;

// "Farm window 0000" and on: the numbered titles that fill the farm up to its count.
inline std::u16string NumberedTitle(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "Farm window %04d", number);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// A title of exactly `length` units that no other farm title equals, even cut to 255 units.
inline std::u16string TitleOfLength(int length) {
    if (length < 8) {
        // "", "a", "bb", "ccc", ...
        return std::u16string(static_cast<std::size_t>(length),
                              static_cast<char16_t>(u'a' + length - 1));
    }
    char head[16];
    std::snprintf(head, sizeof head, "Len %03d ", length);
    std::u16string title(head, head + 8);
    while (title.size() < static_cast<std::size_t>(length)) {
        title += static_cast<char16_t>(u'a' + title.size() % 26);
    }
    return title;
}

inline const std::vector<std::u16string>& OddTitles() {
    static const std::vector<std::u16string> titles = {
        u"Farm lone high \xD800 surrogate",
        u"Farm lone low \xDC00 surrogate",
        u"Farm reversed \xDC00\xD800 pair",
        u"Farm ends in a lone high \xD800",
        u"\xDC00 Farm starts with a lone low",
        u"\x05D7\x05DC\x05D5\x05DF \x05D7\x05D5\x05D5\x05D4", // Hebrew: "farm window"
        u"\x0646\x0627\x0641\x0630\x0629 \x0627\x0644\x0645\x0632\x0631\x0639\x0629", // Arabic
        u"Farm mixed \x05E2\x05D1\x05E8\x05D9\x05EA and \x0639\x0631\x0628\x064A 123",
        u"\x202E Farm right-to-left override",
        u"Farm repeated title",
        u"Farm repeated title",
        u"FARM REPEATED TITLE",
    };
    return titles;
}

// The first `count` titles of the farm (at least the lengths and the odd titles).
inline std::vector<std::u16string> FarmTitles(int count) {
    std::vector<std::u16string> titles;
    for (int length = 0; length <= kLongestTitle; ++length) {
        titles.push_back(TitleOfLength(length));
    }
    for (const std::u16string& title : OddTitles()) {
        titles.push_back(title);
    }
    for (int number = 0; static_cast<int>(titles.size()) < count; ++number) {
        titles.push_back(NumberedTitle(number));
    }
    return titles;
}

} // namespace kffarm
