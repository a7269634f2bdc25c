#pragma once
// A device-profile font handle over the platform's system fonts (platform/Text.h):
// chosen by face, style and size, it answers the text metrics that layout needs.
// Every measure goes through FontUtils; drawing belongs to the graphics surface.
// A font is immutable. An unsupported style (bold and italic together, underlined)
// gives a font without a system font, which measures everything as 0.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace host {
class SystemFont;
}

namespace java::lang {
class String;
}

namespace javax::microedition::lcdui {

class Font : public java::lang::Object {
public:
    static constexpr int FACE_SYSTEM = 0;
    static constexpr int FACE_MONOSPACE = 32;
    static constexpr int FACE_PROPORTIONAL = 64;
    static constexpr int STYLE_PLAIN = 0;
    static constexpr int STYLE_BOLD = 1;
    static constexpr int STYLE_ITALIC = 2;
    static constexpr int STYLE_UNDERLINED = 4;
    static constexpr int SIZE_SMALL = 8;
    static constexpr int SIZE_MEDIUM = 0;
    static constexpr int SIZE_LARGE = 16;

    Font(int face, int style, int size);
    ~Font() override;

    // A new font on every call; no cache.
    static com::velmora::memory::Reference<Font> getFont(int face, int style, int size);
    // getFont(0, 0, 0): the plain medium system font.
    static com::velmora::memory::Reference<Font> getDefaultFont();

    int charWidth(char16_t ch);
    int charsWidth(com::velmora::memory::ArrayReference<char16_t> chars, int offset, int length);
    int substringWidth(com::velmora::memory::Reference<java::lang::String> string, int offset, int length);
    int stringWidth(com::velmora::memory::Reference<java::lang::String> string);
    int getHeight();
    // Always 0: text is placed by its top edge.
    int getBaselinePosition() { return 0; }

    int getFace() const { return face; }
    int getStyle() const { return style; }
    int getSize() const { return size; }

    int face;
    int style;
    int size;
    // Owned by the platform's text system, which keeps it for the process's life.
    const host::SystemFont* systemFont;
};

} // namespace javax::microedition::lcdui
