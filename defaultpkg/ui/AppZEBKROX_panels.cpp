// What lies under and around the widgets: the colour gradients, the screen
// backgrounds, the start-up loading bar and its view, the menu shadow and the dark
// panel, the title bar and the minus/plus arrows, the loading bars of the loading
// views with their type switches, the alert box and the locked notice. Everything
// draws on `graphics` relative to the current item frame.
//
// Sections:
//   [SECTION] Gradients and fills
//   [SECTION] Screen backgrounds
//   [SECTION] The start-up loading bar
//   [SECTION] Shadow, panel, title bar and arrows
//   [SECTION] Loading bars
//   [SECTION] Alert box and locked notice

#include <algorithm>
#include <cstdint>

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/ui/UiLocal.h"
#include "javax/microedition/lcdui/Graphics.h"

namespace defaultpkg {

namespace {

constexpr std::int32_t SHADOW_PIECE = 12;
constexpr std::int32_t PANEL_TILE_WIDTH = 294;
constexpr std::int32_t PANEL_TILE_HEIGHT = 140;
constexpr std::int32_t BAR_PIECE = 24;

constexpr std::int32_t PANEL_TOP = 0x272727;
constexpr std::int32_t PANEL_BOTTOM = 0x5D5D5D;
constexpr std::int32_t ALERT_RIM = 0xE3E3E3;
constexpr std::int32_t WHITE = 0xFFFFFF;

// Both loading bars run over 398 px; a done count of 0 shows an eighth of them.
constexpr std::int32_t BAR_WIDTH = 398;

// (7 * 398 * done / total + 398), the bar's filled width in eighths. The product is
// taken wide so that no count overflows it.
std::int32_t barEighths(std::int32_t done, std::int32_t total) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(done) * (7 * BAR_WIDTH) / total) + BAR_WIDTH;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Gradients and fills
// ---------------------------------------------------------------------------

std::int32_t AppZEBKROX::gradientColor(std::int32_t c1, std::int32_t c2, std::int32_t t) {
    // Red and blue share one product: a red difference times 256 passes bit 31, and
    // the wrap is what keeps the low 24 bits right, so multiply unsigned and read the
    // result back as signed before the arithmetic shift.
    auto lerp = [t](std::int32_t a, std::int32_t b) {
        auto product =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(b - a) * static_cast<std::uint32_t>(t));
        return a + (product >> 8);
    };
    std::int32_t rb = lerp(c1 & 0xFF00FF, c2 & 0xFF00FF);
    std::int32_t g = lerp(c1 & 0xFF00, c2 & 0xFF00);
    return (rb & 0xFF00FF) | (g & 0xFF00);
}

void AppZEBKROX::fillHorizontalGradientRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w,
                                            std::int32_t h, std::int32_t rgbLeft, std::int32_t rgbRight) {
    for (std::int32_t i = 0; i < w; i += 4) {
        setColor(g, gradientColor(rgbLeft, rgbRight, 256 * i / w));
        fillRect(g, x + i, y, std::min(4, w - i), h);
    }
}

void AppZEBKROX::fillVerticalGradient(std::int32_t rgbTop, std::int32_t rgbBottom, std::int32_t y,
                                      std::int32_t h, bool fillOutside) {
    std::int32_t steps = std::clamp(h / 2, 1, 50);
    std::int32_t band = h / steps + 1;
    for (std::int32_t i = 0; i <= steps; ++i) {
        std::int32_t top = y + h * i / (steps + 1);
        setColor(graphics, gradientColor(rgbTop, rgbBottom, 256 * i / steps));
        fillRect(graphics, 0, top, cw, band);
        // Tall bands overlap upwards by a line so that no seam shows between them.
        if (band > 4)
            drawHorizontalLine(graphics, 0, top - 2, cw - 1);
    }
    if (fillOutside) {
        setColor(graphics, rgbTop);
        fillRect(graphics, 0, 0, cw, y);
        setColor(graphics, rgbBottom);
        fillRect(graphics, 0, y + h, cw, ch - y - h);
    }
}

