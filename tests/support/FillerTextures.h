#pragma once
// Test doubles for the rasteriser's textured fills, independent of Texture2D: a builder
// of level records with their 16 slots, RGBA samplers with the texel addressing and
// arithmetic of the real ones (replace and modulate, repeating on both axes, plus a
// clamped variant; PixelSamplersTest checks they agree), and a recording sampler that logs
// every call and leaves the call's number in the fragment, so a test reads the exact
// coordinates and level of every pixel from the colour buffer.
//
// Header-only: the benchmark programs include it as well as the test programs.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "javax/microedition/m3g/Texture2D.h"

namespace krox::test {

using Level = javax::microedition::m3g::Texture2D::Texture;

inline int bitLength(int n) {
    int bits = 0;
    for (; n > 0; n >>= 1)
        ++bits;
    return bits;
}

// A texture's levels: records and texels owned here, and the 16 slots.
class FillTexture {
public:
    // A base level of width x height RGBA texels from texel(x, y); every slot holds it.
    FillTexture(int width, int height, const std::function<std::uint32_t(int, int)>& texel) {
        Level* base = addLevel(width, height, texel);
        for (Level*& slot : slots)
            slot = base;
    }

    // A further level in slot k (its smaller side should be 1024 >> k).
    Level* addSlot(int k, int width, int height, const std::function<std::uint32_t(int, int)>& texel) {
        Level* level = addLevel(width, height, texel);
        slots[k] = level;
        return level;
    }

    Level* base() { return &levels_.front(); }
    std::uint32_t texel(const Level* level, int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(level->data)[y * level->width + x];
    }

    Level* slots[16];

private:
    Level* addLevel(int width, int height, const std::function<std::uint32_t(int, int)>& texel) {
        texels_.emplace_back(static_cast<std::size_t>(width) * height);
        std::vector<std::uint32_t>& words = texels_.back();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                words[static_cast<std::size_t>(y * width + x)] = texel(x, y);
        Level level{};
        level.data = reinterpret_cast<std::uint8_t*>(words.data());
        level.format = 100;
        level.bpp = 4;
        level.width = width;
        level.height = height;
        level.uShift = 21 - bitLength(width);
        level.vShift = 21 - (bitLength(width) - 1 + bitLength(height));
        level.uMask = 0xFFFFF >> level.uShift;
        level.vMask = (0xFFFFF >> level.vShift) & ~level.uMask;
        level.shifts = level.vShift | (level.uShift << 16);
        level.stride = 4 * width;
        levels_.push_back(level);
        return &levels_.back();
    }

    std::deque<std::vector<std::uint32_t>> texels_;
    std::deque<Level> levels_;
};

inline std::uint32_t texelAt(const Level* level, int u, int v) {
    const int index = ((u >> level->uShift) & level->uMask) | ((v >> level->vShift) & level->vMask);
    return reinterpret_cast<const std::uint32_t*>(level->data)[index];
}

// RGBA, REPLACE, repeating on both axes: the texel word unchanged.
inline void samplerRGBAReplaceUV(Level* level, unsigned int& argb, int u, int v) {
    argb = texelAt(level, u, v);
}

// RGBA, MODULATE, repeating: each channel (texel x fragment) >> 8 (16-bit lanes
// where SSE2 exists, as a real sampler would).
inline void samplerRGBAModulateUV(Level* level, unsigned int& argb, int u, int v) {
    const std::uint32_t t = texelAt(level, u, v), f = argb;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i product = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t)), zero),
                                            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(f)), zero));
    argb = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_srli_epi16(product, 8), zero)));
#else
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8)
        out |= ((((t >> shift) & 0xFF) * ((f >> shift) & 0xFF)) >> 8) << shift;
    argb = out;
#endif
}

// RGBA, REPLACE, clamped on both axes to 0 .. (1 << 20) - 1.
inline void samplerRGBAReplace(Level* level, unsigned int& argb, int u, int v) {
    u = u < 0 ? 0 : u > 0xFFFFF ? 0xFFFFF : u;
    v = v < 0 ? 0 : v > 0xFFFFF ? 0xFFFFF : v;
    argb = texelAt(level, u, v);
}

// Every call: the level, coordinates and incoming fragment; the fragment becomes the
// call's number, which the colour buffer then shows where nothing else changes it.
struct SamplerCall {
    Level* level;
    int u, v;
    std::uint32_t fragment;
};

inline std::vector<SamplerCall>& samplerCalls() {
    static std::vector<SamplerCall> calls;
    return calls;
}

inline void recordingSampler(Level* level, unsigned int& argb, int u, int v) {
    samplerCalls().push_back({level, u, v, argb});
    argb = static_cast<unsigned int>(samplerCalls().size() - 1);
}

} // namespace krox::test
