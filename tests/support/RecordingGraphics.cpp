/*
 * Implements the recording Graphics. Each drawing override builds a DrawCall through start, which
 * snapshots the clip and colour in force. box, text or image then fill in the geometry, shifted by
 * the base's translation, and the call is appended to calls. Rectangles, arcs, rectangle
 * gradients, RGB blocks and lights go through box; the text overloads go through text; whole
 * images and regions go through image, which uses placedRegion for the rectangle they cover.
 * Lines, triangles and strips keep their translated points instead. describe and listing turn the
 * records into text for failure messages.
 */
#include "support/RecordingGraphics.h"

#include <sstream>

#include "defaultpkg/AppZEBKROX.h"
#include "java/lang/String.h"

namespace testing_support {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Font;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

const char* kindName(DrawKind kind) {
    switch (kind) {
    case DrawKind::FillRect:
        return "FillRect";
    case DrawKind::DrawRect:
        return "DrawRect";
    case DrawKind::FillRoundRect:
        return "FillRoundRect";
    case DrawKind::DrawRoundRect:
        return "DrawRoundRect";
    case DrawKind::DrawLine:
        return "DrawLine";
    case DrawKind::FillTriangle:
        return "FillTriangle";
    case DrawKind::FillArc:
        return "FillArc";
    case DrawKind::DrawArc:
        return "DrawArc";
    case DrawKind::DrawImage:
        return "DrawImage";
    case DrawKind::DrawRegion:
        return "DrawRegion";
    case DrawKind::DrawRGB:
        return "DrawRGB";
    case DrawKind::Text:
        return "Text";
    case DrawKind::Gradient:
        return "Gradient";
    case DrawKind::Strip:
        return "Strip";
    case DrawKind::Light:
        return "Light";
    }
    // Reached only for a value outside the enumerators, since the switch has no default.
    return "?";
}

// A rectangle {10, 20, 30, 40} prints as "(10, 20, 30, 40)".
std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

std::string DrawCall::describe() const {
    std::ostringstream out;
    // The colour is cast to unsigned so an opaque colour such as -16777216 prints as ff000000, not
    // as a negative number; std::dec puts the later fields back in decimal.
    out << kindName(kind) << " rect " << rect << " clip " << clip << " color 0x" << std::hex
        << static_cast<std::uint32_t>(color) << std::dec;
    if (!points.empty()) {
        out << " points";
        for (int p : points)
            out << " " << p;
    }
    // The image fields appear only when an image reference is set, so shapes list without them.
    if (image)
        out << " source " << source << " transform " << transform << " anchor " << anchor;
    if (kind == DrawKind::Text) {
        out << " text \"";
        for (char16_t c : text)
            out << (c < 128 ? static_cast<char>(c) : '?');
        out << "\" anchor " << anchor << " slot " << fontSlot;
    }
    return out.str();
}

// For a 20 x 10 region at (100, 50) with transform 5 and anchor HCENTER|VCENTER, the size becomes
// 10 x 20, x = 100 - 5 = 95 and y = 50 - 10 = 40, giving (95, 40, 10, 20). RIGHT is checked before
// HCENTER and BOTTOM before VCENTER; LEFT and TOP leave the point as it is. Halves truncate, so an
// odd width of 15 moves x by 7.
ScreenRect placedRegion(int x, int y, int w, int h, int transform, int anchor) {
    if (transform & 4)
        std::swap(w, h);
    if (anchor & Graphics::RIGHT)
        x -= w;
    else if (anchor & Graphics::HCENTER)
        x -= w / 2;
    if (anchor & Graphics::BOTTOM)
        y -= h;
    else if (anchor & Graphics::VCENTER)
        y -= h / 2;
    return {x, y, w, h};
}

// The base gets the size but null as its first argument; the overrides below record instead of
// drawing.
RecordingGraphics::RecordingGraphics(int width, int height) : Graphics(nullptr, width, height, 24, false) {}

// Copies the matching records in the order they were drawn; the result is empty when none match.
std::vector<DrawCall> RecordingGraphics::ofKind(DrawKind kind) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls)
        if (call.kind == kind)
            found.push_back(call);
    return found;
}

std::string RecordingGraphics::listing() const {
    std::string text;
    for (const DrawCall& call : calls)
        text += call.describe() + "\n";
    return text;
}

// Turns the base's four clip edges into a width and height: clipLeft 10 and clipRight 110 give x
// 10 and w 100.
ScreenRect RecordingGraphics::clipRectangle() const {
    return {clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop};
}

