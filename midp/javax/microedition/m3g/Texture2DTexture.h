#pragma once
// One mipmap level of a Texture2D on the software path (Texture2D::Texture), and the
// texel sampler type that reads it. The texture builds and owns its levels; the
// rasteriser only reads them, through the texture's 16 level slots (slot k holds the
// level whose smaller side is 1024 >> k, every other slot the base level).
//
// Coordinates reach a level as ints with 1.0 = 1 << 20. For a power-of-two level of
// 2^a x 2^b texels, uShift = 20 - a, vShift = 20 - a - b, uMask = 2^a - 1 and vMask
// keeps bits a to a + b - 1, so ((u >> uShift) & uMask) | ((v >> vShift) & vMask)
// is column + row x width for any u and v (the masks wrap), and the texel lies at
// data + index x bpp.

#include <cstdint>

namespace javax::microedition::m3g {

class Texture2D;

struct Texture2DTexture {
    Texture2D* owner;       // the texture (blend samplers read its blend colour)
    std::uint8_t* data;     // texels, rows top to bottom, stride bytes each
    std::int32_t format;    // the image format
    std::int32_t bpp;       // bytes per texel
    std::int32_t width;     // texels
    std::int32_t height;    // texels
    std::int32_t uShift;    // 21 - bitlen(width)
    std::int32_t vShift;    // 21 - (bitlen(width) - 1 + bitlen(height))
    std::int32_t uMask;     // 0xFFFFF >> uShift
    std::int32_t vMask;     // (0xFFFFF >> vShift) without the bits of uMask
    std::int32_t shifts;    // vShift | (uShift << 16)
    std::int32_t stride;    // bpp x width
    Texture2DTexture* next; // the next smaller level, owned; null at the end
    bool ownsData;          // false for level 0, whose data are the image's pixels
};

// Fetches the texel of `level` at (u, v) (1.0 = 1 << 20; repeating axes wrap through
// the masks, clamped ones are limited to 0 .. (1 << 20) - 1 first), combines it with
// the fragment `argb` by the texture's blend function and writes the result back.
using PixelSampler = void (*)(Texture2DTexture* level, unsigned int& argb, int u, int v);

} // namespace javax::microedition::m3g
