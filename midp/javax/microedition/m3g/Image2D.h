#pragma once
// Image2D: the pixels of a texture, background or sprite image, kept in the layout of
// the rendering path active when they are written (OpenGL::instance non-null: bytes
// R, G, B, A for glTexImage2D; otherwise native 0xAARRGGBB words for the software
// samplers and fillers). RGB images keep 4 bytes per pixel with alpha 0xFF.
//
// So far this holds what loading needs: the constructor from a decoded lcdui Image
// (PNG files through Loader), the int-array `set`, and the copy. The rectangle and
// palette `set` forms, the file read, the texture-user list and the GL texture of
// background images come with the texture work.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Object3D.h"

namespace javax::microedition::lcdui {
class Image;
}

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

    // Format 0, 0 x 0, no pixels.
    Image2D();
    // The decoded pixels of an lcdui image in `format`; a null image gives an empty
    // image of the format.
    Image2D(std::int32_t format, com::velmora::memory::Reference<javax::microedition::lcdui::Image> image);
    ~Image2D() override;

    // Bytes per stored pixel: 1 (ALPHA, LUMINANCE), 2 (LUMINANCE_ALPHA), 4 (RGB, RGBA
    // and format 0); 0 for anything else.
    static std::int32_t getBPP(std::int32_t format);
    std::int32_t getFormat() const { return format; }
    std::int32_t getWidth() const { return width; }
    std::int32_t getHeight() const { return height; }
    const std::uint8_t* getPixels() const { return pixels; }

    // 0xAARRGGBB ints, one per pixel in row order, into the stored form.
    void set(com::velmora::memory::ArrayReference<std::int32_t> argb);

    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t format;
    std::int32_t width;
    std::int32_t height;
    bool isMutable;
    std::uint8_t* pixels; // owned; getBPP(format) x width x height bytes
    Texture2D* textureUsers;
    unsigned int glTextureName;
    bool dirty;

private:
    void allocatePixels();
};

} // namespace javax::microedition::m3g