void RecordingGraphics::setColor(int rgb) {
    // The top byte is always forced to FF, so setColor(0x336699) stores 0xFF336699, and any alpha
    // bits passed in are lost.
    color = static_cast<int>(0xFF000000u | static_cast<std::uint32_t>(rgb));
}

void RecordingGraphics::setARGBColor(int argb) {
    color = argb;
}

// Clip and colour are copied when the call is made, so a later setClip or setColor leaves earlier
// records unchanged.
DrawCall RecordingGraphics::start(DrawKind kind) {
    DrawCall call;
    call.kind = kind;
    call.clip = clipRectangle();
    call.color = color;
    return call;
}

void RecordingGraphics::box(DrawKind kind, int x, int y, int w, int h) {
    DrawCall call = start(kind);
    // Only the position is translated; the width and height stay as given.
    call.rect = {x + translateX, y + translateY, w, h};
    calls.push_back(call);
}

void RecordingGraphics::text(const std::u16string& text, int x, int y, int anchor) {
    DrawCall call = start(DrawKind::Text);
    call.x = x + translateX;
    call.y = y + translateY;
    // Text keeps a zero-size rect at its anchor point, since no glyph metrics are measured here.
    call.rect = {call.x, call.y, 0, 0};
    call.anchor = anchor;
    call.text = text;
    call.font = font;
    // The selected font is looked up in the system font table; if it appears more than once, the
    // last matching slot wins. The slot stays -1 when there is no table, no font, or a font
    // outside the table.
    auto& fonts = defaultpkg::AppZEBKROX::_systemFonts;
    if (fonts != nullptr && font != nullptr)
        for (int slot = 0; slot < fonts->length; ++slot)
            if (fonts[slot] == font)
                call.fontSlot = slot;
    calls.push_back(call);
}

void RecordingGraphics::image(DrawKind kind, Reference<Image> image, int srcX, int srcY, int w, int h,
                              int transform, int x, int y, int anchor) {
    DrawCall call = start(kind);
    call.image = image;
    call.source = {srcX, srcY, w, h};
    call.transform = transform;
    call.anchor = anchor;
    call.x = x + translateX;
    call.y = y + translateY;
    // The anchor point is translated before placedRegion, so rect comes out in screen coordinates.
    call.rect = placedRegion(call.x, call.y, w, h, transform, anchor);
    calls.push_back(call);
}

void RecordingGraphics::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argb) {
    color = argb; // the surface keeps the triangle's colour
    // The plain overload then records through start, so this call and every later one see argb as
    // the colour.
    fillTriangle(x1, y1, x2, y2, x3, y3);
}

void RecordingGraphics::fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
    DrawCall call = start(DrawKind::FillTriangle);
    // Each corner is translated on its own, and the given order is kept.
    call.points = {x1 + translateX, y1 + translateY, x2 + translateX,
                   y2 + translateY, x3 + translateX, y3 + translateY};
    calls.push_back(call);
}

void RecordingGraphics::drawLine(int x1, int y1, int x2, int y2) {
    DrawCall call = start(DrawKind::DrawLine);
    call.points = {x1 + translateX, y1 + translateY, x2 + translateX, y2 + translateY};
    calls.push_back(call);
}

void RecordingGraphics::drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    box(DrawKind::DrawArc, x, y, w, h);
    // box has just appended this arc's record, so back() is that record and gets the angles.
    calls.back().startAngle = startAngle;
    calls.back().arcAngle = arcAngle;
}

void RecordingGraphics::fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) {
    box(DrawKind::FillArc, x, y, w, h);
    calls.back().startAngle = startAngle;
    calls.back().arcAngle = arcAngle;
}

void RecordingGraphics::drawRect(int x, int y, int w, int h) {
    box(DrawKind::DrawRect, x, y, w, h);
}
void RecordingGraphics::fillRect(int x, int y, int w, int h) {
    box(DrawKind::FillRect, x, y, w, h);
}
// The corner arc sizes are ignored; the record matches a plain rectangle of the same kind.
void RecordingGraphics::drawRoundRect(int x, int y, int w, int h, int, int) {
    box(DrawKind::DrawRoundRect, x, y, w, h);
}
void RecordingGraphics::fillRoundRect(int x, int y, int w, int h, int, int) {
    box(DrawKind::FillRoundRect, x, y, w, h);
}

void RecordingGraphics::drawChar(char16_t ch, int x, int y, int anchor) {
    text(std::u16string(1, ch), x, y, anchor);
}

