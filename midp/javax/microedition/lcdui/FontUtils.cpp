/*
 * Measures and draws UTF-16 text in a Font's system font through host::Text::current(). charWidth,
 * charsWidth and substringWidth each reduce to measure, which measures the whole run in one call
 * and truncates the float width. getHeight and getBaseLine truncate the font metrics the same way.
 * A null Font, a Font whose systemFont is null, or a length of zero or less gives 0, or draws
 * nothing. getFont maps the size and style constants to a system font and does not use face.
 */
#include "javax/microedition/lcdui/FontUtils.h"

#include <vector>

#include "java/lang/String.h"
#include "javax/microedition/lcdui/Font.h"
#include "platform/Text.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::lcdui {

namespace {
// The float result of the text system truncated towards zero, as the layout expects.
int truncate(float value) {
    // So a width of 12.9 becomes 12; getHeight truncates the sum of its metrics once, not each
    // term.
    return static_cast<int>(value);
}
} // namespace

int FontUtils::measure(Font* font, const char16_t* text, int length) {
    if (!font || !font->systemFont || length <= 0)
        return 0;
    return truncate(host::Text::current().measure(*font->systemFont, text, length));
}

int FontUtils::charWidth(Font* font, char16_t ch) {
    // The address of the local copy forms a one-unit run that lives only for this call.
    return measure(font, &ch, 1);
}

int FontUtils::charsWidth(Font* font, ArrayReference<char16_t> chars, int offset, int length) {
    if (length <= 0)
        return 0;
    // The end is summed in 64 bits, so an offset + length near INT_MAX cannot wrap round before
    // the range test.
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + length, chars->length);
    return measure(font, chars->elements + offset, length);
}

int FontUtils::substringWidth(Font* font, Reference<java::lang::String> string, int offset, int length) {
    if (length <= 0)
        return 0;
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + length, string->length());
    // measure needs contiguous units, so they are copied one at a time through charAt into a
    // buffer of exactly length units.
    std::vector<char16_t> units(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        units[static_cast<std::size_t>(i)] = string->charAt(offset + i);
    return measure(font, units.data(), length);
}

int FontUtils::getHeight(Font* font) {
    if (!font || !font->systemFont)
        return 0;
    host::FontMetrics metrics = host::Text::current().metrics(*font->systemFont);
    // For example, ascender 14.6 + descender 3.7 + leading 0.9 = 19.2 gives 19; the descender is
    // added, so it is taken as a positive distance.
    return truncate(metrics.ascender + metrics.descender + metrics.leading);
}

int FontUtils::getBaseLine(Font* font) {
    if (!font || !font->systemFont)
        return 0;
    return truncate(host::Text::current().metrics(*font->systemFont).ascender);
}

const host::SystemFont* FontUtils::getFont(int face, int style, int size) {
    // Any size other than SIZE_SMALL or SIZE_MEDIUM, including an unknown value, gets 22 points.
    float points = size == Font::SIZE_SMALL ? 12.0f : size == Font::SIZE_MEDIUM ? 18.0f : 22.0f;
    switch (style) {
    case Font::STYLE_PLAIN:
        return host::Text::current().font(points, host::Text::PLAIN);
    case Font::STYLE_BOLD:
        return host::Text::current().font(points, host::Text::BOLD);
    case Font::STYLE_ITALIC:
        return host::Text::current().font(points, host::Text::ITALIC);
    default:
        // Any other style value gives null; every function here treats a Font with a null
        // systemFont as giving 0 or drawing nothing.
        return nullptr;
    }
}

void FontUtils::draw(Font* font, const char16_t* text, int length, std::uint32_t argb, std::uint8_t* rgba,
                     int width, int height, int stride) {
    if (!font || !font->systemFont || length <= 0)
        return;
    // The colour and the bitmap's size and stride pass through unchanged.
    host::Text::current().draw(*font->systemFont, text, length, argb, rgba, width, height, stride);
}

} // namespace javax::microedition::lcdui
