// The stats panel of the character menu: the eight attributes of the selected
// created wrestler as two columns of labelled bars growing out from the middle, each
// trough as long as the attribute's maximum and filled to its value.

#include <algorithm>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/career/CareerLocal.h"
#include "java/lang/String.h"

namespace defaultpkg {

namespace {

using A = AppZEBKROX;

constexpr std::int32_t FONT = 2;
constexpr std::int32_t ROWS = 4;
// Field 6 of a font record: the bar's offset below its label's top.
constexpr std::int32_t FONT_BAR_OFFSET_FIELD = 6;
constexpr std::int32_t TOP_LEFT = 16;

// Outfit times of the caps and the marker.
constexpr std::int32_t INNER_CAP_RIGHT = 0;
constexpr std::int32_t OUTER_CAP_RIGHT = 1;
constexpr std::int32_t INNER_CAP_LEFT = 2;
constexpr std::int32_t OUTER_CAP_LEFT = 3;
constexpr std::int32_t CAP_WIDTH = 20;
constexpr std::int32_t TROUGH_HEIGHT = 10;
constexpr std::int32_t BAR_HEIGHT = 14;

void gradient(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t from,
              std::int32_t to) {
    A::fillHorizontalGradientRect(A::graphics, x, y, w, h, from, to);
}

} // namespace

void AppZEBKROX::paintStats() {
    const std::int32_t w = stringWidth(FONT, getString(Text::ATTRIBUTE_LABELS));
    const std::int32_t fh = getFontHeight(FONT);
    const std::int32_t fontField = getFontData(FONT, FONT_BAR_OFFSET_FIELD);
    const std::int32_t d = fontField < 0 ? -fontField : fontField;
    for (std::int32_t c = 0; c < 2; ++c)
        for (std::int32_t r = 0; r < ROWS; ++r)
            drawString(FONT, graphics, getString(Text::ATTRIBUTE_LABELS + ROWS * c + r),
                       cw / 2 - (5 * w) / 4 + (6 * w * c) / 4, r * fh, TOP_LEFT);
    const std::int32_t width = cw / 2 - (6 * w) / 4;
    for (std::int32_t c = 0; c < 2; ++c) {
        for (std::int32_t r = 0; r < ROWS; ++r) {
            const std::int32_t attribute = ROWS * c + r;
            const std::int32_t y = r * fh + d;
            if (c == 0)
                paintAttributeBar(cw / 2 - (6 * w) / 4, y, width, attribute, true);
            else
                paintAttributeBar(cw / 2 + (6 * w) / 4, y, width, attribute, false);
        }
    }
}

void AppZEBKROX::paintAttributeBar(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t attribute,
                                   bool left) {
    const std::int32_t a = CAW_ATTRIBUTES[selectedCawIndex][attribute];
    const std::int32_t m = ATTRIBUTE_MAX_POINTS[attribute];
    const std::int32_t unit = (width - 4) / 10;
    // A damaged slot's value stays inside the bar.
    const std::int32_t fill = a == m ? width - 4 : std::max(0, std::min(a * unit, width - 4));
    const std::int32_t span = m * width / 10;
    const std::int32_t bx = left ? x - span + CAP_WIDTH : x + CAP_WIDTH;
    const std::int32_t bw = span - 2 * CAP_WIDTH;
    const std::int32_t g1 = CColors::CHARACTER_ATTRIBUTE_BAR_GRADIENT1;
    const std::int32_t g2 = CColors::CHARACTER_ATTRIBUTE_BAR_GRADIENT2;
    const std::int32_t g3 = CColors::CHARACTER_ATTRIBUTE_BAR_GRADIENT3;
    const std::int32_t g4 = CColors::CHARACTER_ATTRIBUTE_BAR_GRADIENT4;
    const std::int32_t g5 = CColors::CHARACTER_ATTRIBUTE_BAR_GRADIENT5;

    // Inner cap, trough, outer cap, then the rims over the trough's edges.
    if (left)
        drawOutfit(graphics, Outfit::StatBarCap, x - CAP_WIDTH, y, INNER_CAP_LEFT);
    else
        drawOutfit(graphics, Outfit::StatBarCap, x, y, INNER_CAP_RIGHT);
    setColor(graphics, 0x000000);
    fillRect(graphics, bx, y + 2, bw, TROUGH_HEIGHT);
    if (left)
        drawOutfit(graphics, Outfit::StatBarCap, x - span, y, OUTER_CAP_LEFT);
    else
        drawOutfit(graphics, Outfit::StatBarCap, x + span - CAP_WIDTH, y, OUTER_CAP_RIGHT);
    fillRect(graphics, bx, y, bw, 1);
    gradient(bx, y + 1, bw, 1, left ? g2 : g1, left ? g1 : g2);
    setColor(graphics, 0x000000);
    fillRect(graphics, bx, y + BAR_HEIGHT - 1, bw, 1);
    gradient(bx, y + BAR_HEIGHT - 2, bw, 1, left ? g2 : g1, left ? g1 : g2);

    // The fill runs dark green at the root to teal at the far end, cut to the value.
    saveClip(graphics);
    if (left)
        setClip(graphics, x - 2 - fill, y + 2, fill, TROUGH_HEIGHT);
    else
        setClip(graphics, x + 2, y + 2, fill, TROUGH_HEIGHT);
    const std::int32_t h = (span - 24) >> 1;
    const std::int32_t o = (span - 24) % 2;
    if (left) {
        gradient(x - 2 - h, y + 2, h, TROUGH_HEIGHT, g4, g3);
        gradient(x - 2 - 2 * h - o, y + 2, h + o, TROUGH_HEIGHT, g5, g4);
    } else {
        gradient(x + 2, y + 2, h, TROUGH_HEIGHT, g3, g4);
        gradient(x + 2 + h, y + 2, h + o, TROUGH_HEIGHT, g4, g5);
    }
    if (a >= m - 2) {
        if (left)
            drawOutfit(graphics, Outfit::StatBarMarker, x - 2 - 2 * h - o - CAP_WIDTH, y + 2, OUTER_CAP_LEFT);
        else
            drawOutfit(graphics, Outfit::StatBarMarker, x + 2 + 2 * h + o, y + 2, OUTER_CAP_RIGHT);
    }
    restoreClip(graphics);
}

} // namespace defaultpkg
