// The user interface's drawing core: nested item frames and clipping, the drawing
// primitives and labels, and outfit drawing. Every painter draws through these, on
// the static `graphics` of the frame being painted.
//
// Sections:
//   [SECTION] Item frames
//   [SECTION] Clipping
//   [SECTION] Colours and fills
//   [SECTION] Images and tiles
//   [SECTION] Labels
//   [SECTION] Outfits
//
// The screens themselves (backgrounds, panels, buttons, lists, templates) live in
// files of their own.

#include <algorithm>
#include <cstdio>

#include "com/nokia/mid/ui/DirectUtils.h"
#include "com/velmora/memory/Checks.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/ui/UiLocal.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/lcdui/Image.h"

namespace defaultpkg {

using com::nokia::mid::ui::DirectUtils;

// ---------------------------------------------------------------------------
// [SECTION] Item frames
// ---------------------------------------------------------------------------

void AppZEBKROX::__if(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t dx,
                      std::int32_t dy) {
    // Once one frame is refused, every nested __if is refused as well and only counted, so each
    // matching _endIf is absorbed by the counter and never pops a frame that was pushed before the
    // overflow.
    if (_refusedItemFrames > 0 || itemStackStop + ItemFrame::SIZE > _itemStack->length) {
        KROX_ASSERT(false, "item frames nested deeper than the frame stack holds");
        ++_refusedItemFrames;
        return;
    }
    // The record keeps the graphics offset (x, y) apart from the logical offset (dx, dy), because
    // callers such as _if pass different values for them; _endIf reads both back to undo exactly
    // what is applied here.
    std::int32_t top = itemStackStop;
    _itemStack[top + ItemFrame::X] = x;
    _itemStack[top + ItemFrame::Y] = y;
    _itemStack[top + ItemFrame::DX] = dx;
    _itemStack[top + ItemFrame::DY] = dy;
    _itemStack[top + ItemFrame::W] = w;
    _itemStack[top + ItemFrame::H] = h;
    itemStackStop = top + ItemFrame::SIZE;
    // cw and ch become the new frame's size, so isInsideElement, useItem and the label placements
    // measure against the innermost open frame.
    cw = w;
    ch = h;
    // The origin moves first and the clip is then intersected at the new origin, so a child frame
    // can never paint outside its parent's clip.
    graphics->translate(x, y);
    clipRect(graphics, 0, 0, w, h);
    _translatedX += dx;
    _translatedY += dy;
    // These positions shift the opposite way so they stay in the new frame's coordinates; for
    // example, px 100 entering a frame at x 40 becomes 60.
    px -= x;
    py -= y;
    _tx -= x;
    _ty -= y;
}

void AppZEBKROX::_if(PackedElement e, std::int32_t ox, std::int32_t oy) {
    // The element's stored position is turned into one relative to the current logical
    // translation; (ox, oy) shifts only where it is drawn, not the logical offset recorded for it.
    std::int32_t rx = element::x(e) - _translatedX;
    std::int32_t ry = element::y(e) - _translatedY;
    __if(rx + ox, ry + oy, element::w(e), element::h(e), rx, ry);
}

void AppZEBKROX::enterScaledElement(PackedElement e, std::int32_t scale) {
    std::int32_t w = element::w(e);
    std::int32_t h = element::h(e);
    // Scale is a fraction of 1024, and the frame stays centred on the element: for w 200 and scale
    // 512, x moves right by (512*200)>>11 = 50 and the width becomes (512*200)>>10 = 100, leaving
    // 50 on each side. A scale above 1024 moves x left and widens the frame.
    std::int32_t x = element::x(e) + ((1024 - scale) * w >> 11);
    std::int32_t y = element::y(e) + ((1024 - scale) * h >> 11);
    __if(x, y, scale * w >> 10, scale * h >> 10, x, y);
}

void AppZEBKROX::_endIf() {
    // Refused frames are closed first, so the outermost successful frame is popped only after
    // every refused one inside it has been matched.
    if (_refusedItemFrames > 0) {
        --_refusedItemFrames;
        return;
    }
    // An unmatched _endIf is ignored rather than popping the base record, which the size lookup
    // below reads.
    if (itemStackStop < ItemFrame::BASE + ItemFrame::SIZE) {
        KROX_ASSERT(false, "_endIf without an open item frame");
        return;
    }
    std::int32_t top = itemStackStop - ItemFrame::SIZE;
    std::int32_t x = _itemStack[top + ItemFrame::X];
    std::int32_t y = _itemStack[top + ItemFrame::Y];
    std::int32_t dx = _itemStack[top + ItemFrame::DX];
    std::int32_t dy = _itemStack[top + ItemFrame::DY];
    itemStackStop = top;
    // The enclosing frame's size is the pair just below, the base record included.
    cw = _itemStack[top - 2];
    ch = _itemStack[top - 1];
    // The origin goes back by the same amounts. The clip is then reset to the parent's full
    // rectangle instead of being intersected, so any narrower clip the parent had set inside
    // itself is not brought back here.
    graphics->translate(-x, -y);
    setClip(graphics, 0, 0, cw, ch);
    _translatedX -= dx;
    _translatedY -= dy;
    // These reverse __if's shifts of the touch and text positions in the same amounts.
    px += x;
    py += y;
    _tx += x;
    _ty += y;
}

PackedElement AppZEBKROX::getCurrentItem() {
    // At a stack top of 5 or less, the whole screen is reported as the current item.
    if (itemStackStop <= 5)
        return element::pack(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // The result is the innermost frame's offset and size as __if stored them, so it is relative
    // to the parent frame's origin, not to the screen.
    std::int32_t top = itemStackStop - ItemFrame::SIZE;
    // A scaled-up frame may start left of or above its parent: wrap, do not assert.
    return element::wrap(_itemStack[top + ItemFrame::X], _itemStack[top + ItemFrame::Y],
                         _itemStack[top + ItemFrame::W], _itemStack[top + ItemFrame::H]);
}

std::int32_t AppZEBKROX::itemD3(PackedElement e) {
    return element::w(e);
}

std::int32_t AppZEBKROX::itemD4(PackedElement e) {
    return element::h(e);
}

// Both bounds are inclusive, so a point at x == cw still counts as inside; callers give
// coordinates in the current frame, as px and py are kept by __if.
bool AppZEBKROX::isInsideElement(std::int32_t x, std::int32_t y) {
    return x >= 0 && x <= cw && y >= 0 && y <= ch;
}

// The element grows by ex on each side, but its left and top are clamped at 0. An element at x 3
// with ex 5 starts at 0 and still gains 10 in width, so its right edge ends 2 further right than
// it would without the clamp.
PackedElement AppZEBKROX::expandElement(PackedElement e, std::int32_t ex, std::int32_t ey) {
    return element::pack(std::max(element::x(e) - ex, 0), std::max(element::y(e) - ey, 0),
                         element::w(e) + 2 * ex, element::h(e) + 2 * ey);
}

// ---------------------------------------------------------------------------
// [SECTION] Clipping
// ---------------------------------------------------------------------------

// Relative to the current translation of the item frame.
void AppZEBKROX::setClip(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
    // setClip replaces the clip outright, while clipRect below intersects with the current one;
    // nested frames rely on the intersection to stay inside their parents.
    g->setClip(x, y, width, height);
}

void AppZEBKROX::clipRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height) {
    g->clipRect(x, y, width, height);
}

// One rectangle, in the translation in force when it was saved.
void AppZEBKROX::saveClip(Ref<Graphics> g) {
    // There is a single slot, so a second saveClip overwrites the first and saves cannot nest.
    _savedClipX = g->getClipX();
    _savedClipY = g->getClipY();
    _savedClipWidth = g->getClipWidth();
    _savedClipHeight = g->getClipHeight();
}

void AppZEBKROX::restoreClip(Ref<Graphics> g) {
    setClip(g, _savedClipX, _savedClipY, _savedClipWidth, _savedClipHeight);
}

// ---------------------------------------------------------------------------
// [SECTION] Colours and fills
// ---------------------------------------------------------------------------

void AppZEBKROX::setARGBColor(Ref<Graphics> g, std::int32_t argb) {
    // The last translucent colour is remembered so that fillTriangle can reuse its alpha when the
    // current opaque colour has the same RGB.
    _argbColor = argb;
    DirectUtils::getDirectGraphics(g)->setARGBColor(argb);
}

void AppZEBKROX::setColor(Ref<Graphics> g, std::int32_t rgb) {
    // The complement differs from rgb in every colour bit, so no translucent colour
    // remembered before can match the opaque one set now.
    setARGBColor(g, ~rgb);
    g->setColor(rgb);
}

void AppZEBKROX::fillRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // Zero or negative sizes are dropped before they reach Graphics.
    if (w > 0 && h > 0)
        g->fillRect(x, y, w, h);
}

