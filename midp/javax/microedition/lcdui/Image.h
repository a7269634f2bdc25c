#pragma once
// An immutable picture decoded from PNG data (PngDecoder), drawn by the OpenGL
// surface from one RGBA texture. The texture holds the image in its top-left corner
// at the next power-of-two size, NEAREST filtered; it is made on first use while a GL
// context is current (getTexture) and deleted with the image. The decoded ARGB
// pixels are kept, so getRGB answers with them and images load before the surface
// exists.
//
// A file the decoder cannot read (corrupt, truncated, or of a kind it does not
// support) gives a null image; so does a missing resource or a null stream.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/Object.h"

namespace java::lang {
class String;
}
namespace java::io {
class InputStream;
class DataInputStream;
} // namespace java::io

namespace javax::microedition::lcdui {

class Graphics;

class Image : public java::lang::Object {
public:
    // pixels: width × height 0xAARRGGBB ints, rows top first; the image keeps them.
    Image(com::velmora::memory::ArrayReference<int> pixels, int width, int height);
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A bundle resource by name ("/splash.png").
    static com::velmora::memory::Reference<Image>
    createImage(com::velmora::memory::Reference<java::lang::String> name);
    // PNG data from a stream: the 8-byte signature, then the chunks.
    static com::velmora::memory::Reference<Image>
    createImage(com::velmora::memory::Reference<java::io::InputStream> stream);
    // PNG data in data[offset, offset + length).
    static com::velmora::memory::Reference<Image>
    createImage(com::velmora::memory::ArrayReference<std::int8_t> data, int offset, int length);
    // Decodes the chunks that follow the signature.
    static com::velmora::memory::Reference<Image>
    parsePNG(com::velmora::memory::Reference<java::io::DataInputStream> dataStream);

    // Images cannot be drawn into: always null.
    virtual com::velmora::memory::Reference<Graphics> getGraphics();
    virtual int getHeight();
    // Copies the w × h pixels at (x, y) into rgbData, row i at offset + i × scanLength.
    virtual void getRGB(com::velmora::memory::ArrayReference<int> rgbData, int offset, int scanLength, int x,
                        int y, int w, int h);
    virtual int getWidth();

    // The GL texture, uploaded on the first call; 0 while no GL surface exists.
    unsigned int getTexture();
    bool hasAlpha() const { return hasAlpha_; }
    // 1 / the texture's width and height.
    float getTextureScaleX() const { return textureScaleX; }
    float getTextureScaleY() const { return textureScaleY; }

    // The smallest power of two not below n; 1 for n <= 1.
    static int textureSize(int n);
    // One byte of filtered PNG scanline data rebuilt in place (PngDecoder::ReverseFilter).
    static std::uint8_t ReverseFilter(int filterType, std::uint8_t* data, int x, int row, int bytesPerPixel,
                                      int stride);

private:
    int width;
    int height;
    unsigned int texture;
    bool hasAlpha_;
    float textureScaleX;
    float textureScaleY;
    com::velmora::memory::ArrayReference<int> pixels;
};

} // namespace javax::microedition::lcdui