void AppZEBKROX::drawRoundedFill(std::int32_t rgb) {
    setColor(graphics, rgb);
    fillRect(graphics, 0, 2, cw, ch - 4);
    fillRect(graphics, 2, 0, cw - 4, ch);
}

void AppZEBKROX::darkenBackground(std::int32_t alpha) {
    _if(element::pack(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), 0, 0);
    fillTransparentRect(graphics, 0, 0, cw, ch, alpha << 24);
    _endIf();
}

// ---------------------------------------------------------------------------
// [SECTION] Screen backgrounds
// ---------------------------------------------------------------------------

void AppZEBKROX::paintBackground(std::int32_t kind) {
    switch (kind) {
    case 0:
        useItem(0x000000);
        break;
    case 1:
    case 2:
        drawSlicedOutfit(Outfit::MenuBackground, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        break;
    case 3:
        paintViewport(true);
        break;
    case 4:
        paintViewport(false);
        break;
    case 5:
        paintCawEditor(lastType, lastShowInfo, false, false);
        break;
    case 6:
        fillVerticalGradient(0x212121, 0xC8C8C8, 0, ch, true);
        break;
    case 7:
        drawSlicedOutfit(Outfit::CareerBackground, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        break;
    case 8:
        paintWrestlerMenu(false, true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] The start-up loading bar
// ---------------------------------------------------------------------------

void AppZEBKROX::_drawDecoratedBackground(bool dark, bool tallHighlight) {
    const std::int32_t w = cw;
    const std::int32_t h = ch;
    auto column = [](std::int32_t x, std::int32_t y1, std::int32_t y2) {
        drawVerticalLine(graphics, x, y1, y2);
    };
    auto pixel = [](std::int32_t x, std::int32_t y) { fillRect(graphics, x, y, 1, 1); };
    auto rect = [](std::int32_t x, std::int32_t y, std::int32_t rw, std::int32_t rh) {
        fillRect(graphics, x, y, rw, rh);
    };

    // The pale rim along the sides and the bottom.
    setColor(graphics, 0xD9E2F1);
    for (std::int32_t x : {0, w - 1})
        column(x, 6, h - 4);
    for (std::int32_t x : {1, w - 2})
        column(x, 4, h - 2);
    for (std::int32_t x : {2, w - 3})
        column(x, h - 4, h - 2);
    for (std::int32_t x : {3, w - 4})
        column(x, h - 3, h - 3);
    rect(3, h - 2, w - 6, 2);

    setColor(graphics, 0xADC0E2);
    rect(4, h - 4, w - 8, 2);
    for (std::int32_t x : {3, w - 4})
        column(x, h - 5, h - 4);
    for (std::int32_t x : {2, w - 3})
        column(x, h - 6, h - 5);

    setColor(graphics, dark ? _COLOR_PLATFORM_DARK_MENU_ITEM_BOTTOM_DECORATION
                            : _COLOR_PLATFORM_LIGHT_MENU_ITEM_BOTTOM_DECORATION);
    pixel(2, h - 7);
    pixel(w - 3, h - 7);
    pixel(4, h - 5);
    pixel(w - 5, h - 5);

    setColor(graphics, dark ? _COLOR_PLATFORM_DARK_MENU_ITEM_TOP_DECORATION
                            : _COLOR_PLATFORM_LIGHT_MENU_ITEM_TOP_DECORATION);
    pixel(2, 2);
    pixel(w - 3, 2);
    pixel(4, 0);
    pixel(w - 5, 0);

    setColor(graphics, dark ? _COLOR_PLATFORM_DARK_MENU_ITEM_FILL : _COLOR_PLATFORM_LIGHT_MENU_ITEM_FILL);
    rect(5, 0, w - 10, 1);
    rect(3, 1, w - 6, 2);
    rect(2, 3, w - 4, h - 10);
    rect(3, h - 7, w - 6, 2);
    rect(5, h - 5, w - 10, 1);

    // The highlight along the top.
    setColor(graphics,
             dark ? _COLOR_PLATFORM_DARK_MENU_ITEM_TOP_FILL : _COLOR_PLATFORM_LIGHT_MENU_ITEM_TOP_FILL);
    rect(7, 1, w - 14, 1);
    rect(6, 2, w - 12, 2);
    if (tallHighlight) {
        rect(7, 4, w - 14, 2);
        rect(8, 6, w - 16, 1);
        rect(10, 7, w - 20, 1);
        rect(14, 8, w - 28, 1);
    } else {
        rect(7, 4, w - 14, 1);
        rect(9, 5, w - 18, 1);
    }
}

void AppZEBKROX::_paintLoadingBar(Ref<String> label, std::int32_t done, std::int32_t total) {
    if (total == 0)
        done = total = 1;
    if (label != nullptr && _platformInitialized) {
        _if(element::pack(40, 100, BAR_WIDTH, 28), 0, 0);
        drawItemName(CFonts::PLATFORM_DARK, label, CENTRED);
        _endIf();
    }
    _if(element::pack(40, 134, BAR_WIDTH, 18), 0, 0);
    _drawDecoratedBackground(false, false);
    saveClip(graphics);
    setClip(graphics, 0, 0, barEighths(done, total) / 8, 18);
    _drawDecoratedBackground(true, false);
    restoreClip(graphics);
    _endIf();
}

void AppZEBKROX::paintView_EnterInitialLoad() {
    // Between full repaints only the bar changes, so only the bar is drawn again.
    if (isFullRepaint()) {
        _if(element::pack(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), 0, 0);
        useItem(WHITE);
        _endIf();
    }
    _paintLoadingBar(nullptr, _platformInitializationState, 20);
}

// ---------------------------------------------------------------------------
// [SECTION] Shadow, panel, title bar and arrows
// ---------------------------------------------------------------------------

void AppZEBKROX::drawMenuShadow(bool pressed, std::int32_t style, std::int32_t width) {
    // inset: how far the side columns move in; below: how far the shadow reaches under
    // the frame; corner: how many of the sides' last rows the bottom corners cover.
    std::int32_t inset = 0;
    std::int32_t below = 9;
    std::int32_t corner = 3;
    if (style == 0) {
        inset = pressed ? 5 : 2;
    } else if (style == 2) {
        below = 12;
        corner = 0;
    }
    const std::int32_t height = ch;
    const std::int32_t bottomY = height + below - SHADOW_PIECE;
    const std::int32_t leftX = inset - 6;
    const std::int32_t rightX = width - 6 - inset;
    auto piece = [](std::int32_t x, std::int32_t y, std::int32_t index) {
        drawOutfit(graphics, Outfit::MenuShadow, x, y, index);
    };

    saveClip(graphics);
    setClip(graphics, inset + 6, 0, width - 2 * (inset + 6), height + below);
    for (std::int32_t j = 0; j <= width / SHADOW_PIECE; ++j)
        piece(SHADOW_PIECE * j, bottomY, 3);
    restoreClip(graphics);

    saveClip(graphics);
    setClip(graphics, leftX, 0, width + inset + 6, height - corner);
    piece(leftX, 0, 0);
    for (std::int32_t i = 1; i <= height / SHADOW_PIECE; ++i)
        piece(leftX, SHADOW_PIECE * i, 1);
    restoreClip(graphics);

    saveClip(graphics);
    setClip(graphics, 0, 0, width + 6 - inset, height - corner);
    piece(rightX, 0, 6);
    for (std::int32_t i = 1; i <= height / SHADOW_PIECE; ++i)
        piece(rightX, SHADOW_PIECE * i, 5);
    restoreClip(graphics);

    saveClip(graphics);
    setClip(graphics, leftX, height - corner, SHADOW_PIECE, corner + below);
    piece(leftX, bottomY, 2);
    restoreClip(graphics);

    saveClip(graphics);
    setClip(graphics, rightX, height - corner, SHADOW_PIECE, corner + below);
    piece(rightX, bottomY, 4);
    restoreClip(graphics);
}

void AppZEBKROX::drawElementBg() {
    drawMenuShadow(false, 1, cw);

    saveClip(graphics);
    setClip(graphics, 0, 1, cw, ch - 2);
    fillVerticalGradient(PANEL_TOP, PANEL_BOTTOM, 1, ch - 2, false);
    restoreClip(graphics);

    // A light top edge and a dark bottom one, their ends a row nearer the middle.
    setColor(graphics, 0x707070);
    fillRect(graphics, 1, 0, cw - 2, 1);
    fillRect(graphics, 0, 1, 1, 1);
    fillRect(graphics, cw - 1, 1, 1, 1);
    setColor(graphics, 0x2B2B2B);
    fillRect(graphics, 1, ch - 1, cw - 2, 1);
    fillRect(graphics, 0, ch - 2, 1, 1);
    fillRect(graphics, cw - 1, ch - 2, 1, 1);

    saveClip(graphics);
    setClip(graphics, 0, 1, cw, ch - 2);
    for (std::int32_t r = 0; r <= ch / PANEL_TILE_HEIGHT; ++r)
        for (std::int32_t c = 0; c <= cw / PANEL_TILE_WIDTH; ++c)
            drawOutfit(graphics, Outfit::PanelTexture, PANEL_TILE_WIDTH * c, PANEL_TILE_HEIGHT * r, 0);
    restoreClip(graphics);
}

void AppZEBKROX::drawTitleBar(Ref<String> title) {
    drawMultiLineStringNoScroll(graphics, 0, 0, cw, ch, title, 0, 0, CENTRED, true);
}

void AppZEBKROX::paintTitleBar(Ref<String> title, std::int32_t) {
    if (title == nullptr)
        return;
    _if(element::pack(2, 0, 476, 39), 0, 0);
    drawTitleBar(title);
    _endIf();
}

void AppZEBKROX::drawArrowPlusMinus(std::int32_t kind, bool) {
    saveClip(graphics);
    setClip(graphics, 0, 0, cw, ch);
    drawOutfit(graphics, Outfit::MinusPlus, cw >> 1, ch >> 1, kind == 8 ? 0 : 1);
    restoreClip(graphics);
}

// ---------------------------------------------------------------------------
// [SECTION] Loading bars
// ---------------------------------------------------------------------------

void AppZEBKROX::hook_setLoadingBarTypeNormal() {
    loadingBarType = 0;
}

void AppZEBKROX::hook_setLoadingBarTypeToMiddle() {
    loadingBarType = 1;
}

void AppZEBKROX::hook_setLoadingBarTypeFromMiddle() {
    loadingBarType = 2;
}

void AppZEBKROX::setProgressBarAdd(std::int32_t step) {
    progressBarAdd = step;
    progressBarAddState = _currentView;
}

void AppZEBKROX::drawLoadingBar(bool filled) {
    drawOutfit(graphics, Outfit::LoadingBarEnds, 0, 0, filled ? 2 : 0);
    std::int32_t middles = (cw - 2 * BAR_PIECE) / BAR_PIECE + 1;
    for (std::int32_t i = 0; i < middles; ++i)
        drawOutfit(graphics, Outfit::LoadingBarMiddle, BAR_PIECE + BAR_PIECE * i, 0, filled ? 1 : 0);
    drawOutfit(graphics, Outfit::LoadingBarEnds, cw - BAR_PIECE, 0, filled ? 3 : 1);
}

void AppZEBKROX::paintLoadingBar(std::int32_t labelId, std::int32_t done, std::int32_t total) {
    if (_currentView == progressBarAddState)
        total += progressBarAdd;
    if (total == 0)
        done = total = 1;
    // More done than there is to do shows a full bar: a wider fill would put the
    // half bar's head column outside the bar.
    done = std::min(done, total);
    if (labelId >= 0) {
        _if(element::pack(40, 100, BAR_WIDTH, 28), 0, 0);
        drawItemName(CFonts::DEFAULT, getString(labelId), CENTRED);
        _endIf();
    }
    _if(element::pack(40, 134, BAR_WIDTH, 18), 0, 0);
    drawMenuShadow(false, 1, cw);
    drawLoadingBar(false);
    std::int32_t eighths = barEighths(done, total);
    std::int32_t filled;
    if (loadingBarType == 0)
        filled = eighths >> 3;
    else if (loadingBarType == 1)
        filled = eighths >> 4;
    else
        filled = (eighths >> 4) + BAR_WIDTH / 2;
    saveClip(graphics);
    setClip(graphics, 0, 0, filled, 18);
    drawLoadingBar(true);
    // The bright head of the filled part, except where it would meet the bar's
    // rounded right end.
    if (filled < 392 || loadingBarType == 1) {
        setColor(graphics, 0xAAAAFF);
        fillRect(graphics, filled - 1, 0, 1, ch);
    }
    restoreClip(graphics);
    _endIf();
}

// ---------------------------------------------------------------------------
// [SECTION] Alert box and locked notice
// ---------------------------------------------------------------------------

void AppZEBKROX::paintAlertBox(Ref<String> text) {
    _if(element::pack(28, 78, 424, 152), 0, 0);
    drawMenuShadow(false, 1, cw);
    drawRoundedFill(ALERT_RIM);
    setColor(graphics, WHITE);
    fillRect(graphics, 2, 0, cw - 4, 1);
    fillRect(graphics, 1, 1, 1, 1);
    fillRect(graphics, cw - 2, 1, 1, 1);
    fillRect(graphics, 5, ch - 4, cw - 10, 1);

    _if(element::pack(32, 82, 416, 144), 0, 0);
    fillVerticalGradient(PANEL_TOP, PANEL_BOTTOM, 0, ch, false);
    for (std::int32_t c = 0; c < cw / PATTERN_TILE_WIDTH; ++c)
        for (std::int32_t r = 0; r < ch / PATTERN_TILE_HEIGHT; ++r)
            drawOutfit(graphics, Outfit::ButtonPattern, PATTERN_TILE_WIDTH * c, PATTERN_TILE_HEIGHT * r, 0);
    setColor(graphics, ALERT_RIM);
    fillRect(graphics, 0, 0, 1, 1);
    fillRect(graphics, cw - 1, 0, 1, 1);
    setColor(graphics, WHITE);
    fillRect(graphics, 0, ch - 1, 1, 1);
    fillRect(graphics, cw - 1, ch - 1, 1, 1);

    _if(element::pack(54, 92, 372, 124), 0, 0);
    if (text != nullptr) {
        std::int32_t font =
            getTextHeight(cw, ch, text, CFonts::DEFAULT, CFonts::SMALL) < ch ? CFonts::SMALL : CFonts::NAME;
        drawMultiLineStringNoScroll(graphics, 0, 0, cw, ch, text, CFonts::DEFAULT, font, CENTRED, true);
    }
    _endIf();
    _endIf();
    _endIf();
}

void AppZEBKROX::paintLockedMessage(std::int32_t stringId) {
    setColor(graphics, 0x000000);
    fillRect(graphics, 0, 130, SCREEN_WIDTH, 42);
    if (stringId >= 0)
        drawString(CFonts::DEFAULT, getString(stringId), SCREEN_WIDTH / 2, 151, CENTRED);
}

} // namespace defaultpkg