void AppZEBKROX::drawLine(Ref<Graphics> g, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2) {
    g->drawLine(x1, y1, x2, y2);
}

void AppZEBKROX::drawHorizontalLine(Ref<Graphics> g, std::int32_t x1, std::int32_t y, std::int32_t x2) {
    g->drawLine(x1, y, x2, y);
}

void AppZEBKROX::drawVerticalLine(Ref<Graphics> g, std::int32_t x, std::int32_t y1, std::int32_t y2) {
    g->drawLine(x, y1, x, y2);
}

void AppZEBKROX::fillTriangle(Ref<Graphics> g, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2, std::int32_t x3, std::int32_t y3) {
    std::int32_t current = g->getColor();
    // DirectGraphics needs an ARGB value. If the current colour is 0x00FF00 and _argbColor is
    // 0x8000FF00, the result is 0x8000FF00; if _argbColor holds any other RGB, the result is the
    // opaque 0xFF00FF00.
    std::int32_t color = (current & 0xFFFFFF) == (_argbColor & 0xFFFFFF)
                             ? _argbColor
                             : static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(current));
    DirectUtils::getDirectGraphics(g)->fillTriangle(x1, y1, x2, y2, x3, y3, color);
}

void AppZEBKROX::fillTransparentRect(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w,
                                     std::int32_t h, std::int32_t argb) {
    // The fill works in untranslated screen coordinates: the translation is undone, the rectangle
    // is made absolute, and tx, ty are re-applied on every exit path. The clip read next is
    // therefore absolute too.
    std::int32_t tx = g->getTranslateX();
    std::int32_t ty = g->getTranslateY();
    g->translate(-tx, -ty);
    std::int32_t left = tx + x;
    std::int32_t top = ty + y;
    std::int32_t right = left + w;
    std::int32_t bottom = top + h;
    std::int32_t clipX = g->getClipX();
    std::int32_t clipY = g->getClipY();
    std::int32_t clipW = g->getClipWidth();
    std::int32_t clipH = g->getClipHeight();
    // Rectangles wholly outside the clip are rejected, and touching edges count as outside; for
    // example, top equal to clipY + clipH draws nothing.
    if (top >= clipY + clipH || left >= clipX + clipW || clipY >= bottom || clipX >= right) {
        g->translate(tx, ty);
        return;
    }
    // The fill area is the intersection with the clip: a rectangle with left 10 and w 50 against a
    // clip with x 30 and w 100 gives fillLeft 30 and fillWidth min(60, 130) - 30 = 30.
    std::int32_t fillLeft = std::max(left, clipX);
    std::int32_t fillTop = std::max(top, clipY);
    std::int32_t fillWidth = std::min(right, clipX + clipW) - fillLeft;
    std::int32_t fillHeight = std::min(bottom, clipY + clipH) - fillTop;
    // This catches empty input the test above lets through; with w 0 and left inside the clip,
    // right equals left, so fillWidth is 0.
    if (fillWidth <= 0 || fillHeight <= 0) {
        g->translate(tx, ty);
        return;
    }
    // The two triangles reach one column left of the intersection so that no edge
    // column is missed; the clip stays on the intersection while they are filled, so
    // nothing outside the caller's clip is blended.
    g->setClip(fillLeft, fillTop, fillWidth, fillHeight);
    auto direct = DirectUtils::getDirectGraphics(g);
    std::int32_t fillRight = fillLeft + fillWidth;
    std::int32_t fillBottom = fillTop + fillHeight;
    // The first triangle covers the upper-right half and the second the lower-left half; they
    // share the diagonal from top-left to bottom-right.
    direct->fillTriangle(fillLeft - 1, fillTop, fillRight, fillTop, fillRight, fillBottom, argb);
    direct->fillTriangle(fillLeft - 1, fillTop, fillRight, fillBottom, fillLeft - 1, fillBottom, argb);
    g->setClip(clipX, clipY, clipW, clipH);
    g->translate(tx, ty);
}

