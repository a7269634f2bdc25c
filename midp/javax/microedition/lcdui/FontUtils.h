#pragma once
// Measuring and drawing system-font text for a Font, through the platform's text
// system (platform/Text.h). Widths are measured on whole runs and truncated to ints.
// A font without a system font (unsupported style) measures 0 and draws nothing.
// No bounds are tested on offsets and lengths beyond the checked builds' asserts.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"

namespace host {
class SystemFont;
}

namespace java::lang {
class String;
}

namespace javax::microedition::lcdui {

class Font;

class FontUtils {
public:
    FontUtils() = delete;

    static int charWidth(Font* font, char16_t ch);
    static int charsWidth(Font* font, com::velmora::memory::ArrayReference<char16_t> chars, int offset,
                          int length);
    static int substringWidth(Font* font, com::velmora::memory::Reference<java::lang::String> string,
                              int offset, int length);
    // Width of `length` units at `text`.
    static int measure(Font* font, const char16_t* text, int length);
    // (int)(ascender + descender + leading): the line height.
    static int getHeight(Font* font);
    // (int)ascender: the baseline's distance below the top of the line.
    static int getBaseLine(Font* font);
    // The system font for a face, style and size: 12, 18 or 22 points for small,
    // medium and anything else; plain, bold or italic; null for another style.
    static const host::SystemFont* getFont(int face, int style, int size);
    // Draws `length` units with the top of the line at row 0 into an RGBA bitmap
    // (see host::Text::draw), in the colour 0xAARRGGBB.
    static void draw(Font* font, const char16_t* text, int length, std::uint32_t argb, std::uint8_t* rgba,
                     int width, int height, int stride);
};

} // namespace javax::microedition::lcdui
