// The textured fills in every variant the processor runs, with the texture samplers
// (which they sample through the samplers' span forms, eight pixels at a time where
// the variant and the sampler allow), against the same fills with each pixel handed to
// the sampler one call at a time: the same colour and depth buffers bit for bit, over
// random triangles, flags, wrap modes and texture functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/PixelSamplers.h"
#include "javax/microedition/m3g/VertexBufferVertex.h"
#include "support/FillerTextures.h"

namespace vm3g = com::velmora::m3g;
using vm3g::Filler;
using Vertex = javax::microedition::m3g::VertexBufferVertex;

namespace {

constexpr int kWidth = 61, kHeight = 47;

// The sampler under test, called pixel by pixel: a function the fills know no span
// form of.
Filler::PixelSampler wrapped = nullptr;
void onePixelAtATime(Filler::Texture* level, unsigned int& argb, int u, int v) {
    wrapped(level, argb, u, v);
}

struct Buffers {
    std::vector<std::uint32_t> colour;
    std::vector<std::int16_t> depth;
    explicit Buffers(std::mt19937& random) : colour(kWidth * kHeight), depth(kWidth * kHeight) {
        for (std::uint32_t& c : colour)
            c = static_cast<std::uint32_t>(random());
        // Depths in the range of the triangles': about half their pixels pass.
        for (std::int16_t& d : depth)
            d = static_cast<std::int16_t>(random() % 4000);
    }
    bool operator==(const Buffers&) const = default;
};

Vertex randomVertex(std::mt19937& random) {
    Vertex v{};
    auto between = [&](int lo, int hi) { return lo + static_cast<int>(random() % unsigned(hi - lo + 1)); };
    v[Vertex::color] = static_cast<int>(random());
    v[Vertex::clipZ] = between(4096 * 4, 4096 * 60); // depths of 270 to 4000
    v[Vertex::screenX] = between(-160, (kWidth + 10) * 16);
    v[Vertex::screenY] = between(-160, (kHeight + 10) * 16);
    v[Vertex::fog] = between(0, 65536);
    v[Vertex::s] = between(-3 * 65536, 3 * 65536); // clamped and repeated coordinates
    v[Vertex::t] = between(-3 * 65536, 3 * 65536);
    return v;
}

TEST(FillerVariants, TheSpanFormsGiveThePixelsOfOneSamplerCallPerPixel) {
    const Filler::Variant chosen = Filler::variant();
    // A 32 x 16 base level and its smaller levels in their slots.
    auto texel = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 37 + y * 91) * 0x01030507u) | (x + y) % 5 * 0x20000000u;
    };
    krox::test::FillTexture texture(32, 16, texel);
    for (int k = 6, w = 16, h = 8; w >= 1; ++k, w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
        texture.addSlot(k, w, h, [&](int x, int y) { return texel(x * 3, y * 5) ^ 0x00FF00FFu; });
        if (w == 1 && h == 1)
            break;
    }
    const Filler::PixelSampler samplers[] = {
        vm3g::samplerRGBAModulateUV, vm3g::samplerRGBAModulate,   vm3g::samplerRGBAReplaceU,
        vm3g::samplerRGBAReplaceV,   vm3g::samplerRGBModulateUV,  vm3g::samplerRGBModulateV,
        vm3g::samplerRGBReplaceUV,   vm3g::samplerRGBReplace,     vm3g::samplerRGBAAddUV,
        vm3g::samplerRGBADecalU,     vm3g::samplerAlphaModulateUV};
    const unsigned int optional[] = {Filler::FILL_DEPTH_TEST,
                                     Filler::FILL_DEPTH_STORE,
                                     Filler::FILL_FOG,
                                     Filler::FILL_GOURAUD,
                                     Filler::FILL_PERSPECTIVE,
                                     Filler::FILL_MIPMAP,
                                     Filler::FILL_BLEND | 1u << Filler::FILL_MODE_SHIFT};
    std::mt19937 random(66);
    int spanFills = 0;
    for (int round = 0; round < 600; ++round) {
        const Filler::PixelSampler sampler = samplers[round % std::size(samplers)];
        unsigned int flags = Filler::FILL_STORE | Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA;
        for (unsigned int bit : optional)
            if (random() % 2)
                flags |= bit;
        Vertex v[3] = {randomVertex(random), randomVertex(random), randomVertex(random)};
        const unsigned int flat = static_cast<unsigned int>(random());
        const std::uint32_t seed = static_cast<std::uint32_t>(random());
        auto draw = [&](Filler::PixelSampler through) {
            std::mt19937 same(seed);
            Buffers b(same);
            Vertex copy[3] = {v[0], v[1], v[2]};
            Filler::FillPolygonTexture(reinterpret_cast<unsigned char*>(b.colour.data()),
                                       reinterpret_cast<unsigned char*>(b.depth.data()), kWidth * 4,
                                       kWidth * 2, kWidth, kHeight, &copy[0], &copy[1], &copy[2], flags,
                                       texture.slots, through, 100, 0, 0, 0x00405060, flat);
            return b;
        };
        wrapped = sampler;
        const Buffers reference = draw(onePixelAtATime);
        for (Filler::Variant variant : {Filler::Variant::Generic, Filler::Variant::Avx2}) {
            if (!Filler::useVariant(variant))
                continue;
            ASSERT_TRUE(draw(sampler) == reference)
                << "round " << round << ", variant " << int(variant) << ", flags 0x" << std::hex << flags;
            ++spanFills;
        }
    }
    EXPECT_GE(spanFills, 600);
    EXPECT_TRUE(Filler::useVariant(chosen));
}

TEST(FillerVariants, OnlyTheTextureSamplersHaveSpanForms) {
    for (bool avx2 : {false, true}) {
        EXPECT_NE(vm3g::spanSampler(vm3g::samplerRGBAModulateUV, avx2), nullptr);
        EXPECT_NE(vm3g::spanSampler(vm3g::samplerLuminanceAlphaBlend, avx2), nullptr);
        EXPECT_EQ(vm3g::spanSampler(onePixelAtATime, avx2), nullptr);
        EXPECT_EQ(vm3g::spanSampler(nullptr, avx2), nullptr);
    }
    // Eight at a time only where the pair has the form.
    EXPECT_NE(vm3g::spanSampler(vm3g::samplerRGBReplace, true),
              vm3g::spanSampler(vm3g::samplerRGBReplace, false));
    EXPECT_EQ(vm3g::spanSampler(vm3g::samplerRGBAAdd, true), vm3g::spanSampler(vm3g::samplerRGBAAdd, false));
}

} // namespace
