// The replace fast path (texels read straight from RGBA levels repeating on both
// axes) against the sampler fill, its vertex texels and wrapping, and the depth,
// fog and write stages of every textured loop against the same stages applied by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "FillerCanvas.h"
#include "com/velmora/m3g/AlphaBlend.h"
#include "com/velmora/m3g/FillerCore.h"
#include "support/FillerTextures.h"

using com::velmora::m3g::Filler;
using krox::test::FillCanvas;
using krox::test::FillTexture;
using krox::test::FillVertex;
using krox::test::texVertex;

namespace {

using krox::test::kMipmap;
using krox::test::kPerspective;
using krox::test::kStore;

// Every texel different: column in red, row in green, both in blue, alpha varying.
std::uint32_t coded(int x, int y) {
    // Packs (7x + 13y) mod 256 into the top byte, then x, then y, then x XOR y in the lowest byte,
    // so coded(3, 5) is 0x56030506. x and y are each masked to a byte, so on a level up to 256
    // texels a side no two texels share a value and a pixel names the texel it came from.
    return static_cast<std::uint32_t>(((x * 7 + y * 13) & 0xFF) << 24 | (x & 0xFF) << 16 | (y & 0xFF) << 8 |
                                      ((x ^ y) & 0xFF));
}

// A 64 x 32 texture with a chain of smaller levels in the slots of their smaller
// sides, each level coded differently.
FillTexture chainTexture() {
    FillTexture texture(64, 32, coded);
    // Slot 5 starts at 32 x 16. Each pass halves both sides and clamps at 1, so slots 6 to 10 get
    // 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    int slot = 5; // smaller side 32
    for (int w = 32, h = 16; slot <= 10; w = std::max(1, w / 2), h = std::max(1, h / 2), ++slot) {
        // Slot times 0x11 is XORed into every texel. A level's texels then differ from the base
        // level's texels at the same coordinates, so a fill that reads the wrong level shows up.
        const std::uint32_t tint = static_cast<std::uint32_t>(slot) * 0x11;
        texture.addSlot(slot, w, h, [tint](int x, int y) { return coded(x, y) ^ tint; });
    }
    return texture;
}

TEST(FillerReplace, PerspectiveLoopsEqualTheSamplerFillWithAReplaceSampler) {
    FillTexture texture = chainTexture();
    const FillVertex a = texVertex(-3.5, -2.25, -0.3, 0.1, 4096 * 2, 0xFF000000, 50000),
                     b = texVertex(18.75, 2.5, 2.7, -0.4, 4096 * 14, 0xFF000000, 10000),
                     c = texVertex(2.5, 14.5, 0.4, 3.3, 4096 * 5, 0xFF000000, 30000);
    // These bits lie above the low byte and are passed to both fills, so the sampler and replace
    // paths run under the same mode, store and alpha-test settings.
    const unsigned int selector = (1u << Filler::FILL_MODE_SHIFT) | Filler::FILL_STORE_RGB |
                                  Filler::FILL_STORE_ALPHA | Filler::FILL_ALPHA_TEST;
    int sets = 0;
    // Only the low eight bits vary. Sets without a colour store, without perspective, or with
    // Gouraud are skipped, and the count asserted after the loop checks how many remained.
    for (unsigned int low = 0; low < 256; ++low) {
        if (!(low & kStore) || !(low & kPerspective) || (low & Filler::FILL_GOURAUD))
            continue;
        ++sets;
        FillCanvas sampled(16, 12, 0xFF3050A0, 0x100), replaced(16, 12, 0xFF3050A0, 0x100);
        // The sampler fill gets the replace sampler, colour 0, and the same 0x40 and fog colour
        // 0x0080FF40 as the replace fill, so any difference comes from the fill paths alone.
        sampled.fillTexture(a, b, c, low | selector, texture.slots, krox::test::samplerRGBAReplaceUV, 0, 0x40,
                            0, 0, 0x0080FF40);
        replaced.fillReplace(a, b, c, low | selector, texture.slots, 0x40, 0, 0, 0x0080FF40);
        EXPECT_TRUE(sampled.sameAs(replaced)) << low;
        EXPECT_TRUE(replaced.canariesIntact());
        // Fails if both fills drew nothing, which would also have made them equal.
        EXPECT_NE(replaced.picture(0xFF3050A0), FillCanvas(16, 12, 0xFF3050A0).picture(0xFF3050A0)) << low;
    }
    EXPECT_EQ(sets, 32);
}

TEST(FillerReplace, AffineLoopsReadTheVertexTexelAndWrapOnBothAxes) {
    struct Level {
        int width, height; // 8 x 4 takes the right-shift paths, 64 x 128 the left ones
    };
    // 16 x 256 adds a tall level. 1 x 1 is a single texel, where every coordinate wraps to texel
    // 0.
    for (Level level : {Level{8, 4}, Level{64, 128}, Level{16, 256}, Level{1, 1}}) {
        FillTexture texture(level.width, level.height, coded);
        for (double s : {0.0, 0.3, -0.25, 0.75, 1.25, 0.25, -3.9, 7.01})
            for (double t : {0.0, 0.6, -0.25, 1.25}) {
                FillCanvas canvas;
                // The top-left vertex's pixel samples its exact coordinates.
                canvas.fillReplace(texVertex(0, 0, s, t), texVertex(8, 0, s + 0.01, t),
                                   texVertex(0, 8, s, t + 0.01), kStore, texture.slots);
                // Turns a coordinate into the expected texel index: floor of c times the size,
                // brought into 0..n-1 also for negatives. For example, -0.25 on 16 gives -4 and
                // then 12, and -3.9 on 8 gives -32 and then 0.
                auto wrap = [](double c, int n) {
                    return ((static_cast<int>(std::floor(c * n)) % n) + n) % n;
                };
                EXPECT_EQ(canvas.pixel(0, 0), coded(wrap(s, level.width), wrap(t, level.height)))
                    << level.width << "x" << level.height << " at " << s << ", " << t;
            }
    }
}

TEST(FillerReplace, RepeatMakesMinusAQuarterThreeQuarters) {
    FillTexture texture(16, 16, coded);
    // The two triangles differ by exactly one texture unit in every coordinate. With repeating on
    // both axes, the affine and perspective loops must draw the same picture for both.
    for (unsigned int flags : {kStore, kStore | kPerspective}) {
        FillCanvas shifted, plain;
        shifted.fillReplace(texVertex(0, 0, -0.25, -0.25), texVertex(16, 0, 1.25, -0.25),
                            texVertex(0, 12, -0.25, 1.25), flags, texture.slots);
        plain.fillReplace(texVertex(0, 0, 0.75, 0.75), texVertex(16, 0, 2.25, 0.75),
                          texVertex(0, 12, 0.75, 2.25), flags, texture.slots);
        EXPECT_TRUE(shifted.sameAs(plain)) << flags;
    }
}

TEST(FillerReplace, GouraudIsIgnoredAndNoColourStoreDrawsNothing) {
    FillTexture texture = chainTexture();
    const FillVertex a = texVertex(0.5, 0.25, 0.1, 0.2, 4096 * 3, 0xFF0000FF),
                     b = texVertex(15.5, 4.5, 1.7, 0.4, 4096 * 9, 0x00FF0000),
                     c = texVertex(3.5, 11.75, 0.3, 2.2, 4096 * 2, 0x8000FF00);
    // Each family (affine, mipmap, perspective and both) is checked on its own. Gouraud must
    // change nothing in the replace fill, and depth flags without a colour store must leave a
    // fresh canvas unchanged.
    for (unsigned int family : {0u, kMipmap, kPerspective, kPerspective | kMipmap}) {
        FillCanvas flat, gouraud, none;
        flat.fillReplace(a, b, c, kStore | family, texture.slots);
        gouraud.fillReplace(a, b, c, kStore | Filler::FILL_GOURAUD | family, texture.slots);
        EXPECT_TRUE(flat.sameAs(gouraud)) << family;
        none.fillReplace(a, b, c, Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE | family, texture.slots);
        // A freshly built default canvas serves as the untouched reference.
        EXPECT_TRUE(none.sameAs(*std::make_unique<FillCanvas>())) << family;
    }
}

// Every textured loop: with a constant depth and fog over the triangle, each pixel is
// the plain loop's texel put through the depth test, fog and write stages by hand.
TEST(FillerReplace, DepthFogAndWriteStagesOfEveryTexturedLoop) {
    using namespace com::velmora::m3g;
    FillTexture texture = chainTexture();
    // All three vertices share w and fog, so depth and fog are constant over the triangle and one
    // value z stands for every pixel.
    const int w = 4096 * 6, fog = 40000;
    const FillVertex a = texVertex(-1.5, 0.25, 0.1, 0.2, w, 0xC08040FF, fog),
                     b = texVertex(16.5, 2.5, 1.7, 0.4, w, 0xC08040FF, fog),
                     c = texVertex(2.5, 12.75, 0.3, 2.2, w, 0xC08040FF, fog);
    // The upper 16 bits of z are what the depth buffer holds, as the comparisons of stored against
    // z >> 16 below show.
    const std::int32_t z = fill::polygonDepth(a, 0, 0);
    const std::uint32_t fogColour = 0x00204060, background = 0xFF806040;
    const unsigned int threshold = 0x50;
    const unsigned int selector = (1u << Filler::FILL_MODE_SHIFT) | Filler::FILL_STORE_RGB |
                                  Filler::FILL_STORE_ALPHA | Filler::FILL_ALPHA_TEST;
    const Filler::PixelSampler modulate = krox::test::samplerRGBAModulateUV;
    for (bool replace : {false, true})
        for (unsigned int family : {0u, kMipmap, kPerspective, kPerspective | kMipmap})
            for (unsigned int stages = 0; stages < 16; ++stages) {
                // stages enumerates 16 combinations. Its two low bits go straight into the flags,
                // bit 2 adds blending and bit 3 adds fog.
                const unsigned int low = kStore | family | (stages & 3) |
                                         ((stages & 4) ? Filler::FILL_BLEND : 0) |
                                         ((stages & 8) ? Filler::FILL_FOG : 0);
                // As the test is modelled below, a stored depth equal to z >> 16 passes and one
                // above it fails. Each stage set is therefore checked once passing and once
                // failing.
                for (std::int16_t stored :
                     {static_cast<std::int16_t>(z >> 16), static_cast<std::int16_t>((z >> 16) + 1)}) {
                    FillCanvas plain(16, 12, background, stored), staged(16, 12, background, stored);
                    auto draw = [&](FillCanvas& canvas, unsigned int flags) {
                        if (replace)
                            canvas.fillReplace(a, b, c, flags, texture.slots, threshold, 0, 0, fogColour);
                        else
                            canvas.fillTexture(a, b, c, flags, texture.slots, modulate, 0x80C0E0FF, threshold,
                                               0, 0, fogColour);
                    };
                    // The plain draw has only the colour store, so it yields the bare texel of
                    // each pixel, which feeds the hand-made stages.
                    draw(plain, kStore | family);
                    draw(staged, low | selector);
                    ASSERT_TRUE(staged.canariesIntact());
                    for (int y = 0; y < 12; ++y)
                        for (int x = 0; x < 16; ++x) {
                            std::uint32_t wantColour = background;
                            std::int16_t wantDepth = stored;
                            // A pixel counts as covered when the plain draw changed it. This
                            // relies on no texel equalling the background.
                            const bool covered = plain.pixel(x, y) != background;
                            const bool passes = !(low & Filler::FILL_DEPTH_TEST) || stored <= (z >> 16);
                            if (covered && passes) {
                                std::uint32_t fragment = plain.pixel(x, y);
                                if (low & Filler::FILL_FOG)
                                    fragment = fill::fogMix(fragment, fogColour, (fog << 8) >> 16);
                                short depth = stored;
                                // Without blending, the fogged fragment replaces the pixel and a
                                // depth store writes z >> 16. With blending, the result comes from
                                // the blend routines, and the Z form also updates depth.
                                if (!(low & Filler::FILL_BLEND)) {
                                    wantColour = fragment;
                                    if (low & Filler::FILL_DEPTH_STORE)
                                        depth = static_cast<short>(z >> 16);
                                } else if (low & Filler::FILL_DEPTH_STORE) {
                                    alphaBlendZTAlphaCA(wantColour, fragment, threshold, depth, z);
                                } else {
                                    alphaBlendTAlphaCA(wantColour, fragment, threshold);
                                }
                                // The expected depth is whatever the chosen branch left: stored, z
                                // >> 16, or the blend routine's result.
                                wantDepth = depth;
                            }
                            // Uncovered and rejected pixels are checked too: they must keep the
                            // background and the stored depth.
                            ASSERT_EQ(staged.pixel(x, y), wantColour)
                                << (replace ? "replace " : "sampler ") << low << " at " << x << "," << y;
                            ASSERT_EQ(staged.depthAt(x, y), wantDepth)
                                << (replace ? "replace " : "sampler ") << low << " at " << x << "," << y;
                        }
                }
            }
}

} // namespace
