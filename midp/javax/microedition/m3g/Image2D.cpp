/*
 * Holds an M3G image as a tightly packed pixel buffer and keeps its OpenGL texture in step with
 * it. The constructors size the buffer from the format and sides. Every setter then writes into it
 * and calls changed(), which marks each linked Texture2D and, when OpenGL is active, the image's
 * own dirty flag. RGB and RGBA pixels always take 4 bytes, laid out in GL byte order on the OpenGL
 * path and as a native 32-bit ARGB word otherwise. The stream reader checks the header, sides,
 * sizes and palette indices before handing data to the setters. bindAsTexture then binds the
 * texture and re-uploads it only while dirty is set.
 */
#include "javax/microedition/m3g/Image2D.h"

#include <algorithm>
#include <cstring>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/memory/HeapOwner.h"
#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "platform/gl.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

bool glPath() {
    return com::velmora::m3g::OpenGL::instance != nullptr;
}

// One 4-byte pixel in the active path's layout.
void store(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool gl) {
    // On the OpenGL path bytes are in R, G, B, A order; otherwise the word is copied in native
    // byte order with alpha in its top byte.
    if (gl) {
        out[0] = r, out[1] = g, out[2] = b, out[3] = a;
    } else {
        const std::uint32_t word =
            std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
        std::memcpy(out, &word, 4);
    }
}

} // namespace

std::uint32_t Image2D::glFormat(std::int32_t format) {
    switch (format) {
    case Image2D::ALPHA:
        return GL_ALPHA;
    case Image2D::LUMINANCE:
        return GL_LUMINANCE;
    case Image2D::LUMINANCE_ALPHA:
        return GL_LUMINANCE_ALPHA;
    case Image2D::RGB:
    case Image2D::RGBA:
        // RGB is uploaded as RGBA because its stored pixels carry a fourth byte set to 0xFF.
        return GL_RGBA;
    default:
        return 0;
    }
}

Image2D::Image2D()
    : format(0), width(0), height(0), isMutable(false), pixels(nullptr), textureUsers(nullptr),
      glTextureName(0), dirty(true) {}

Image2D::Image2D(std::int32_t imageFormat, Reference<java::lang::Object> object) : Image2D() {
    format = imageFormat;
    if (!object)
        return;
    // Any non-null object that is not an lcdui Image leaves a 0 by 0 image with a one-byte buffer.
    auto* image = dynamic_cast<javax::microedition::lcdui::Image*>(object.get());
    KROX_ASSERT(image != nullptr, "Image2D from an object that is no lcdui Image");
    if (!image)
        return;
    width = image->getWidth();
    height = image->getHeight();
    auto argb = ArrayReference<std::int32_t>::create(width * height);
    image->getRGB(argb, 0, width, 0, 0, width, height);
    allocatePixels();
    set(argb);
}

Image2D::Image2D(std::int32_t imageFormat, std::int32_t w, std::int32_t h, ArrayReference<std::int8_t> image)
    : Image2D() {
    format = imageFormat;
    // Negative sides are clamped to 0, so the buffer and byteSize never go negative.
    width = std::max(w, 0);
    height = std::max(h, 0);
    allocatePixels();
    set(0, 0, width, height, std::move(image));
}

Image2D::Image2D(std::int32_t imageFormat, std::int32_t w, std::int32_t h) : Image2D() {
    format = imageFormat;
    width = std::max(w, 0);
    height = std::max(h, 0);
    allocatePixels();
    // A blank image starts with every byte at 0xFF, for example opaque white for RGBA.
    std::memset(pixels, 0xFF, byteSize());
}

Image2D::~Image2D() {
    if (glTextureName != 0)
        GL::deleteTexture(glTextureName);
    glTextureName = 0;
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
    // Format 0, the default constructor's value, counts as 4 bytes so a default image still sizes
    // a buffer.
    case 0:
    case RGB:
    case RGBA:
        return 4;
    default:
        return 0;
    }
}

std::int32_t Image2D::getSourceBPP(std::int32_t imageFormat) {
    // Only RGB differs: 3 bytes per pixel in source data against 4 in the stored buffer.
    return imageFormat == RGB ? 3 : getBPP(imageFormat);
}

std::size_t Image2D::byteSize() const {
    return static_cast<std::size_t>(getBPP(format)) * static_cast<std::size_t>(width) *
           static_cast<std::size_t>(height);
}

void Image2D::allocatePixels() {
    // The allocation happens while the TEXTURES HeapOwner scope is alive.
    const com::velmora::memory::HeapOwner::Scope textures(com::velmora::memory::HeapOwner::TEXTURES);
    // The buffer is allocated only once, zero-filled, and is at least 1 byte even when the image
    // is empty.
    if (!pixels)
        pixels = new std::uint8_t[std::max<std::size_t>(byteSize(), 1)]();
}

