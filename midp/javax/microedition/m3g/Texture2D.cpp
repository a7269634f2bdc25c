/*
 * Keeps a texture's texturing state and turns it into what each renderer reads. For the software
 * path that is a chain of Texture levels, 16 level slots and a sampler index; for the OpenGL ES
 * path it is a GL texture object. setImage builds level 0 over the image's pixels, or over a copy
 * of their largest power-of-two corner. The setters either recompute samplerIndex or reset the
 * slots and mark the levels dirty. The rest of the chain is built lazily, by updateMipmaps for
 * software drawing and by bindTexture for GL, and only while levelsDirty is set. bindTexture frees
 * the smaller levels after uploading them, and updateMipmaps rebuilds them when it finds level 0
 * alone.
 */
#include "javax/microedition/m3g/Texture2D.h"

#include <cstring>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/M3GInputStream.h"
#include "com/velmora/m3g/M3GObjectList.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/m3g/PixelSamplers.h"
#include "com/velmora/memory/HeapOwner.h"
#include "javax/microedition/m3g/AnimationTrack.h"
#include "platform/gl.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::M3GInputStream;
using com::velmora::m3g::M3GObjectList;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

// The number of bits of n; 0 for n <= 0.
std::int32_t bitLength(std::int32_t n) {
    // Counts right shifts until n reaches 0: 256 gives 9, 255 gives 8, 1 gives 1.
    std::int32_t bits = 0;
    for (; n > 0; n >>= 1)
        ++bits;
    return bits;
}

bool isPowerOfTwo(std::int32_t n) {
    // A power of two has a single set bit, which n - 1 clears: 64 & 63 is 0, while 96 & 95 is 64.
    return n > 0 && (n & (n - 1)) == 0;
}

// The largest power of two not above n (n >= 1).
std::int32_t powerOfTwoBelow(std::int32_t n) {
    // 300 has 9 bits, so this gives 1 << 8 = 256; a power of two returns itself.
    return n > 0 ? std::int32_t(1) << (bitLength(n) - 1) : 0;
}

// Each constructor pre-increments this counter, so the first texture's serial is 1.
std::uint64_t texturesMade = 0;

} // namespace

// [SECTION] Levels

Texture2D::Texture::~Texture() {
    // Deleting next runs this destructor on it in turn, so deleting one level frees the whole
    // chain below it.
    delete next;
    next = nullptr;
    // Level 0 normally points at the image's own pixels, so only copied corners and generated
    // levels are freed here.
    if (ownsData)
        delete[] data;
    data = nullptr;
}

void Texture2D::Texture::setSize(std::int32_t w, std::int32_t h) {
    width = w;
    height = h;
    // For 256 x 128: bitLength(256) is 9, so uShift is 12 and u >> 12 spans 0..255 for u below 1
    // << 20.
    uShift = 21 - bitLength(w);
    // For 256 x 128, vShift is 21 - (8 + 8) = 5, so (v >> 5) lands the row number at bits 8 and
    // up, already multiplied by the width.
    vShift = 21 - (bitLength(w) - 1 + (h > 0 ? bitLength(h) : 0));
    uMask = 0xFFFFF >> uShift;
    // For 256 x 128, 0x7FFF with the low 0xFF cleared gives 0x7F00, which is 128 rows at bits 8 to
    // 14.
    vMask = (0xFFFFF >> vShift) & ~uMask;
    shifts = vShift | (uShift << 16);
    // Rows have no padding; bindTexture relies on this when it sets the unpack alignment to 1.
    stride = bpp * w;
}

