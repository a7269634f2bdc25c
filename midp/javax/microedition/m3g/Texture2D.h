#pragma once
// Texture2D: an Image2D applied to a submesh through its Appearance, with the
// texturing parameters (wrapping, level and image filters, blend function and blend
// colour), turned into what the active path needs:
// - OpenGL ES path: a GL texture object of the texture's own (named on the first
//   bindTexture), filled from the image, with a mip chain built on the CPU when a
//   level filter is set. The renderer calls bindTexture when it switches to it.
// - Software path: the mip chain of Texture records, 16 level slots the rasteriser
//   picks from (slot k holds the level whose smaller side is 1024 >> k, the other
//   slots level 0), and the sampler chosen by samplerIndex. The renderer calls
//   updateMipmaps before it draws with the texture.
//
// Level 0 reads the image's pixels in place; the image keeps the texture in its
// user list and marks its levels dirty on every rewrite. Levels assume power-of-two
// sides and at most 2^20 texels (the samplers address in 1 << 20 units): the file
// reader rejects other textures; an image set from code that breaks this asserts in
// debug builds, and its level 0 is then a copy of the image's largest power-of-two
// corner (refreshed with the levels), so no read leaves the buffer.

#include <cstdint>

#include "com/velmora/memory/Reference.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Transformable.h"

namespace javax::microedition::m3g {

class Texture2D : public Transformable {
public:
    M3G_CLASS(Texture2D, Transformable, 0x4D330011)

    static constexpr std::int32_t FILTER_BASE_LEVEL = 208;
    static constexpr std::int32_t FILTER_LINEAR = 209;
    static constexpr std::int32_t FILTER_NEAREST = 210;
    static constexpr std::int32_t FUNC_ADD = 224;
    static constexpr std::int32_t FUNC_BLEND = 225;
    static constexpr std::int32_t FUNC_DECAL = 226;
    static constexpr std::int32_t FUNC_MODULATE = 227;
    static constexpr std::int32_t FUNC_REPLACE = 228;
    static constexpr std::int32_t WRAP_CLAMP = 240;
    static constexpr std::int32_t WRAP_REPEAT = 241;
    static constexpr int kLevelSlots = 16;
    // The most texels a texture image may have.
    static constexpr std::int32_t kMaxTexels = 1 << 20;

    // One mip level. Coordinates reach a level as ints with 1.0 = 1 << 20. For a level
    // of 2^a x 2^b texels, uShift = 20 - a, vShift = 20 - a - b, uMask = 2^a - 1 and
    // vMask keeps bits a to a + b - 1, so ((u >> uShift) & uMask) | ((v >> vShift) &
    // vMask) is column + row x width for any u and v (the masks wrap), and the texel
    // lies at data + index x bpp.
    struct Texture {
        Texture2D* owner;    // the texture (blend samplers read its blend colour)
        std::uint8_t* data;  // texels, rows top to bottom, stride bytes each
        std::int32_t format; // the image format
        std::int32_t bpp;    // bytes per texel
        std::int32_t width;  // texels
        std::int32_t height; // texels
        std::int32_t uShift; // 21 - bitlen(width)
        std::int32_t vShift; // 21 - (bitlen(width) - 1 + bitlen(height))
        std::int32_t uMask;  // 0xFFFFF >> uShift
        std::int32_t vMask;  // (0xFFFFF >> vShift) without the bits of uMask
        std::int32_t shifts; // vShift | (uShift << 16)
        std::int32_t stride; // bpp x width
        Texture* next;       // the next smaller level, owned; null at the end
        bool ownsData;       // false for level 0, whose data are the image's pixels

        // Frees every level after this one, and this level's data when it owns them.
        ~Texture();
        // Sets the size and the shifts and masks that follow from it.
        void setSize(std::int32_t width, std::int32_t height);
        // Completes the chain from this level down to 1 x 1 with 2 x 2 box-filtered
        // levels, reusing the buffers of levels that exist.
        void generateMipMaps();
    };

    // Fetches the texel of `level` at (u, v), combines it with the fragment `argb` by
    // the texture's function and writes the result back.
    using PixelSampler = void (*)(Texture* level, unsigned int& argb, int u, int v);

    // Repeat on both axes, base level only, nearest, modulate, blend colour 0, no image.
    Texture2D();
    // The same on `image` (not null).
    explicit Texture2D(com::velmora::memory::Reference<Image2D> image);
    ~Texture2D() override;

    // Uses `image` (not null): registers with it and rebuilds level 0.
    void setImage(com::velmora::memory::Reference<Image2D> image);
    const com::velmora::memory::Reference<Image2D>& getImage() const { return image; }
    // The function; levels stay as they are.
    void setBlending(std::int32_t function);
    std::int32_t getBlending() const { return blending; }
    void setBlendColor(std::int32_t rgb) { blendColor = rgb & 0x00FFFFFF; }
    std::int32_t getBlendColor() const { return blendColor; }
    void setWrapping(std::int32_t wrapS, std::int32_t wrapT);
    // Every slot back to level 0; the base level filter drops the other levels.
    void setFiltering(std::int32_t levelFilter, std::int32_t imageFilter);

    // Software path: builds the mip chain and fills the slots when the levels are
    // dirty and a level filter is set.
    void updateMipmaps();
    // OpenGL ES path: binds the texture and sets its environment, filters and
    // wrapping, uploading every level when they are dirty. GL_TEXTURE_2D is the
    // caller's to enable.
    void bindTexture();
    // The software sampler for samplerIndex (com/velmora/m3g/PixelSamplers.h); null for
    // combinations without one.
    PixelSampler getPixelSampler() const;
    // Bits 0 and 1 the repeating axes, then the format and function codes.
    static std::int32_t samplerIndexOf(std::int32_t wrapS, std::int32_t wrapT, std::int32_t format,
                                       std::int32_t blending);

    // COLOR animates the blend colour.
    bool isCompatible(AnimationTrack* track) override;
    void updateProperty(std::int32_t property, com::velmora::memory::ArrayReference<float> values) override;
    // Rejected: an unknown function, wrap mode or filter, and an image whose sides are
    // not powers of two or that has more than 2^20 texels.
    void read(com::velmora::m3g::M3GInputStream* stream, com::velmora::m3g::M3GObjectList* objects) override;
    // A texture on the same image with the same parameters and levels of its own.
    com::velmora::memory::Reference<Object3D> getDublicate() override;

    std::int32_t wrapS;
    std::int32_t wrapT;
    std::int32_t levelFilter;
    std::int32_t imageFilter;
    std::int32_t blending;
    std::int32_t blendColor;
    com::velmora::memory::Reference<Image2D> image;
    std::int32_t format;
    Texture* baseLevel; // owned; null without an image with pixels
    std::int32_t samplerIndex;
    Texture* levels[kLevelSlots];
    bool levelsDirty;
    Texture2D* nextUser;        // the next user of the image (Image2D::textureUsers)
    unsigned int glTextureName; // 0 until the first bindTexture
    // 1 for the first texture made, counting up: the renderer groups its queue by this
    // rather than by address, so that the drawing order, and with it the pixels where
    // items meet at equal depth, is the same from run to run.
    const std::uint64_t serial;

private:
    void updateSamplerIndex();
    // Level 0 of an image that is not a power of two: its corner copied again.
    void copyCorner();
    // Every slot to level 0.
    void resetSlots();
    // Frees the levels after level 0 (and level 0 itself with `all`).
    void freeLevels(bool all);
};

using PixelSampler = Texture2D::PixelSampler;

} // namespace javax::microedition::m3g
