#pragma once
// Latin-1 case mappings of single UTF-16 units and the digit table shared by the
// number conversions. Units outside the Latin letters are returned unchanged.

namespace java::lang {

class Character {
public:
    // The digit of value d at index d; letters in lower case.
    static constexpr char16_t digits[36] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9',
                                            u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j',
                                            u'k', u'l', u'm', u'n', u'o', u'p', u'q', u'r', u's', u't',
                                            u'u', u'v', u'w', u'x', u'y', u'z'};

    // 'A'..'Z' and U+00C0..U+00DE gain 0x20 (U+00D7 becomes U+00F7).
    static char16_t toLowerCase(char16_t unit) {
        bool upper = (unit >= u'A' && unit <= u'Z') || (unit >= 0x00C0 && unit <= 0x00DE);
        return upper ? static_cast<char16_t>(unit + 0x20) : unit;
    }
    // 'a'..'z' and U+00E0..U+00FE lose 0x20 (U+00DF and U+00FF have no upper case here).
    static char16_t toUpperCase(char16_t unit) {
        bool lower = (unit >= u'a' && unit <= u'z') || (unit >= 0x00E0 && unit <= 0x00FE);
        return lower ? static_cast<char16_t>(unit - 0x20) : unit;
    }
};

} // namespace java::lang