void Texture2D::Texture::generateMipMaps() {
    const com::velmora::memory::HeapOwner::Scope textures(com::velmora::memory::HeapOwner::TEXTURES);
    // Each pass fills level->next from level and moves down one step, ending once a 1 x 1 level is
    // reached.
    for (Texture* level = this; level->width > 1 || level->height > 1; level = level->next) {
        // A side of 1 stays 1, so 8 x 2 steps to 4 x 1, then 2 x 1, then 1 x 1.
        const std::int32_t nw = level->width == 1 ? 1 : level->width / 2;
        const std::int32_t nh = level->height == 1 ? 1 : level->height / 2;
        // A smaller level that already exists keeps its buffer and is overwritten. A new one
        // starts zero-filled, with the format and owner of the level above.
        if (!level->next) {
            auto* smaller = new Texture{};
            smaller->owner = level->owner;
            smaller->format = level->format;
            smaller->bpp = Image2D::getBPP(level->format);
            smaller->setSize(nw, nh);
            smaller->data = new std::uint8_t[std::size_t(smaller->bpp) * nw * nh]();
            smaller->ownsData = true;
            level->next = smaller;
        }
        const std::int32_t bpp = level->bpp;
        // On a side of 1 the neighbour offset is 0, so the 2 x 2 box reads the same texels twice
        // and averages along the other axis only.
        const std::int32_t right = level->width == 1 ? 0 : bpp;
        const std::int32_t below = level->height == 1 ? 0 : level->stride;
        std::uint8_t* out = level->next->data;
        for (std::int32_t y = 0; y < nh; ++y) {
            const std::uint8_t* row = level->data + std::size_t(2 * y) * level->stride;
            for (std::int32_t x = 0; x < nw; ++x) {
                const std::uint8_t* a = row + std::size_t(2 * x) * bpp;
                // Adding 2 before the shift rounds the mean of four to the nearest value: 1, 2, 2,
                // 2 sums to 7, plus 2 is 9, and 9 >> 2 is 2.
                for (std::int32_t k = 0; k < bpp; ++k)
                    *out++ = static_cast<std::uint8_t>(
                        (a[k] + a[k + right] + a[k + below] + a[k + right + below] + 2) >> 2);
            }
        }
    }
}

// [SECTION] The texture

Texture2D::Texture2D()
    : wrapS(WRAP_REPEAT), wrapT(WRAP_REPEAT), levelFilter(FILTER_BASE_LEVEL), imageFilter(FILTER_NEAREST),
      blending(FUNC_MODULATE), blendColor(0), format(0), baseLevel(nullptr), samplerIndex(0), levels{},
      levelsDirty(true), nextUser(nullptr), glTextureName(0), serial(++texturesMade) {}

Texture2D::Texture2D(Reference<Image2D> value) : Texture2D() {
    setImage(std::move(value));
}

Texture2D::~Texture2D() {
    // Leaves the image's user list before the levels go, so the image no longer reaches this
    // texture.
    if (image)
        image->removeTexture(this);
    freeLevels(true);
    // A GL name exists only once bindTexture has run.
    if (glTextureName != 0)
        GL::deleteTexture(glTextureName);
    glTextureName = 0;
    image = nullptr;
}

void Texture2D::freeLevels(bool all) {
    // Without an image with pixels there is no chain to free.
    if (!baseLevel)
        return;
    // Clearing next after the delete lets generateMipMaps rebuild the chain and keeps level 0's
    // destructor from freeing it a second time.
    delete baseLevel->next;
    baseLevel->next = nullptr;
    if (all) {
        delete baseLevel;
        baseLevel = nullptr;
        // baseLevel is null by now, so every slot becomes null. With all false the slots are not
        // touched here: setFiltering resets them first and bindTexture afterwards.
        resetSlots();
    }
}

void Texture2D::resetSlots() {
    for (Texture*& slot : levels)
        slot = baseLevel;
}

std::int32_t Texture2D::samplerIndexOf(std::int32_t s, std::int32_t t, std::int32_t imageFormat,
                                       std::int32_t function) {
    // Bits 0 and 1 mark repeating axes, bits 2 to 4 the format code and bits 5 to 7 the function
    // code. Repeat on both axes, RGB and modulate give 1 | 2 | 4 | 64 = 71; any other format or
    // function adds nothing.
    std::int32_t index = (s == WRAP_REPEAT ? 1 : 0) | (t == WRAP_REPEAT ? 2 : 0);
    switch (imageFormat) {
    case Image2D::RGB:
        index |= 4;
        break;
    case Image2D::ALPHA:
        index |= 8;
        break;
    case Image2D::LUMINANCE:
        index |= 12;
        break;
    case Image2D::LUMINANCE_ALPHA:
        index |= 16;
        break;
    default:
        break;
    }
    switch (function) {
    case FUNC_BLEND:
        index |= 32;
        break;
    case FUNC_MODULATE:
        index |= 64;
        break;
    case FUNC_REPLACE:
        index |= 96;
        break;
    case FUNC_DECAL:
        index |= 128;
        break;
    default:
        break;
    }
    return index;
}

