// State handling of the 2D context: colour, clip, translation, font, class ids, and
// the operations that the base leaves to the screen surface. The software drawing
// bodies are in GraphicsRaster.cpp.
#include "javax/microedition/lcdui/Graphics.h"

#include <algorithm>

#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;

namespace javax::microedition::lcdui {

// The clip starts as the whole surface with no translation. nativeColor starts at 0 rather than
// toNative(0), so it has no alpha byte until the first setColor.
Graphics::Graphics(void* pixels, int width, int height, int bitsPerPixel, bool packed)
    : color(0), nativeColor(0), pixels(pixels), width(width), height(height), translateX(0), translateY(0),
      clipLeft(0), clipTop(0), clipRequestedWidth(width), clipRequestedHeight(height), clipRight(width),
      clipBottom(height), bitsPerPixel(bitsPerPixel), packed(packed), font(Font::getDefaultFont()) {}

Graphics::~Graphics() {
    // Clearing the reference drops this context's hold on the font; the pixel memory is left
    // alone.
    font = nullptr;
}

// Example at 16 bits: 0xFF8040 gives r 31, g 32, b 8, which is 0xF800 | 0x400 | 8 under the alpha
// mask, so 0x1F00FC08.
std::uint32_t Graphics::toNative(std::uint32_t rgb, int bitsPerPixel, std::uint32_t fallback) {
    std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    switch (bitsPerPixel) {
    case 12:
        return 0x0F000000u | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
    case 16:
        return 0x1F000000u | (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case 18:
        return 0x3F000000u | (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
    case 24:
        return 0xFF000000u | (rgb & 0xFFFFFF);
    default:
        // setColor passes the current nativeColor here, so an unsupported depth keeps the old
        // native colour.
        return fallback;
    }
}

// ---- DirectGraphics: drawn only by the surface ----

void Graphics::fillTriangle(int, int, int, int, int, int, int) {}
void Graphics::setARGBColor(int) {}

// ---- Clip ----

void Graphics::setClip(int x, int y, int w, int h) {
    // The translation is added first, so the clip is held in surface coordinates.
    x += translateX;
    y += translateY;
    clipRequestedWidth = w;
    clipRequestedHeight = h;
    // An edge past the left shortens the width: x = -5, w = 20 becomes x = 0, w = 15. An edge past
    // the right gives zero width.
    if (x < 0) {
        w += x;
        x = 0;
    } else if (x > width) {
        x = width;
        w = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    } else if (y > height) {
        y = height;
        h = 0;
    }
    clipLeft = x;
    clipTop = y;
    // 64-bit sums: a huge requested size must not wrap round to a small edge.
    clipRight = static_cast<int>(std::min<std::int64_t>(width, static_cast<std::int64_t>(x) + w));
    clipBottom = static_cast<int>(std::min<std::int64_t>(height, static_cast<std::int64_t>(y) + h));
}

void Graphics::clipRect(int x, int y, int w, int h) {
    // The intersection with the clip in force. The size requested by the last setClip
    // may reach past the clamped edges; bounding by it would widen the clip.
    std::int64_t left = static_cast<std::int64_t>(x) + translateX;
    std::int64_t top = static_cast<std::int64_t>(y) + translateY;
    // Example: with clip columns 10 to 50, x = 40 and w = 30 give right = min(70, 50) = 50 and
    // left = 40, so the width is 10.
    std::int64_t right = std::min(left + w, static_cast<std::int64_t>(clipRight));
    std::int64_t bottom = std::min(top + h, static_cast<std::int64_t>(clipBottom));
    left = std::max(left, static_cast<std::int64_t>(clipLeft));
    top = std::max(top, static_cast<std::int64_t>(clipTop));
    // The translation is taken back off because setClip adds it again. A rectangle outside the
    // clip gives a size of zero or less.
    setClip(static_cast<int>(left - translateX), static_cast<int>(top - translateY),
            static_cast<int>(right - left), static_cast<int>(bottom - top));
}

// The sizes come from the clamped edges, not the requested size. getClipX and getClipY subtract
// the translation to answer in the caller's coordinates.
int Graphics::getClipHeight() {
    return clipBottom - clipTop;
}
int Graphics::getClipWidth() {
    return clipRight - clipLeft;
}
int Graphics::getClipX() {
    return clipLeft - translateX;
}
int Graphics::getClipY() {
    return clipTop - translateY;
}

// ---- Colour ----

void Graphics::setColor(int rgb) {
    color = rgb;
    nativeColor = toNative(static_cast<std::uint32_t>(rgb), bitsPerPixel, nativeColor);
}

void Graphics::setColor(int red, int green, int blue) {
    // Each component is cut to 8 bits: (300, 0, 0) keeps 300 & 0xFF = 44 and gives 0x2C0000.
    setColor((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

int Graphics::getColor() {
    return color;
}
int Graphics::getRedComponent() {
    // The components read color, so a high byte given to setColor is never returned here.
    return (color >> 16) & 0xFF;
}
int Graphics::getGreenComponent() {
    return (color >> 8) & 0xFF;
}
int Graphics::getBlueComponent() {
    return color & 0xFF;
}

// ---- Font and translation ----

Reference<Font> Graphics::getFont() {
    return font;
}
void Graphics::setFont(Reference<Font> newFont) {
    font = newFont;
}

void Graphics::translate(int dx, int dy) {
    // Translations add up. They move later operations and the clip queries, but not the clip
    // already stored.
    translateX += dx;
    translateY += dy;
}
int Graphics::getTranslateX() {
    return translateX;
}
int Graphics::getTranslateY() {
    return translateY;
}

// ---- Text and images: drawn only by the surface ----

void Graphics::drawChar(char16_t, int, int, int) {}
void Graphics::drawChars(ArrayReference<char16_t>, int, int, int, int, int) {}
void Graphics::drawImage(Reference<Image>, int, int, int) {}
void Graphics::drawRegion(Reference<Image>, int, int, int, int, int, int, int, int) {}
void Graphics::drawSubstring(Reference<String>, int, int, int, int, int) {}

void Graphics::drawString(Reference<String> string, int x, int y, int anchor) {
    // This dispatches to the virtual drawSubstring, so a surface that overrides drawSubstring
    // handles both calls.
    drawSubstring(string, 0, string->length(), x, y, anchor);
}

void Graphics::drawString(const char16_t* chars, int x, int y, int anchor) {
    // The chars are wrapped in a new String and go through the virtual drawString overload.
    drawString(Reference<String>(new String(chars)), x, y, anchor);
}

// ---- Operations of the surface alone ----

void Graphics::drawRegion(Reference<Image>, int, int, int, int, int, int, int, int, int, int, int, int) {}
void Graphics::drawLight(int, int, int, int, ArrayReference<int>, int) {}
void Graphics::fillGradientTriangle(int, int, int, int, int, int, int, int, int) {}
void Graphics::fillVerticalGradient(int, int, int, int, int, int) {}
void Graphics::fillHorizontalGradient(int, int, int, int, int, int) {}
void Graphics::drawTriangleStrip(ArrayReference<int>, ArrayReference<int>, int, int) {}
void Graphics::fillTriangleStrip(ArrayReference<int>, ArrayReference<int>, int, int) {}
void Graphics::drawLineStrip(ArrayReference<int>, ArrayReference<int>, int, int) {}
int Graphics::surfaceWidth() {
    // The surface size ignores the clip and the translation.
    return width;
}
int Graphics::surfaceHeight() {
    return height;
}
void Graphics::startRendering() {}
void Graphics::endRendering() {}
void Graphics::flush() {}

// ---- Class ids ----

bool Graphics::instanceOf(ClassId id) {
    // True for this class's id, and otherwise for whatever Object::instanceOf accepts.
    return id == CLASS_ID || Object::instanceOf(id);
}

void* Graphics::queryInterface(ClassId id) {
    if (id == CLASS_ID)
        return this;
    return Object::queryInterface(id);
}

} // namespace javax::microedition::lcdui
