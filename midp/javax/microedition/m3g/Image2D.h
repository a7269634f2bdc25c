#pragma once
// Image2D: the pixels of a texture, background or sprite image, kept in the layout of
// the rendering path active when they are written (OpenGL::instance non-null: bytes
// for glTexImage2D, R, G, B, A for RGB and RGBA; otherwise native 0xAARRGGBB words
// for RGB and RGBA, as the software samplers and fillers read them). ALPHA and
// LUMINANCE keep one byte per pixel, LUMINANCE_ALPHA two (L, A), RGB and RGBA four
// (RGB with alpha 0xFF). Rows run top to bottom without padding.
//
// The image keeps the textures that use it (textureUsers, linked through their
// nextUser, not counted): every `set` marks their levels for rebuilding. It also owns
// a GL texture of its own, made on the first bindAsTexture, through which the
// background clear draws it at any size.
//
// The `set` forms trust their caller for sizes and palette indices (asserted in debug
// builds; nothing is written outside the pixels or read outside the arrays either
// way). The file reader trusts nothing: see read.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::m3g {

class Texture2D;

class Image2D : public Object3D {
public:
    M3G_CLASS(Image2D, Object3D, 0x4D33000A)

    static constexpr std::int32_t ALPHA = 96;
    static constexpr std::int32_t LUMINANCE = 97;
    static constexpr std::int32_t LUMINANCE_ALPHA = 98;
    static constexpr std::int32_t RGB = 99;
    static constexpr std::int32_t RGBA = 100;
    // The largest side a file may give.
    static constexpr std::int32_t kMaxSide = 2048;

    // Format 0, 0 x 0, no pixels.
    Image2D();
    // The pixels of an lcdui Image (getRGB) converted to `format`. A null object gives
    // an empty 0 x 0 image of the format, and so does an object that is no lcdui Image
    // (asserted in debug builds).
    Image2D(std::int32_t format, com::velmora::memory::Reference<java::lang::Object> image);
    // width x height pixels of `format` from bytes as the rectangle `set` takes them.
    Image2D(std::int32_t format, std::int32_t width, std::int32_t height,
            com::velmora::memory::ArrayReference<std::int8_t> image);
    // width x height pixels of opaque white.
    Image2D(std::int32_t format, std::int32_t width, std::int32_t height);
    ~Image2D() override;

    // Bytes per stored pixel: 1 (ALPHA, LUMINANCE), 2 (LUMINANCE_ALPHA), 4 (RGB, RGBA
    // and format 0); 0 for anything else.
    static std::int32_t getBPP(std::int32_t format);
    // Bytes per pixel of the rectangle `set` and of unpaletted file pixels: RGB 3,
    // otherwise getBPP.
    static std::int32_t getSourceBPP(std::int32_t format);
    // The GL pixel format `format` is stored in (RGB as RGBA); 0 for anything else.
    static std::uint32_t glFormat(std::int32_t format);
    std::int32_t getFormat() const { return format; }
    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }
    const std::uint8_t* getPixels() const { return pixels; }

    // 0xAARRGGBB ints, one per pixel in row order from the first pixel, as many as the
    // array holds (at most the image's).
    void set(com::velmora::memory::ArrayReference<std::int32_t> argb);
    // A rectangle from `image`: `height` rows of `width` pixels without gaps, bytes A
    // or L (1), L, A (2), R, G, B (RGB) or R, G, B, A (RGBA).
    void set(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             com::velmora::memory::ArrayReference<std::int8_t> image);
    // Every pixel from a palette: one index byte per pixel; entries of getBPP bytes,
    // RGB and RGBA entries in the byte order B, G, R, A.
    void set(com::velmora::memory::ArrayReference<std::int8_t> indices,
             com::velmora::memory::ArrayReference<std::int8_t> palette);

    // The texture-user list (Texture2D::setImage and its destructor keep it).
    void addTexture(Texture2D* texture);
    void removeTexture(Texture2D* texture);

    // OpenGL ES path: binds the image's own texture with the crop rectangle (x, y, w,
    // h from the top left) for glDrawTexiOES, uploading the pixels first when they
    // changed since the last upload (storage of the next powers of two).
    void bindAsTexture(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

    // Format 96-100, sides 1 to 2048. An immutable image carries a palette and index
    // bytes, or no palette and plain pixels (as the rectangle set takes them); lengths
    // must match the size exactly and indices must name palette entries. A mutable
    // image carries no pixels and starts opaque white. The pixel buffer is charged to
    // the load's budget before it is made.
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // Same format, size and pixel bytes; no users, no GL texture.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t format;
    std::int32_t width;
    std::int32_t height;
    bool isMutable;
    std::uint8_t* pixels; // owned; getBPP(format) x width x height bytes
    Texture2D* textureUsers;
    unsigned int glTextureName; // 0 until the first bindAsTexture
    bool dirty;                 // the pixels changed since the GL texture was filled

private:
    std::size_t byteSize() const;
    void allocatePixels();
    // After a write: the users' levels and (OpenGL ES path) the GL texture are stale.
    void changed();
};

} // namespace javax::microedition::m3g