void Texture2D::updateSamplerIndex() {
    samplerIndex = samplerIndexOf(wrapS, wrapT, format, blending);
}

void Texture2D::setImage(Reference<Image2D> value) {
    KROX_CHECK_NOT_NULL(value.get());
    // A null image leaves the current image and levels as they were.
    if (!value)
        return;
    // The texture leaves the old image's user list before it joins the new one's.
    if (image)
        image->removeTexture(this);
    image = std::move(value);
    image->addTexture(this);
    format = image->getFormat();
    // The old chain goes, including a corner copy that level 0 may own.
    freeLevels(true);
    const std::int32_t w = image->getWidth(), h = image->getHeight();
    KROX_ASSERT((w == 0 && h == 0) ||
                    (isPowerOfTwo(w) && isPowerOfTwo(h) && std::int64_t(w) * h <= kMaxTexels),
                "texture image sides must be powers of two, with at most 2^20 texels");
    // An image without pixels or with a zero side leaves baseLevel null, and resetSlots below then
    // nulls every slot.
    if (image->pixels && w > 0 && h > 0) {
        // Only the largest power-of-two corner of at most 2^20 texels is addressed: a
        // copy of its own when it is not the whole image.
        std::int32_t lw = powerOfTwoBelow(w), lh = powerOfTwoBelow(h);
        // The larger side is halved until the corner fits. A 2048 x 1024 image has 2^21 texels, so
        // lw drops to 1024. lw then differs from w, so level 0 becomes a copy.
        while (std::int64_t(lw) * lh > kMaxTexels)
            (lw >= lh ? lw : lh) /= 2;
        baseLevel = new Texture{};
        baseLevel->owner = this;
        // Starts at the image's pixels; this is replaced by a buffer of its own when the corner is
        // smaller than the image.
        baseLevel->data = image->pixels;
        baseLevel->format = format;
        baseLevel->bpp = Image2D::getBPP(format);
        baseLevel->setSize(lw, lh);
        baseLevel->ownsData = lw != w || lh != h;
        if (baseLevel->ownsData) {
            const com::velmora::memory::HeapOwner::Scope textures(com::velmora::memory::HeapOwner::TEXTURES);
            baseLevel->data = new std::uint8_t[std::size_t(baseLevel->stride) * lh];
            copyCorner();
        }
    }
    // Every slot points to the new level 0, since no smaller levels exist yet.
    resetSlots();
    updateSamplerIndex();
    levelsDirty = true;
}

void Texture2D::setBlending(std::int32_t function) {
    // Only the sampler changes; the levels are kept.
    blending = function;
    updateSamplerIndex();
}

void Texture2D::setWrapping(std::int32_t s, std::int32_t t) {
    wrapS = s;
    wrapT = t;
    updateSamplerIndex();
}

void Texture2D::setFiltering(std::int32_t level, std::int32_t filter) {
    // Resetting first means no slot still points at levels that freeLevels(false) may free next.
    resetSlots();
    levelFilter = level;
    if (levelFilter == FILTER_BASE_LEVEL)
        freeLevels(false);
    imageFilter = filter;
    // bindTexture also re-uploads on this flag, so a filter change alone makes the next bind send
    // the pixels again.
    levelsDirty = true;
}

