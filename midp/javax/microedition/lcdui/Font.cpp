/*
 * Builds a Font by looking up its system font once at construction, then answers each metric by
 * handing this font to FontUtils.
 */
#include "javax/microedition/lcdui/Font.h"

#include "java/lang/String.h"
#include "javax/microedition/lcdui/FontUtils.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::lcdui {

Font::Font(int face, int style, int size)
    : face(face), style(style), size(size), systemFont(FontUtils::getFont(face, style, size)) {}

Font::~Font() {
    // Drops the pointer only; nothing is freed here.
    systemFont = nullptr;
}

Reference<Font> Font::getFont(int face, int style, int size) {
    // Each call makes a new font and so repeats the system-font lookup.
    return new Font(face, style, size);
}

Reference<Font> Font::getDefaultFont() {
    return getFont(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
}

int Font::charWidth(char16_t ch) {
    return FontUtils::charWidth(this, ch);
}

int Font::charsWidth(ArrayReference<char16_t> chars, int offset, int length) {
    return FontUtils::charsWidth(this, chars, offset, length);
}

int Font::substringWidth(Reference<java::lang::String> string, int offset, int length) {
    return FontUtils::substringWidth(this, string, offset, length);
}

int Font::stringWidth(Reference<java::lang::String> string) {
    // The whole string as one substring from 0; the string must not be null, since its length is
    // read first.
    return FontUtils::substringWidth(this, string, 0, string->length());
}

int Font::getHeight() {
    return FontUtils::getHeight(this);
}

} // namespace javax::microedition::lcdui
