#include "rules/program_name.h"

namespace kf {

char16_t UpcaseFileNameUnit(char16_t unit) noexcept {
    const auto minus = [unit](int offset) { return static_cast<char16_t>(unit - offset); };
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? minus(0x20) : unit;
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7) // à-þ, not ÷
        return minus(0x20);
    if (unit == 0xFF) // ÿ
        return u'\u0178';
    if (unit >= 0x100 && unit <= 0x17F) {
        // Pairs, upper case first: even-odd up to ķ and from Ŋ to ŷ (ı and İ left apart),
        // odd-even from Ĺ to ň and from Ź to ž.
        const bool evenOdd =
            (unit <= 0x12F) || (unit >= 0x132 && unit <= 0x137) || (unit >= 0x14A && unit <= 0x177);
        const bool oddEven = (unit >= 0x139 && unit <= 0x148) || (unit >= 0x179 && unit <= 0x17E);
        if (evenOdd && unit % 2 == 1)
            return minus(1);
        if (oddEven && unit % 2 == 0)
            return minus(1);
        return unit;
    }
    if (unit >= 0x3B1 && unit <= 0x3CB) // α-ϋ, ς as Σ
        return unit == 0x3C2 ? u'\u03A3' : minus(0x20);
    switch (unit) {
    case 0x3AC: // ά
        return u'\u0386';
    case 0x3AD: // έ ή ί
    case 0x3AE:
    case 0x3AF:
        return minus(0x25);
    case 0x3CC: // ό
        return u'\u038C';
    case 0x3CD: // ύ ώ
    case 0x3CE:
        return minus(0x3F);
    default:
        break;
    }
    if (unit >= 0x430 && unit <= 0x44F) // а-я
        return minus(0x20);
    if (unit >= 0x450 && unit <= 0x45F) // ѐ-џ
        return minus(0x50);
    return unit;
}

bool SameProgramNameByTable(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size())
        return false;
    for (std::size_t index = 0; index < a.size(); ++index)
        if (UpcaseFileNameUnit(a[index]) != UpcaseFileNameUnit(b[index]))
            return false;
    return true;
}

} // namespace kf
