#pragma once
// The 2D drawing context: a colour, a clip rectangle, a translation and a font over
// a block of pixel memory of a given size and depth (12, 16, 18 or 24 bits per pixel,
// unpacked 32-bit words or packed). It declares the whole drawing interface as virtual
// operations and implements the state handling; its own bodies of the drawing
// operations are software rasterisers into the pixel memory (GraphicsRaster.cpp),
// which the screen's OpenGL surface (com::velmora::m3g::OpenGL) replaces. Images and
// text are drawn only by that surface: the base draws neither.
//
// The caller owns the pixel memory and keeps it alive as long as the context; nothing
// here frees it. Coordinates given to an operation are translated first; the clip is
// held in surface coordinates. Operations check no arguments beyond what each states:
// degenerate sizes and empty clips draw nothing, and an unsupported depth writes
// nothing.
//
// A subclass overriding one overload of a name (fillTriangle, drawString,
// drawRegion, setColor) must bring the others in with a using-declaration.

#include <cstdint>

#include "com/nokia/mid/ui/DirectGraphics.h"
#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/lcdui/Font.h"

namespace java::lang {
class String;
}

namespace javax::microedition::lcdui {

class Image;

class Graphics : public com::nokia::mid::ui::DirectGraphics {
public:
    static constexpr ClassId CLASS_ID = 3;

    // Anchor bits of images and text; 0 means top-left.
    static constexpr int HCENTER = 1;
    static constexpr int VCENTER = 2;
    static constexpr int LEFT = 4;
    static constexpr int RIGHT = 8;
    static constexpr int TOP = 16;
    static constexpr int BOTTOM = 32;
    static constexpr int BASELINE = 64;
    static constexpr int SOLID = 0;
    static constexpr int DOTTED = 1;

    // Image-region transforms; 4 to 7 (bit 2) swap the region's width and height.
    static constexpr int TRANS_NONE = 0;
    static constexpr int TRANS_MIRROR_ROT180 = 1;
    static constexpr int TRANS_MIRROR = 2;
    static constexpr int TRANS_ROT180 = 3;
    static constexpr int TRANS_MIRROR_ROT270 = 4;
    static constexpr int TRANS_ROT90 = 5;
    static constexpr int TRANS_ROT270 = 6;
    static constexpr int TRANS_MIRROR_ROT90 = 7;

    // pixels: width × height pixels, row stride = width. packed: 12/16-bit pixels are
    // halfwords, 18/24-bit ones words holding only the colour bits; unpacked, every
    // pixel is a word with the depth's full alpha in its high byte.
    Graphics(void* pixels, int width, int height, int bitsPerPixel, bool packed);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // --- The virtual operations, in slot order. ---

    // DirectGraphics; the base draws nothing and keeps no ARGB colour.
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) override;
    void setARGBColor(int argbColor) override;
    // Releases the font; never the pixel memory.
    ~Graphics() override;

