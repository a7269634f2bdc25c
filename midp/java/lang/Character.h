#pragma once
// Latin-1 case mappings of single UTF-16 units and the digit table shared by the
// number conversions. Units outside the Latin letters are returned unchanged.

#include <concepts>

namespace java::lang {

// Integer types that carry one UTF-16 unit when given as a character: char (a Latin-1
// byte), short (a \uXXXX escape read with Short::parseShort) and unsigned short.
// Strings and buffers take them as units; they would otherwise promote to int and
// print as numbers.
template <class T>
concept CharacterUnit = std::same_as<T, char> || std::same_as<T, short> || std::same_as<T, unsigned short>;

class Character {
public:
    // The digit of value d at index d; letters in lower case.
    static constexpr char16_t digits[36] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8',
                                            u'9', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h',
                                            u'i', u'j', u'k', u'l', u'm', u'n', u'o', u'p', u'q',
                                            u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z'};

    // 'A'..'Z' and U+00C0..U+00DE gain 0x20, except the multiplication sign U+00D7,
    // which is no letter.
    static char16_t toLowerCase(char16_t unit) {
        bool upper = (unit >= u'A' && unit <= u'Z') || (unit >= 0x00C0 && unit <= 0x00DE && unit != 0x00D7);
        return upper ? static_cast<char16_t>(unit + 0x20) : unit;
    }
    // 'a'..'z' and U+00E0..U+00FE lose 0x20, except the division sign U+00F7 (U+00DF
    // and U+00FF have no upper case here).
    static char16_t toUpperCase(char16_t unit) {
        bool lower = (unit >= u'a' && unit <= u'z') || (unit >= 0x00E0 && unit <= 0x00FE && unit != 0x00F7);
        return lower ? static_cast<char16_t>(unit - 0x20) : unit;
    }

    // The unit a CharacterUnit stands for; a char is read as Latin-1.
    template <CharacterUnit T> static constexpr char16_t unitOf(T c) {
        if constexpr (std::same_as<T, char>)
            return static_cast<char16_t>(static_cast<unsigned char>(c));
        else
            return static_cast<char16_t>(c);
    }
};

} // namespace java::lang