void AppZEBKROX::fillEllipse(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w,
                             std::int32_t h) {
    // A 360-degree arc fills the ellipse inscribed in the w by h box.
    g->fillArc(x, y, w, h, 0, 360);
}

void AppZEBKROX::useItem(std::int32_t rgb) {
    // The whole current frame is filled opaquely with rgb; the clip set by __if keeps the fill
    // inside it.
    setColor(graphics, rgb);
    fillRect(graphics, 0, 0, cw, ch);
}

// ---------------------------------------------------------------------------
// [SECTION] Images and tiles
// ---------------------------------------------------------------------------

void AppZEBKROX::_drawRegion(Ref<Graphics> g, Ref<Image> img, std::int32_t xSrc, std::int32_t ySrc,
                             std::int32_t w, std::int32_t h, std::int32_t transform, std::int32_t x,
                             std::int32_t y, std::int32_t anchor) {
    g->drawRegion(img, xSrc, ySrc, w, h, transform, x, y, anchor);
}

void AppZEBKROX::_drawImage(Ref<Graphics> g, Ref<Image> img, std::int32_t x, std::int32_t y,
                            std::int32_t anchor, std::int32_t transform) {
    // The whole image goes through drawRegion so that a transform can be applied, which plain
    // drawImage does not take.
    _drawRegion(g, img, 0, 0, img->getWidth(), img->getHeight(), transform, x, y, anchor);
}