    // Narrows the clip to the rectangle; the result goes through the virtual setClip.
    virtual void clipRect(int x, int y, int w, int h);
    // Outline of an elliptical arc in the box; degrees counter-clockwise from 3 o'clock.
    virtual void drawArc(int x, int y, int w, int h, int startAngle, int arcAngle);
    virtual void drawChar(char16_t ch, int x, int y, int anchor);
    virtual void drawChars(com::velmora::memory::ArrayReference<char16_t> chars, int offset, int length,
                           int x, int y, int anchor);
    virtual void drawImage(com::velmora::memory::Reference<Image> image, int x, int y, int anchor);
    // One-pixel line, both ends included.
    virtual void drawLine(int x1, int y1, int x2, int y2);
    // Outline covering (w + 1) × (h + 1) pixels.
    virtual void drawRect(int x, int y, int w, int h);
    virtual void drawRegion(com::velmora::memory::Reference<Image> image, int srcX, int srcY, int w, int h,
                            int transform, int x, int y, int anchor);
    // A block of 0xAARRGGBB ints, row i at offset + i × scanLength.
    virtual void drawRGB(com::velmora::memory::ArrayReference<int> rgb, int offset, int scanLength, int x,
                         int y, int w, int h, bool processAlpha);
    // Circular corners only: nothing when arcW != arcH.
    virtual void drawRoundRect(int x, int y, int w, int h, int arcW, int arcH);
    // drawSubstring over the whole string.
    virtual void drawString(com::velmora::memory::Reference<java::lang::String> string, int x, int y,
                            int anchor);
    virtual void drawSubstring(com::velmora::memory::Reference<java::lang::String> string, int offset,
                               int length, int x, int y, int anchor);
    // A 0-terminated UTF-16 buffer, made into a String for the virtual drawString.
    virtual void drawString(const char16_t* chars, int x, int y, int anchor);
    virtual void fillArc(int x, int y, int w, int h, int startAngle, int arcAngle);
    virtual void fillRect(int x, int y, int w, int h);
    virtual void fillRoundRect(int x, int y, int w, int h, int arcW, int arcH);
    // In the current colour.
    virtual void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);
    virtual int getBlueComponent();
    virtual int getClipHeight();
    virtual int getClipWidth();
    virtual int getClipX();
    virtual int getClipY();
    // The colour as last set, high byte included.
    virtual int getColor();
    virtual com::velmora::memory::Reference<Font> getFont();
    virtual int getGreenComponent();
    virtual int getRedComponent();
    virtual int getTranslateX();
    virtual int getTranslateY();
    // Replaces the clip, clamped to the surface; the requested size is kept for clipRect.
    virtual void setClip(int x, int y, int w, int h);
    // 0xRRGGBB; the high byte is stored but takes no part in the native colour.
    virtual void setColor(int rgb);
    virtual void setColor(int red, int green, int blue);
    virtual void setFont(com::velmora::memory::Reference<Font> font);
    virtual void translate(int dx, int dy);
    // Scaled (4096 = 1.0), rotated (512 units per turn) and faded (alpha 0-255).
    virtual void drawRegion(com::velmora::memory::Reference<Image> image, int srcX, int srcY, int w, int h,
                            int transform, int x, int y, int anchor, int scaleX, int scaleY, int angle,
                            int alpha);
    // A light with the shadows of boxes of five ints (x, y, height, width, length).
    virtual void drawLight(int x, int y, int z, int radius, com::velmora::memory::ArrayReference<int> boxes,
                           int count);
    virtual void fillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int c1, int c2, int c3);
    virtual void fillVerticalGradient(int x, int y, int w, int h, int top, int bottom);
    virtual void fillHorizontalGradient(int x, int y, int w, int h, int left, int right);
    virtual void drawTriangleStrip(com::velmora::memory::ArrayReference<int> xs,
                                   com::velmora::memory::ArrayReference<int> ys, int offset, int count);
    virtual void fillTriangleStrip(com::velmora::memory::ArrayReference<int> xs,
                                   com::velmora::memory::ArrayReference<int> ys, int offset, int count);
    virtual void drawLineStrip(com::velmora::memory::ArrayReference<int> xs,
                               com::velmora::memory::ArrayReference<int> ys, int offset, int count);
    virtual int surfaceWidth();
    virtual int surfaceHeight();
    // The surface passes to the 3D renderer and comes back from it.
    virtual void startRendering();
    virtual void endRendering();
    // Shows what was drawn.
    virtual void flush();
    bool instanceOf(ClassId id) override;
    void* queryInterface(ClassId id) override;

    // --- Non-virtual helpers, in surface coordinates (no translation). ---

    void drawVerticalLineNoTranslate(int x, int y1, int y2);
    // Midpoint circles; the angles are ignored. Points right of / below the centre are
    // shifted by spreadX / spreadY, so four quarters land on the corners of a box.
    void fillCircle(int cx, int cy, int r, int start, int arc, int spreadX, int spreadY);
    void drawCircle(int cx, int cy, int r, int start, int arc, int spreadX, int spreadY);

    // Block copies of 0x00RRGGBB words to (x, y); no translation, no clip. Source rows
    // are w, 2w and w/2 words long respectively.
    void blit(const std::uint32_t* source, int x, int y, int w, int h);
    // Each target pixel is the average of a 2 × 2 source block.
    void blit2x2(const std::uint32_t* source, int x, int y, int w, int h);
    // Each source pixel fills a 2 × 2 target block.
    void blit1_2x1_2(const std::uint32_t* source, int x, int y, int w, int h);

    // The native form of 0xRRGGBB at a depth, with the depth's full alpha in the high
    // byte; `fallback` for an unsupported depth.
    static std::uint32_t toNative(std::uint32_t rgb, int bitsPerPixel, std::uint32_t fallback);

protected:
    int color;                 // as last given to setColor, high byte included
    std::uint32_t nativeColor; // color at the surface depth, full alpha in the high byte
    void* pixels;              // not owned
    int width;                 // surface size in pixels; the row stride is the width
    int height;
    int translateX;
    int translateY;
    int clipLeft; // surface coordinates, clamped to the surface
    int clipTop;
    int clipRequestedWidth; // as last passed to setClip, before clamping
    int clipRequestedHeight;
    int clipRight; // exclusive
    int clipBottom;
    int bitsPerPixel; // 12, 16, 18 or 24; anything else writes nothing
    bool packed;
    com::velmora::memory::Reference<Font> font;
};

} // namespace javax::microedition::lcdui
