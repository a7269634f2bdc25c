// System-font text on the surface: each run is drawn by the platform's text system
// into a temporary texture, which is drawn as one quad and deleted.
//
// Placement: RIGHT ends the run at x, HCENTER centres it on x; BOTTOM puts the line's
// bottom at y, VCENTER its middle; otherwise (TOP, BASELINE or no vertical bit) the
// line's top is at y. BASELINE places like TOP because Font::getBaselinePosition is 0:
// the game's text layer computes baseline positions from it, and the two must agree.
// Text paints no pixels towards a present and does not switch the active surface.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/Checks.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/FontUtils.h"
#include "javax/microedition/lcdui/Image.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::FontUtils;
using javax::microedition::lcdui::Image;

namespace com::velmora::m3g {

namespace {

// The text system draws premultiplied colour; the surface blends with straight alpha
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), so edges would darken twice.
void unpremultiply(std::vector<GLubyte>& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<GLubyte>(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

} // namespace

void OpenGL::drawChar(char16_t ch, int x, int y, int anchor) {
    drawSubstring(&ch, 0, 1, x, y, anchor);
}

void OpenGL::drawChars(ArrayReference<char16_t> chars, int offset, int length, int x, int y, int anchor) {
    if (length <= 0)
        return;
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + length, chars->length);
    drawSubstring(chars->elements, offset, length, x, y, anchor);
}

void OpenGL::drawSubstring(Reference<java::lang::String> string, int offset, int length, int x, int y,
                           int anchor) {
    if (length <= 0)
        return;
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + length, string->length());
    drawSubstring(string->units(), offset, length, x, y, anchor);
}

void OpenGL::drawSubstring(const char16_t* chars, int offset, int length, int x, int y, int anchor) {
    std::uint32_t argb = static_cast<std::uint32_t>(color);
    // A fully transparent colour shows nothing, as for every other primitive.
    if (length <= 0 || (argb >> 24) == 0)
        return;
    javax::microedition::lcdui::Font* f = font.get();
    const char16_t* text = chars + offset;
    int w = FontUtils::measure(f, text, length);
    int h = FontUtils::getHeight(f);
    if (w <= 0 || h <= 0)
        return;
    int textureWidth = Image::textureSize(w), textureHeight = Image::textureSize(h);

    std::int64_t left = static_cast<std::int64_t>(x) + translateX,
                 top = static_cast<std::int64_t>(y) + translateY;
    if (anchor & RIGHT)
        left -= w;
    else if (anchor & HCENTER)
        left -= w >> 1;
    if (anchor & BOTTOM)
        top -= h;
    else if (anchor & VCENTER)
        top -= h >> 1;

    std::vector<GLubyte> bitmap(static_cast<std::size_t>(textureWidth) * textureHeight * 4, 0);
    FontUtils::draw(f, text, length, argb, bitmap.data(), textureWidth, textureHeight, textureWidth * 4);
    unpremultiply(bitmap);

    closeBatch();
    GLuint texture = GL::createTexture(textureWidth, textureHeight, bitmap.data());
    if (texture == 0)
        return;
    drawTemporaryTexture(texture, left, top, w, h, textureWidth, textureHeight, true);
}

} // namespace com::velmora::m3g