void AppZEBKROX::_paintTile(Ref<Graphics> g, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                            Ref<Image> sheet, std::int32_t tile, std::int32_t transform) {
    // This guard also keeps the division that computes columns below from dividing by zero.
    if (w <= 0 || h <= 0) {
        KROX_ASSERT(false, "tile of no size");
        return;
    }
    // A sheet narrower than one tile still has one column.
    std::int32_t columns = std::max(sheet->getWidth(), w) / w;
    std::int32_t column = tile % columns;
    std::int32_t row = tile / columns;
    _drawRegion(g, sheet, column * w, row * h, w, h, transform, x, y, Graphics::TOP | Graphics::LEFT);
}

// ---------------------------------------------------------------------------
// [SECTION] Labels
// ---------------------------------------------------------------------------

AppZEBKROX::TextPlacement AppZEBKROX::itemNamePlacement(std::int32_t font, std::int32_t anchor) {
    // Anchor bits map to a point in the current frame, with RIGHT taking precedence over HCENTER
    // and BOTTOM over VCENTER over BASELINE. The anchor is passed on unchanged so drawString
    // aligns the text at that point; for example, cw 200 with HCENTER gives x 100.
    std::int32_t x = 0;
    if (anchor & Graphics::RIGHT)
        x = cw;
    else if (anchor & Graphics::HCENTER)
        x = cw >> 1;
    std::int32_t y = 0;
    if (anchor & Graphics::BOTTOM)
        y = ch;
    else if (anchor & Graphics::VCENTER)
        y = ch >> 1;
    else if (anchor & Graphics::BASELINE)
        y = getBaselinePosition(font); // the text's top meets the frame's top
    return {x, y, anchor};
}

std::int32_t AppZEBKROX::drawItemName(std::int32_t font, Ref<String> s, std::int32_t anchor) {
    // A null string draws nothing and returns 0 in place of drawString's result.
    if (s == nullptr)
        return 0;
    TextPlacement at = itemNamePlacement(font, anchor);
    return drawString(font, s, at.x, at.y, at.anchor);
}

