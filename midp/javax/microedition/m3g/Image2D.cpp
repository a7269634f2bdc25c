#include "javax/microedition/m3g/Image2D.h"

#include <algorithm>
#include <cstring>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/lcdui/Image.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

Image2D::Image2D()
    : format(0), width(0), height(0), isMutable(false), pixels(nullptr), textureUsers(nullptr),
      glTextureName(0), dirty(true) {}

Image2D::Image2D(std::int32_t imageFormat, Reference<javax::microedition::lcdui::Image> image) : Image2D() {
    format = imageFormat;
    if (!image)
        return;
    width = image->getWidth();
    height = image->getHeight();
    auto argb = ArrayReference<std::int32_t>::create(width * height);
    image->getRGB(argb, 0, width, 0, 0, width, height);
    allocatePixels();
    set(argb);
}

Image2D::~Image2D() {
    delete[] pixels;
    pixels = nullptr;
}

std::int32_t Image2D::getBPP(std::int32_t imageFormat) {
    switch (imageFormat) {
    case ALPHA:
    case LUMINANCE:
        return 1;
    case LUMINANCE_ALPHA:
        return 2;
    case 0:
    case RGB:
    case RGBA:
        return 4;
    default:
        return 0;
    }
}

void Image2D::allocatePixels() {
    if (!pixels)
        pixels = new std::uint8_t[static_cast<std::size_t>(getBPP(format)) * width * height]();
}

void Image2D::set(ArrayReference<std::int32_t> argb) {
    allocatePixels();
    const bool gl = com::velmora::m3g::OpenGL::instance != nullptr;
    std::uint8_t* out = pixels;
    std::int32_t n = std::min(argb->length, width * height);
    for (std::int32_t i = 0; i < n; ++i) {
        auto c = static_cast<std::uint32_t>(argb[i]);
        std::uint8_t a = c >> 24, r = c >> 16, g = c >> 8, b = c;
        switch (format) {
        case ALPHA:
            *out++ = a;
            break;
        case LUMINANCE:
            *out++ = static_cast<std::uint8_t>((r + g + b) / 3);
            break;
        case LUMINANCE_ALPHA:
            *out++ = static_cast<std::uint8_t>((r + g + b) / 3);
            *out++ = a;
            break;
        case RGB:
        case RGBA: {
            if (format == RGB)
                a = 0xFF;
            if (gl) {
                out[0] = r, out[1] = g, out[2] = b, out[3] = a;
            } else {
                std::uint32_t word = std::uint32_t(a) << 24 | (c & 0x00FFFFFF);
                std::memcpy(out, &word, 4);
            }
            out += 4;
            break;
        }
        default:
            break;
        }
    }
    if (gl)
        dirty = true;
}

Reference<Object3D> Image2D::getDublicate() {
    Reference<Image2D> copy(new Image2D());
    copy->format = format;
    copy->width = width;
    copy->height = height;
    copy->isMutable = isMutable;
    if (pixels) {
        std::size_t size = static_cast<std::size_t>(getBPP(format)) * width * height;
        copy->pixels = new std::uint8_t[size];
        std::memcpy(copy->pixels, pixels, size);
    }
    return copy;
}

} // namespace javax::microedition::m3g