void Image2D::changed() {
    for (Texture2D* t = textureUsers; t; t = t->nextUser)
        t->levelsDirty = true;
    // The GL-side flag is touched only when OpenGL is active; linked textures are marked on both
    // paths.
    if (glPath())
        dirty = true;
}

void Image2D::set(ArrayReference<std::int32_t> argb) {
    allocatePixels();
    const bool gl = glPath();
    std::uint8_t* out = pixels;
    // At most width * height colors are read; a shorter or null array leaves the remaining pixels
    // as they were.
    const std::int32_t n = argb ? std::min(argb->length, width * height) : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        auto c = static_cast<std::uint32_t>(argb[i]);
        const std::uint8_t a = c >> 24, r = c >> 16, g = c >> 8, b = c;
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
        case RGBA:
            // RGB drops the source alpha and stores 0xFF instead.
            store(out, r, g, b, format == RGB ? 0xFF : a, gl);
            out += 4;
            break;
        default:
            break;
        }
    }
    changed();
}

void Image2D::set(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  ArrayReference<std::int8_t> image) {
    allocatePixels();
    const std::int32_t bpp = getBPP(format);
    const std::int32_t sourceBpp = getSourceBPP(format);
    // Comparing x with width - w rather than x + w with width keeps the bounds test from
    // overflowing.
    const bool inside = x >= 0 && y >= 0 && w >= 0 && h >= 0 && x <= width - w && y <= height - h;
    // The byte count is formed in 64 bits; for example, a 2 by 2 RGB rectangle needs 12 source
    // bytes and fills 16 stored bytes.
    const bool enough = image && std::int64_t(w) * h * sourceBpp <= image->length;
    KROX_ASSERT(inside && enough, "Image2D rectangle outside the image or longer than its bytes");
    // A rejected rectangle writes nothing yet still calls changed(), so textures are marked as on
    // a real write.
    if (!inside || !enough || bpp == 0) {
        changed();
        return;
    }
    const bool gl = glPath();
    const auto* source = reinterpret_cast<const std::uint8_t*>(image->elements);
    for (std::int32_t r = 0; r < h; ++r) {
        // Source rows are packed with no padding: row r starts r * w * sourceBpp bytes in.
        const std::uint8_t* in = source + std::size_t(r) * w * sourceBpp;
        // The destination row uses the full image width as its stride, so only the rectangle's
        // columns change.
        std::uint8_t* out = pixels + (std::size_t(y + r) * width + x) * bpp;
        if (format == RGB || format == RGBA) {
            for (std::int32_t i = 0; i < w; ++i, in += sourceBpp, out += 4)
                store(out, in[0], in[1], in[2], format == RGB ? 0xFF : in[3], gl);
        } else {
            std::memcpy(out, in, std::size_t(w) * bpp);
        }
    }
    changed();
}

void Image2D::set(ArrayReference<std::int8_t> indices, ArrayReference<std::int8_t> palette) {
    allocatePixels();
    const std::int32_t bpp = getBPP(format);
    // Palette entries are bpp bytes wide; any partial entry at the end is ignored.
    const std::int32_t entries = palette && bpp ? palette->length / bpp : 0;
    const std::int32_t n = indices ? std::min(indices->length, width * height) : 0;
    const bool gl = glPath();
    std::uint8_t* out = pixels;
    for (std::int32_t i = 0; i < n && bpp != 0; ++i, out += bpp) {
        const auto index = static_cast<std::uint8_t>(indices[i]);
        KROX_ASSERT(index < entries, "Image2D palette index beyond the palette");
        // A pixel whose index is out of range keeps its previous bytes.
        if (index >= entries)
            continue;
        const auto* entry = reinterpret_cast<const std::uint8_t*>(palette->elements) + index * bpp;
        if (format == RGB || format == RGBA)
            store(out, entry[2], entry[1], entry[0], format == RGB ? 0xFF : entry[3], gl);
        else
            std::memcpy(out, entry, static_cast<std::size_t>(bpp));
    }
    changed();
}

void Image2D::addTexture(Texture2D* texture) {
    // The texture is appended at the tail of the chain linked through each texture's nextUser.
    Texture2D** link = &textureUsers;
    while (*link)
        link = &(*link)->nextUser;
    *link = texture;
}

void Image2D::removeTexture(Texture2D* texture) {
    // Only the first matching link is removed.
    for (Texture2D** link = &textureUsers; *link; link = &(*link)->nextUser)
        if (*link == texture) {
            *link = texture->nextUser;
            return;
        }
}