AppZEBKROX::TextPlacement AppZEBKROX::wrestlerNamePlacement(std::int32_t textWidth, bool swing) {
    constexpr std::int32_t centre = Graphics::HCENTER | Graphics::VCENTER;
    constexpr std::int32_t rightMiddle = Graphics::RIGHT | Graphics::VCENTER;
    // A name that fits is centred both ways in the frame.
    if (textWidth <= cw)
        return {cw >> 1, ch >> 1, centre};
    if (!swing)
        return {cw, ch >> 1, rightMiddle}; // the end shows; the frame's clip cuts the start
    // For cw 100 and textWidth 160: overflow is 61, half is 30 and amplitude is 7*61/11 = 38. The
    // offset is clamped to plus or minus 30, so the right-anchored x runs from 100, where the end
    // shows, to 160, where the text starts at 0.
    std::int32_t overflow = textWidth - cw + 1;
    std::int32_t half = overflow >> 1;
    std::int32_t amplitude = 7 * overflow / 11;
    // One angle unit per 32 ms: a whole swing every 16,384 ms.
    std::int32_t now = _clock->getTime();
    std::int32_t phase;
    // In the editor and the character menu, the elapsed time is capped at _timeout - _entryTime,
    // so the name stops moving at that point; other views swing from selectionInWrestlerTime with
    // no cap. The added constants set where the swing starts.
    if (_currentView == View::CawEditor)
        phase = (std::min(now - _entryTime, _timeout - _entryTime) >> 5) - 90;
    else if (_currentView == View::CharacterMenu)
        phase = (std::min(now - _entryTime, _timeout - _entryTime) >> 5) + 135;
    else
        phase = ((now - selectionInWrestlerTime) >> 5) + 135;
    // Past the half overflow the name rests at either end.
    std::int32_t offset = std::clamp(sin(phase, amplitude), -half, half);
    return {cw + half + offset, ch >> 1, rightMiddle};
}

void AppZEBKROX::paintWrestlerName(Ref<String> name, bool swing) {
    // Font 0 both measures and draws the name, so the placement matches the drawn width.
    TextPlacement at = wrestlerNamePlacement(stringWidth(0, name), swing);
    drawString(0, name, at.x, at.y, at.anchor);
}

// The framework's secondary paint hook.
void AppZEBKROX::_paintFrameSecondary(Ref<Graphics>, std::int32_t, std::int32_t) {}

// ---------------------------------------------------------------------------
// [SECTION] Outfits
// ---------------------------------------------------------------------------

namespace {

// An outfit record the data layer should never give: it checks every record it keeps,
// and keeps none of a file it refuses. Checked builds stop and name the outfit; other
// builds draw nothing. A missing record is no fault: it is skipped like a missing image.
void outfitFault([[maybe_unused]] std::int32_t id, [[maybe_unused]] const char* what) {
#ifdef KROX_CHECKS
    static char message[96];
    // snprintf truncates a message longer than the 96-byte buffer rather than overrunning it.
    std::snprintf(message, sizeof message, "outfit %d: %s", static_cast<int>(id), what);
    com::velmora::memory::failCheck(message, __FILE__, __LINE__);
#endif
}

std::int32_t unsignedShort(std::int16_t v) {
    // Shorts are read as 0 to 65535, so counts and sizes above 32767 do not turn negative; -1
    // becomes 65535.
    return static_cast<std::uint16_t>(v);
}

} // namespace

