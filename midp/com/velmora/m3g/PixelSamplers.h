#pragma once
// The texel samplers of the software path: one function per image format, texture
// function and wrap mode (76 in all), so that the rasteriser textures a pixel with
// one indirect call and no tests inside. Each takes the mip level to read, the
// fragment colour Cf as 0xAARRGGBB (replaced by the result) and the texture
// coordinates u (along the width) and v with 1.0 = 1 << 20.
//
// A sampler limits a clamped coordinate to 0 .. (1 << 20) - 1 (a repeating one wraps
// through the level's masks), reads the texel at ((u >> uShift) & uMask) | ((v >>
// vShift) & vMask) (ALPHA and LUMINANCE one byte, LUMINANCE_ALPHA the bytes L, A, RGB
// and RGBA one native 0xAARRGGBB word) and combines it with Cf, every channel 0-255,
// products divided by 256 (>> 8, the floor):
//   Replace   ALPHA: Cf with the texel's alpha; LUMINANCE: L with Af; LUMINANCE_ALPHA:
//             L with At; RGB: Ct with Af; RGBA: the texel.
//   Modulate  (Ct x Cf) >> 8 per channel; alpha (At x Af) >> 8 where the texel has
//             alpha, else Af (ALPHA keeps Cf's colour).
//   Add       Cf + Ct per colour channel, saturated (red and green through 7-bit
//             lanes, as one word); alpha as Modulate.
//   Blend     Cf + ((Cc - Cf) x Ct) >> 8 per channel, Cc the texture's blend colour
//             (a luminance texel is the factor of all three); alpha as Modulate.
//   Decal     RGBA only: Cf + ((Ct - Cf) x At) >> 8, alpha Af.
// The names are sampler + format + function + UV (both axes repeat), U (u repeats),
// V (v repeats) or nothing (both clamped).
//
// pixelSampler(samplerIndex) gives the function of a Texture2D's sampler index: bit
// 0 u repeats, bit 1 v repeats, format RGBA 0, RGB 4, ALPHA 8, LUMINANCE 12,
// LUMINANCE_ALPHA 16, function ADD 0, BLEND 32, MODULATE 64, REPLACE 96, DECAL 128.
// ALPHA textures modulate for ADD and BLEND too, RGB decals replace; the other
// decals, format codes 20 to 28 and indices past 135 have no sampler (null), which
// the fills never call.

#include "javax/microedition/m3g/Texture2D.h"

namespace com::velmora::m3g {

using PixelSampler = javax::microedition::m3g::Texture2D::PixelSampler;
using SamplerLevel = javax::microedition::m3g::Texture2D::Texture;

// The sampler of a sampler index, null where there is none.
PixelSampler pixelSampler(int samplerIndex);

// A span form of a sampler: what the sampler does to argb[i] with u[i] and v[i], for
// i below `count`, all from one level. The fills call it once per batch of pixels
// instead of the sampler once per pixel; the results are the sampler's bit for bit.
using SpanSampler = void (*)(SamplerLevel* level, unsigned int* argb, const int* u, const int* v, int count);

// The span form of one of the samplers below: with `avx2`, eight pixels at a time in
// AVX2 where the pair has such a form (RGB and RGBA, REPLACE and MODULATE), one at a
// time otherwise (the caller checks that the processor has AVX2). Null for any other
// function.
SpanSampler spanSampler(PixelSampler sampler, bool avx2);

// X(format and function, has U, V, UV and clamped forms) for the 19 pairs.
#define KROX_PIXEL_SAMPLER_PAIRS(X)                                                                          \
    X(AlphaReplace)                                                                                          \
    X(AlphaModulate)                                                                                         \
    X(LuminanceReplace)                                                                                      \
    X(LuminanceModulate)                                                                                     \
    X(LuminanceAdd)                                                                                          \
    X(LuminanceBlend)                                                                                        \
    X(LuminanceAlphaReplace)                                                                                 \
    X(LuminanceAlphaModulate)                                                                                \
    X(LuminanceAlphaAdd)                                                                                     \
    X(LuminanceAlphaBlend)                                                                                   \
    X(RGBReplace)                                                                                            \
    X(RGBModulate)                                                                                           \
    X(RGBAdd)                                                                                                \
    X(RGBBlend)                                                                                              \
    X(RGBAReplace)                                                                                           \
    X(RGBAModulate)                                                                                          \
    X(RGBAAdd)                                                                                               \
    X(RGBABlend)                                                                                             \
    X(RGBADecal)

#define KROX_DECLARE_SAMPLERS(pair)                                                                          \
    void sampler##pair##UV(SamplerLevel* level, unsigned int& argb, int u, int v);                           \
    void sampler##pair##U(SamplerLevel* level, unsigned int& argb, int u, int v);                            \
    void sampler##pair##V(SamplerLevel* level, unsigned int& argb, int u, int v);                            \
    void sampler##pair(SamplerLevel* level, unsigned int& argb, int u, int v);
KROX_PIXEL_SAMPLER_PAIRS(KROX_DECLARE_SAMPLERS)
#undef KROX_DECLARE_SAMPLERS

} // namespace com::velmora::m3g