void Image2D::bindAsTexture(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (!glPath())
        return;
    if (glTextureName == 0)
        glGenTextures(1, &glTextureName);
    glBindTexture(GL_TEXTURE_2D, glTextureName);
    // The crop's y is counted from the bottom, so a rectangle at y from the top of an h-high
    // region starts at height - y - h.
    const GLint crop[4] = {x, height - y - h, w, h};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_CROP_RECT_OES, crop);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Binding and parameters are set on every call; pixel data is uploaded only after a change.
    if (!dirty)
        return;
    const GLenum fmt = glFormat(format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The texture is allocated at textureSize of each side with no data, and only the image's own
    // width by height corner is filled next.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt),
                 javax::microedition::lcdui::Image::textureSize(width),
                 javax::microedition::lcdui::Image::textureSize(height), 0, fmt, GL_UNSIGNED_BYTE, nullptr);
    if (pixels && width > 0 && height > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, fmt, GL_UNSIGNED_BYTE, pixels);
    dirty = false;
}

void Image2D::read(M3GInputStream* s, M3GObjectList* objects) {
    Object3D::read(s, objects);
    format = s->readByte();
    isMutable = s->readBoolean();
    const auto w = static_cast<std::uint32_t>(s->readUInt32());
    const auto h = static_cast<std::uint32_t>(s->readUInt32());
    if (s->failed())
        return;
    // Format and sides are checked before any buffer is sized, and a bad format is reset to 0.
    if (format < ALPHA || format > RGBA) {
        s->fail(M3GInputStream::kEnumeration, "image format " + std::to_string(format));
        format = 0;
        return;
    }
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return s->fail(M3GInputStream::kCount, "an image of " + std::to_string(w) + " x " +
                                                   std::to_string(h) + " pixels (sides must be 1 to 2048)");
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    // The pixel memory must be reservable from the stream's budget before any allocation.
    if (!s->reserve(static_cast<std::int64_t>(byteSize()), "image pixels"))
        return;
    // A mutable image has no palette or pixel data in the stream and starts as all 0xFF bytes.
    if (isMutable) {
        allocatePixels();
        std::memset(pixels, 0xFF, byteSize());
        changed();
        return;
    }
    // Each block is a 32-bit length followed by that many bytes; the length must fit in the
    // remaining stream.
    auto readBytes = [&](const char* what) -> ArrayReference<std::int8_t> {
        const auto length = static_cast<std::uint32_t>(s->readUInt32());
        if (!s->fits(length, what))
            return nullptr;
        auto bytes = ArrayReference<std::int8_t>::create(static_cast<std::int32_t>(length));
        if (length > 0)
            s->read(bytes, 0, bytes->length);
        return bytes;
    };
    ArrayReference<std::int8_t> palette = readBytes("the palette");
    ArrayReference<std::int8_t> data = readBytes("the pixels");
    if (s->failed())
        return;
    const std::int64_t count = std::int64_t(width) * height;
    const std::int32_t bpp = getBPP(format);
    if (palette->length == 0) {
        // Without a palette the data is raw source pixels; for example, a 4 by 2 RGB image needs 4
        // * 2 * 3 = 24 bytes.
        const std::int64_t expected = count * getSourceBPP(format);
        if (data->length != expected)
            return s->fail(M3GInputStream::kCount, std::to_string(data->length) + " pixel bytes, " +
                                                       std::to_string(expected) +
                                                       " expected without a palette");
        set(0, 0, width, height, data);
        return;
    }
    // For example, with RGBA a 12-byte palette holds 3 four-byte entries, while 10 bytes would be
    // rejected here.
    if (palette->length % bpp != 0)
        return s->fail(M3GInputStream::kCount, "a palette of " + std::to_string(palette->length) +
                                                   " bytes is no whole number of " + std::to_string(bpp) +
                                                   "-byte entries");
    if (data->length != count)
        return s->fail(M3GInputStream::kCount, std::to_string(data->length) + " palette indices, " +
                                                   std::to_string(count) + " expected");
    const std::int32_t entries = palette->length / bpp;
    // Every index is checked against the entry count before set() runs, so the setter's own skip
    // of bad indices is never reached from a file.
    for (std::int32_t i = 0; i < data->length; ++i)
        if (static_cast<std::uint8_t>(data[i]) >= entries)
            return s->fail(M3GInputStream::kIndex, "pixel " + std::to_string(i) + " names palette entry " +
                                                       std::to_string(static_cast<std::uint8_t>(data[i])) +
                                                       " of " + std::to_string(entries));
    set(data, palette);
}

Reference<Object3D> Image2D::getDublicate() {
    // The copy gets its own pixel buffer; its GL texture and list of texture users start empty.
    Reference<Image2D> copy(new Image2D());
    copy->format = format;
    copy->width = width;
    copy->height = height;
    copy->isMutable = isMutable;
    if (pixels) {
        copy->allocatePixels();
        std::memcpy(copy->pixels, pixels, byteSize());
    }
    return copy;
}

} // namespace javax::microedition::m3g