void Texture2D::copyCorner() {
    // Acts only when level 0 is a copy; otherwise it already reads the image in place.
    if (!baseLevel || !baseLevel->ownsData || !image || !image->pixels)
        return;
    // Each of the first height rows copies its leading stride bytes. For a 300 x 200 RGB image:
    // the image stride is 900, the level stride 768, and 128 rows are copied.
    const std::size_t imageStride = std::size_t(baseLevel->bpp) * image->getWidth();
    for (std::int32_t row = 0; row < baseLevel->height; ++row)
        std::memcpy(baseLevel->data + std::size_t(row) * baseLevel->stride, image->pixels + row * imageStride,
                    std::size_t(baseLevel->stride));
}

void Texture2D::updateMipmaps() {
    // The image may have been rewritten since the last build, so the corner is copied again before
    // any level is derived from it.
    if (levelsDirty)
        copyCorner();
    // The OpenGL ES path keeps no levels after their upload: made again here.
    const bool dropped = baseLevel && !baseLevel->next && (baseLevel->width > 1 || baseLevel->height > 1);
    // It returns when the chain is current, when only the base level is filtered, or when there is
    // no level 0. In each of these cases the slots keep pointing at level 0.
    if ((!levelsDirty && !dropped) || levelFilter == FILTER_BASE_LEVEL || !baseLevel)
        return;
    baseLevel->generateMipMaps();
    for (Texture* level = baseLevel; level; level = level->next) {
        // The slot is chosen by the smaller side: 1024 goes to slot 0, 256 to slot 2, and 1 to
        // slot 10. Levels with a side above 1024 leave their slots at level 0.
        const std::int32_t m = std::min(level->width, level->height);
        if (!isPowerOfTwo(m) || m > 1024)
            continue;
        levels[10 - (bitLength(m) - 1)] = level;
    }
    levelsDirty = false;
}

void Texture2D::bindTexture() {
    if (glTextureName == 0)
        glGenTextures(1, &glTextureName);
    glBindTexture(GL_TEXTURE_2D, glTextureName);

    // An unknown function leaves the GL environment mode as it was.
    switch (blending) {
    case FUNC_ADD:
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        break;
    case FUNC_BLEND: {
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        // GLfixed is 16.16 fixed point, so each 8-bit channel shifted left by 8 lands on that
        // scale: 0x80 becomes 0x8000, which is 0.5. Alpha is 0xFFFF.
        const GLfixed color[4] = {(blendColor >> 16 & 0xFF) << 8, (blendColor >> 8 & 0xFF) << 8,
                                  (blendColor & 0xFF) << 8, 0xFFFF};
        glTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        break;
    }
    case FUNC_DECAL:
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        break;
    case FUNC_MODULATE:
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    case FUNC_REPLACE:
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    default:
        break;
    }

    GLenum minFilter = 0, magFilter = 0;
    // Linear image filtering with a nearest level filter gives GL_LINEAR_MIPMAP_NEAREST for
    // minification and GL_LINEAR for magnification.
    const bool linear = imageFilter == FILTER_LINEAR, nearest = imageFilter == FILTER_NEAREST;
    if (linear || nearest) {
        magFilter = linear ? GL_LINEAR : GL_NEAREST;
        switch (levelFilter) {
        case FILTER_BASE_LEVEL:
            minFilter = magFilter;
            break;
        case FILTER_LINEAR:
            minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            break;
        case FILTER_NEAREST:
            minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            break;
        default:
            break;
        }
    }
    // Unknown filter values leave both GL filter parameters untouched.
    if (minFilter != 0) {
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfixed>(minFilter));
        glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfixed>(magFilter));
    }
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS == WRAP_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT == WRAP_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);

    // Parameters are set on every bind, but pixels are sent only while the levels are dirty.
    if (!levelsDirty || !baseLevel)
        return;
    copyCorner();
    const GLenum fmt = Image2D::glFormat(format);
    // Level rows have no padding: an RGB row of width 1 is 3 bytes, which a 4-byte alignment would
    // misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (levelFilter == FILTER_BASE_LEVEL) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), baseLevel->width, baseLevel->height, 0, fmt,
                     GL_UNSIGNED_BYTE, baseLevel->data);
    } else {
        // Here i is the GL mip level: level 0 is the base, and each next pointer is one level
        // smaller.
        baseLevel->generateMipMaps();
        std::int32_t i = 0;
        for (Texture* level = baseLevel; level; level = level->next, ++i)
            glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(fmt), level->width, level->height, 0, fmt,
                         GL_UNSIGNED_BYTE, level->data);
        // GL has them now; nothing here reads them again (the software path makes its
        // own when it needs them), and a change of the image makes them anew.
        freeLevels(false);
        // The slots may point into the chain just freed, so they go back to level 0.
        resetSlots();
    }
    levelsDirty = false;
}