void RecordingGraphics::drawChars(ArrayReference<char16_t> chars, int offset, int length, int x, int y,
                                  int anchor) {
    // Copies length units starting at offset.
    text(std::u16string(chars->begin() + offset, chars->begin() + offset + length), x, y, anchor);
}

void RecordingGraphics::drawString(Reference<java::lang::String> string, int x, int y, int anchor) {
    // A null string records nothing; otherwise the whole string goes through drawSubstring.
    if (string != nullptr)
        drawSubstring(string, 0, string->length(), x, y, anchor);
}

void RecordingGraphics::drawSubstring(Reference<java::lang::String> string, int offset, int length, int x,
                                      int y, int anchor) {
    if (string == nullptr)
        return;
    // Reads length units from the string's code units, starting at offset.
    text(std::u16string(string->units() + offset, static_cast<std::size_t>(length)), x, y, anchor);
}

void RecordingGraphics::drawImage(Reference<Image> img, int x, int y, int anchor) {
    // The source is the whole image at transform 0, so rect is the image's own size placed by the
    // anchor.
    image(DrawKind::DrawImage, img, 0, 0, img->getWidth(), img->getHeight(), 0, x, y, anchor);
}

void RecordingGraphics::drawRegion(Reference<Image> img, int srcX, int srcY, int w, int h, int transform,
                                   int x, int y, int anchor) {
    image(DrawKind::DrawRegion, img, srcX, srcY, w, h, transform, x, y, anchor);
}

void RecordingGraphics::drawRegion(Reference<Image> img, int srcX, int srcY, int w, int h, int transform,
                                   int x, int y, int anchor, int, int, int, int) {
    // Scale, angle and alpha are dropped, so this records exactly like the plain region overload.
    image(DrawKind::DrawRegion, img, srcX, srcY, w, h, transform, x, y, anchor);
}

void RecordingGraphics::drawRGB(ArrayReference<int>, int, int, int x, int y, int w, int h, bool) {
    // Only the target rectangle is kept; the pixel data, offset, scan length and alpha flag are
    // ignored.
    box(DrawKind::DrawRGB, x, y, w, h);
}

void RecordingGraphics::drawLight(int x, int y, int, int radius, ArrayReference<int>, int) {
    // Recorded as the square around the centre: (100, 60) with radius 20 gives (80, 40, 40, 40)
    // before translation. z, boxes and count are ignored.
    box(DrawKind::Light, x - radius, y - radius, 2 * radius, 2 * radius);
}

void RecordingGraphics::fillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int, int, int) {
    // The three vertex colours are dropped, so the record's colour is the one in force, not the
    // gradient's.
    DrawCall call = start(DrawKind::Gradient);
    call.points = {x1 + translateX, y1 + translateY, x2 + translateX,
                   y2 + translateY, x3 + translateX, y3 + translateY};
    calls.push_back(call);
}

void RecordingGraphics::fillVerticalGradient(int x, int y, int w, int h, int, int) {
    // Both rectangle gradients record as Gradient without their end colours, so a test cannot tell
    // the two directions apart.
    box(DrawKind::Gradient, x, y, w, h);
}

void RecordingGraphics::fillHorizontalGradient(int x, int y, int w, int h, int, int) {
    box(DrawKind::Gradient, x, y, w, h);
}

namespace {
// Interleaves x and y per vertex: offset 2 and count 3 read indices 2 to 4 and give six translated
// ints. A count of 0 gives no points.
std::vector<int> stripPoints(ArrayReference<int> xs, ArrayReference<int> ys, int offset, int count, int tx,
                             int ty) {
    std::vector<int> points;
    for (int i = 0; i < count; ++i) {
        points.push_back(xs[offset + i] + tx);
        points.push_back(ys[offset + i] + ty);
    }
    return points;
}
} // namespace

void RecordingGraphics::drawTriangleStrip(ArrayReference<int> xs, ArrayReference<int> ys, int offset,
                                          int count) {
    DrawCall call = start(DrawKind::Strip);
    call.points = stripPoints(xs, ys, offset, count, translateX, translateY);
    calls.push_back(call);
}

void RecordingGraphics::fillTriangleStrip(ArrayReference<int> xs, ArrayReference<int> ys, int offset,
                                          int count) {
    // Filled triangle strips and line strips both record as Strip, the same as drawTriangleStrip.
    drawTriangleStrip(xs, ys, offset, count);
}

void RecordingGraphics::drawLineStrip(ArrayReference<int> xs, ArrayReference<int> ys, int offset, int count) {
    drawTriangleStrip(xs, ys, offset, count);
}

} // namespace testing_support