// The record layout, as read here: s[1] is the anchor, s[2] the duration code, s[3] and s[4] the
// offset, s[5] and s[6] the tile size, s[7] the frame count, then four shorts per frame from s[8]
// (image, transform, dx, dy), then the image count and that many image indices.
void AppZEBKROX::drawOutfit(Ref<Graphics> g, std::int32_t id, std::int32_t x, std::int32_t y,
                            std::int32_t time) {
    if (_outfitsShortData == nullptr || _outfitImages == nullptr)
        return; // the outfit file is not loaded
    auto s = _outfitsShortData[id];
    if (s == nullptr)
        return; // no such outfit: a refused or partial outfit file leaves records out
    // Each length test comes before the reads it guards; with 2 frames, 17 shorts must exist
    // before the image count at index 16 is read.
    if (s->length < 9)
        return outfitFault(id, "record shorter than its header");
    std::int32_t frames = unsignedShort(s[7]);
    if (s->length < 9 + 4 * frames)
        return outfitFault(id, "record shorter than its frames");
    std::int32_t images = s[8 + 4 * frames];
    if (images <= 0)
        return outfitFault(id, "no images");
    if (s->length < 9 + 4 * frames + images)
        return outfitFault(id, "image index past the list");
    std::int32_t drawX = x + s[3];
    std::int32_t drawY = y + s[4];
    std::int32_t anchor = s[1];
    std::int32_t code = s[2];
    // Setting the high bit multiplies the low seven bits by 10: 0x85 gives 50 and 0x05 gives 5, in
    // the units of time.
    std::int32_t duration = (code & 0x80) ? (code & 0x7F) * 10 : (code & 0x7F);
    time = std::max(time, 0);

    std::int32_t image;
    std::int32_t transform = 0;
    if (frames > 0) {
        // With time 130, duration 50 and 3 frames, frame (130/50)%3 = 2 is drawn; a duration of 0
        // holds frame 0.
        std::int32_t frame = duration == 0 ? 0 : (time / duration) % frames;
        std::int32_t entry = 8 + 4 * frame;
        image = unsignedShort(s[entry]);
        transform = s[entry + 1];
        drawX += s[entry + 2];
        drawY += s[entry + 3];
    } else {
        // Without frames, time itself picks the image, reduced modulo the image count below.
        image = time;
    }

    std::int32_t firstSpec = 9 + 4 * frames;
    std::int32_t tileWidth = unsignedShort(s[5]);
    std::int32_t tileHeight = unsignedShort(s[6]);
    // With at most 4 images and a nonzero tile size, the first image is used as a tile sheet and
    // image becomes the tile index. The anchor is applied here by hand because _paintTile always
    // draws TOP|LEFT.
    if (images <= 4 && tileWidth != 0 && tileHeight != 0) {
        std::int32_t spec = s[firstSpec];
        if (spec < 0 || spec >= _outfitImages->length)
            return outfitFault(id, "image index past the list");
        Ref<Image> sheet = _outfitImages[spec];
        if (sheet == nullptr)
            return;
        std::int32_t iw = sheet->getWidth();
        std::int32_t ih = sheet->getHeight();
        // A tile covering the whole image either way round, for example 40x20 over a 20x40 image,
        // is not tiled and falls through to whole-image drawing below.
        bool wholeImage = (tileWidth >= iw && tileHeight >= ih) || (tileWidth >= ih && tileHeight >= iw);
        if (!wholeImage) {
            if (anchor & Graphics::RIGHT)
                drawX -= tileWidth;
            else if (anchor & Graphics::HCENTER)
                drawX -= tileWidth / 2;
            if (anchor & Graphics::BOTTOM)
                drawY -= tileHeight;
            else if (anchor & Graphics::VCENTER)
                drawY -= tileHeight / 2;
            _paintTile(g, drawX, drawY, tileWidth, tileHeight, sheet, image, transform);
            return;
        }
    }

    // The image index wraps, so image 7 with 3 images uses entry 1; both sources of image are
    // non-negative here.
    std::int32_t spec = s[firstSpec + image % images];
    if (spec < 0 || spec >= _outfitImages->length)
        return outfitFault(id, "image index past the list");
    Ref<Image> picture = _outfitImages[spec];
    if (picture == nullptr)
        return; // not loaded
    // Without a transform, drawImage applies the record's anchor directly; otherwise the image
    // goes through drawRegion with the same anchor.
    if (transform == 0)
        g->drawImage(picture, drawX, drawY, anchor);
    else
        _drawImage(g, picture, drawX, drawY, anchor, transform);
}

void AppZEBKROX::drawOutfit(Ref<Graphics> g, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h, std::int32_t time) {
    // This overload reads only the anchor, then leaves every other check to the first overload.
    if (_outfitsShortData == nullptr)
        return;
    auto s = _outfitsShortData[id];
    if (s == nullptr)
        return; // no such outfit, as above
    if (s->length < 2)
        return outfitFault(id, "record shorter than its header");
    std::int32_t anchor = s[1];
    // The box is turned into the point the anchor names; HCENTER with x 10 and w 60 gives x 40.
    if (anchor & Graphics::RIGHT)
        x += w;
    else if (anchor & Graphics::HCENTER)
        x += w >> 1;
    if (anchor & Graphics::BOTTOM)
        y += h;
    else if (anchor & Graphics::VCENTER)
        y += h >> 1;
    drawOutfit(g, id, x, y, time);
}

void AppZEBKROX::drawSlicedOutfit(std::int32_t id, std::int32_t sx, std::int32_t sy) {
    // Four consecutive records, id to id+3, are drawn at the corners of an sx by sy grid, all at
    // time 0, so each shows its first frame or first image.
    drawOutfit(graphics, id, 0, 0, 0);
    drawOutfit(graphics, id + 1, sx, 0, 0);
    drawOutfit(graphics, id + 2, 0, sy, 0);
    drawOutfit(graphics, id + 3, sx, sy, 0);
}

} // namespace defaultpkg