Texture2D::PixelSampler Texture2D::getPixelSampler() const {
    return com::velmora::m3g::pixelSampler(samplerIndex);
}

bool Texture2D::isCompatible(AnimationTrack* track) {
    // COLOR tracks are taken here; every other property is left to Transformable.
    return track->getTargetProperty() == AnimationTrack::COLOR || Transformable::isCompatible(track);
}

void Texture2D::updateProperty(std::int32_t property, ArrayReference<float> values) {
    if (property == AnimationTrack::COLOR)
        blendColor = getColor(values);
    else
        Transformable::updateProperty(property, values);
}

void Texture2D::read(M3GInputStream* s, M3GObjectList* objects) {
    Transformable::read(s, objects);
    // The last argument is passed as true, and picture is used below without a null test.
    Reference<Image2D> picture = objects->resolve<Image2D>(s, s->readObjectIndex(), "texture image", true);
    const std::int32_t color = s->readColorRGB() & 0x00FFFFFF;
    const std::int32_t function = s->readByte();
    const std::int32_t s0 = s->readByte();
    const std::int32_t t0 = s->readByte();
    const std::int32_t level = s->readByte();
    const std::int32_t filter = s->readByte();
    // Every field is read before any check, and a failed read returns before validation.
    if (s->failed())
        return;
    if (function < FUNC_ADD || function > FUNC_REPLACE)
        return s->fail(M3GInputStream::kEnumeration, "texture function " + std::to_string(function));
    for (std::int32_t wrap : {s0, t0})
        if (wrap != WRAP_CLAMP && wrap != WRAP_REPEAT)
            return s->fail(M3GInputStream::kEnumeration, "wrap mode " + std::to_string(wrap));
    if (level < FILTER_BASE_LEVEL || level > FILTER_NEAREST)
        return s->fail(M3GInputStream::kEnumeration, "level filter " + std::to_string(level));
    if (filter != FILTER_LINEAR && filter != FILTER_NEAREST)
        return s->fail(M3GInputStream::kEnumeration, "image filter " + std::to_string(filter));
    const std::int32_t w = picture->getWidth(), h = picture->getHeight();
    // The reader refuses the image sizes that setImage only asserts on, so loaded textures never
    // take the corner-copy path.
    if (!isPowerOfTwo(w) || !isPowerOfTwo(h) || std::int64_t(w) * h > kMaxTexels)
        return s->fail(M3GInputStream::kCount, "a texture image of " + std::to_string(w) + " x " +
                                                   std::to_string(h) +
                                                   " (sides must be powers of two, at most 2^20 texels)");
    // The fields below are written directly, bypassing the setters. setFiltering resets the slots
    // and marks the levels dirty, and the final updateSamplerIndex takes in the new wrap and
    // function.
    setImage(picture);
    blendColor = color;
    blending = function;
    wrapS = s0;
    wrapT = t0;
    setFiltering(level, filter);
    updateSamplerIndex();
}

Reference<Object3D> Texture2D::getDublicate() {
    // The copy shares the image but builds its own level 0 and chain.
    Reference<Texture2D> copy(image ? new Texture2D(image) : new Texture2D());
    copy->wrapS = wrapS;
    copy->wrapT = wrapT;
    // The wrap modes are written before setBlending, so the sampler index setBlending computes
    // already includes them.
    copy->setFiltering(levelFilter, imageFilter);
    copy->setBlending(blending);
    copy->blendColor = blendColor & 0x00FFFFFF;
    return copy;
}

} // namespace javax::microedition::m3g
