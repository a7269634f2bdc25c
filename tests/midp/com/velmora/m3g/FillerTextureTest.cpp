// Textured triangles through a sampler: affine coordinates with one level per
// triangle, perspective segments of 16 pixels with a level per pixel, the guards, and
// the multi-texture fill with its one unit. A recording sampler leaves its call number
// in each pixel, so the tests read the exact coordinates and level of every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "FillerCanvas.h"
#include "com/velmora/m3g/FillerCore.h"
#include "support/FillerTextures.h"

using com::velmora::m3g::Filler;
using krox::test::FillCanvas;
using krox::test::FillTexture;
using krox::test::FillVertex;
using krox::test::recordingSampler;
using krox::test::SamplerCall;
using krox::test::samplerCalls;
using krox::test::texVertex;

namespace {

using krox::test::kMipmap;
using krox::test::kPerspective;
using krox::test::kStore;
// Depth test and depth store together, used to check that depth flags without a colour store still
// draw nothing.
constexpr unsigned int kDepth = Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;
using krox::test::kBackground;

std::uint32_t checker(int x, int y) {
    return ((x + y) & 1) ? 0xFFF0F0F0 : 0xFF202020;
}

// The sampler call that produced a pixel, or null where none did.
const SamplerCall* callAt(FillCanvas& canvas, int x, int y) {
    // The recording sampler leaves its call index as the pixel value, so a value below the record
    // count names its call. Any other value gives null.
    const std::uint32_t index = canvas.pixel(x, y);
    return index < samplerCalls().size() ? &samplerCalls()[index] : nullptr;
}

// A texture whose 16 slots hold 16 distinct one-texel levels, slot k of colour k.
struct CodedSlots {
    // Slot 0 is the base level, black with blue 0, so it fits the same colour-k pattern as the
    // other slots.
    FillTexture texture{1, 1, [](int, int) { return 0xFF000000u; }};
    CodedSlots() {
        // Slots 1 to 15 get one-texel levels with blue k. The level pointer of a call, or the low
        // byte of a replace-sampled pixel, then tells which slot was used.
        for (int k = 1; k < 16; ++k)
            texture.addSlot(k, 1, 1, [k](int, int) { return 0xFF000000u | static_cast<std::uint32_t>(k); });
    }
    // Searches the slots by pointer. Returns -1 for a level that is not among them.
    int slotOf(const Filler::Texture* level) const {
        for (int k = 0; k < 16; ++k)
            if (texture.slots[k] == level)
                return k;
        return -1;
    }
};

TEST(FillerTexture, WithoutColourStoreNothingIsDrawnOrSampled) {
    FillTexture texture(8, 8, checker);
    // None of these sets has the colour store. Each must neither call the sampler nor touch colour
    // or depth.
    for (unsigned int flags : {kDepth, kDepth | kPerspective, kDepth | Filler::FILL_BLEND, 0u, 0x104u}) {
        FillCanvas canvas;
        samplerCalls().clear();
        canvas.fillTexture(texVertex(0, 0, 0, 0), texVertex(16, 0, 1, 0), texVertex(0, 12, 0, 1), flags,
                           texture.slots, recordingSampler);
        EXPECT_TRUE(samplerCalls().empty()) << flags;
        EXPECT_EQ(canvas.picture(), FillCanvas().picture()) << flags;
        EXPECT_EQ(canvas.depthPicture(), FillCanvas().depthPicture()) << flags;
    }
}

TEST(FillerTexture, NullSamplerOrMissingLevelsDrawNothing) {
    FillTexture texture(8, 8, checker);
    // These must all draw nothing: no sampler, all sixteen slots null, no slot array at all, and a
    // chain with slots 11 to 15 null under perspective mipmapping.
    Filler::Texture* empty[16] = {};
    Filler::Texture* partial[16] = {};
    // partial keeps slots 0 to 10 and leaves 11 to 15 null.
    std::copy(texture.slots, texture.slots + 11, partial);
    const FillVertex a = texVertex(0, 0, 0, 0), b = texVertex(16, 0, 1, 0), c = texVertex(0, 12, 0, 1);
    struct Case {
        Filler::Texture* const* levels;
        Filler::PixelSampler sampler;
        unsigned int flags;
    };
    const Case cases[] = {
        {texture.slots, nullptr, kStore},
        {empty, krox::test::samplerRGBAReplaceUV, kStore},
        {nullptr, krox::test::samplerRGBAReplaceUV, kStore},
        {partial, krox::test::samplerRGBAReplaceUV, kStore | kPerspective | kMipmap},
    };
    for (const Case& k : cases) {
        FillCanvas canvas;
        canvas.fillTexture(a, b, c, k.flags, k.levels, k.sampler);
        EXPECT_EQ(canvas.picture(), FillCanvas().picture());
        // fillReplace takes no sampler, so it only repeats the cases where the sampler is not the
        // reason for drawing nothing.
        if (k.sampler) {
            FillCanvas replace;
            replace.fillReplace(a, b, c, k.flags, k.levels);
            EXPECT_EQ(replace.picture(), FillCanvas().picture());
        }
    }
    // The slots an affine level can take are enough without perspective.
    FillCanvas canvas;
    // The affine level saturates at slot 10, as the level test shows, so slots 0 to 10 cover every
    // level this fill can choose.
    canvas.fillTexture(a, b, c, kStore | kMipmap, partial, krox::test::samplerRGBAReplaceUV);
    EXPECT_NE(canvas.picture(), FillCanvas().picture());
}

TEST(FillerTexture, AffineCoordinatesAreTheVertexValuesTimesSixteenStepped) {
    FillTexture texture(8, 8, checker);
    FillCanvas canvas;
    samplerCalls().clear();
    canvas.fillTexture(texVertex(0, 0, 0.25, 0.5), texVertex(16, 0, 1.25, 0.5), texVertex(0, 12, 0.25, 2.5),
                       kStore, texture.slots, recordingSampler);
    // The first pixel of the first row samples the top vertex exactly.
    const SamplerCall* first = callAt(canvas, 0, 0);
    ASSERT_NE(first, nullptr);
    // Coordinates reach the sampler with 20 fractional bits: 0.25 becomes 262144 and 0.5 becomes
    // 524288.
    EXPECT_EQ(first->u, 0.25 * (1 << 20));
    EXPECT_EQ(first->v, 0.5 * (1 << 20));
    EXPECT_EQ(first->level, texture.slots[0]);
    // s grows along rows, t down columns, by about 1/17 and 2/13 per pixel (the
    // middle-row width and rows round away from zero).
    const SamplerCall* right = callAt(canvas, 8, 0);
    const SamplerCall* below = callAt(canvas, 0, 6);
    ASSERT_TRUE(right && below);
    // Eight pixels at about 1/17 each give about 0.47, while t stays the same along the row.
    EXPECT_NEAR((right->u - first->u) / double(1 << 20), 8.0 / 17, 0.01);
    EXPECT_EQ(right->v, first->v);
    // Six rows at 2/12 each give 1. The tolerance absorbs the rounding of the per-row step.
    EXPECT_NEAR((below->v - first->v) / double(1 << 20), 6 * 2.0 / 12, 0.01);
}

TEST(FillerTexture, MipmapWithoutAChainEqualsNoMipmap) {
    // No slot beyond the base is added, so mipmapping has no chain to choose from. It must draw as
    // the plain loop does, with and without Gouraud and depth.
    FillTexture texture(32, 32, checker);
    const FillVertex a = texVertex(0.5, 0.5, 0, 0, 4096, 0xFF808080),
                     b = texVertex(15.5, 2, 9, 1, 4096, 0xFFFFFFFF),
                     c = texVertex(3, 11.5, 2, 7, 4096, 0xFF4080C0);
    for (unsigned int flags : {kStore, kStore | Filler::FILL_GOURAUD | kDepth}) {
        FillCanvas plain, mipmapped;
        plain.fillTexture(a, b, c, flags, texture.slots, krox::test::samplerRGBAModulateUV);
        mipmapped.fillTexture(a, b, c, flags | kMipmap, texture.slots, krox::test::samplerRGBAModulateUV);
        EXPECT_TRUE(plain.sameAs(mipmapped));
        EXPECT_NE(plain.picture(), FillCanvas().picture());
    }
}

TEST(FillerTexture, AffineLevelFromTheTexelsPerPixel) {
    CodedSlots coded;
    struct Case {
        double scale; // texture units across the triangle's legs
        int slot;
    };
    // Equal coordinates: ratio 0, slot 0. The level is about log2 of 1024 times the
    // texture units per pixel (here scale / 16 horizontally, scale / 12 vertically),
    // saturating at 10, also for areas whose 32-bit product would wrap (200 x 200
    // units).
    const Case cases[] = {{0, 0}, {1.0 / 64, 1}, {0.25, 6}, {4, 9}, {60, 10}, {200, 10}, {30000, 10}};
    for (const Case& k : cases) {
        FillCanvas canvas;
        samplerCalls().clear();
        // The legs run 16 pixels right and 12 down, so the same scale gives different texture
        // steps per pixel on the two axes.
        canvas.fillTexture(texVertex(0, 0, 0.5, 0.5), texVertex(16, 0, 0.5 + k.scale, 0.5),
                           texVertex(0, 12, 0.5, 0.5 + k.scale), kStore | kMipmap, coded.texture.slots,
                           recordingSampler);
        // With one-texel levels the slot can only be read from the level pointer, which slotOf
        // maps back to an index.
        ASSERT_FALSE(samplerCalls().empty());
        for (const SamplerCall& call : samplerCalls())
            ASSERT_EQ(coded.slotOf(call.level), k.slot) << k.scale;
        // Zero scale gives all three vertices the same coordinates, so every call must get
        // identical u and v.
        if (k.scale == 0) {
            for (const SamplerCall& call : samplerCalls())
                ASSERT_TRUE(call.u == samplerCalls()[0].u && call.v == samplerCalls()[0].v);
        }
    }
}

TEST(FillerTexture, FlatColourIsReloadedForEveryPixel) {
    FillTexture texture(8, 8, checker);
    for (unsigned int flags : {kStore, kStore | kPerspective}) {
        FillCanvas canvas;
        samplerCalls().clear();
        // The vertices carry three different colours. Without Gouraud, every call must still get
        // the colour argument 0x80402010.
        canvas.fillTexture(texVertex(0, 0, 0, 0, 4096, 0xFF0000FF), texVertex(16, 0, 1, 0, 8192, 0xFF00FF00),
                           texVertex(0, 12, 0, 1, 4096, 0xFFFF0000), flags, texture.slots, recordingSampler,
                           0x80402010);
        // More than 50 calls make sure the check covers much of the 16 x 12 canvas.
        ASSERT_GT(samplerCalls().size(), 50u);
        for (const SamplerCall& call : samplerCalls())
            ASSERT_EQ(call.fragment, 0x80402010u);
    }
}

TEST(FillerTexture, GouraudChannelsWrapWithinTheirOwnByte) {
    using com::velmora::m3g::fill::packChannels;
    // A channel just below 0 or at 256 wraps in its byte and leaves the others.
    EXPECT_EQ(packChannels(-1, 0x800000, 0x400000, 0x200000), 0xFF804020u);
    EXPECT_EQ(packChannels(0x1000000, 0x800000, 0x400000, 0x200000), 0x00804020u);
    EXPECT_EQ(packChannels(0x7F0000, -0x10000, 0x1000000, 0x1FF0000), 0x7FFF00FFu);
}

TEST(FillerTexture, DivisionTableHoldsRoundedReciprocals) {
    // Entry 0 is 0, not a reciprocal. Entry i is 65536 / i rounded, so 3 gives 21845 and 4 gives
    // 16384.
    EXPECT_EQ(Filler::DIVISION_TABLE_16[0], 0);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(Filler::DIVISION_TABLE_16[i], static_cast<int>(std::lround(65536.0 / i))) << i;
}

TEST(FillerTexture, LevelSlotIsBits24To27OfTheLevelOfDetail) {
    using com::velmora::m3g::fill::levelSlot;
    EXPECT_EQ(levelSlot(0), 0u);
    EXPECT_EQ(levelSlot((2 << 24) + 0x7FFFFF), 2u);
    // -1 has every bit set, so bits 24 to 27 give 15. 16 << 24 sets only bit 28, which lies
    // outside the four bits and gives 0.
    EXPECT_EQ(levelSlot(-1), 15u);
    EXPECT_EQ(levelSlot(-(1 << 24)), 15u);
    EXPECT_EQ(levelSlot(11 << 24), 11u);
    EXPECT_EQ(levelSlot(16 << 24), 0u);
}

// A triangle clipped by the canvas samples, at every pixel, what the same triangle
// shifted into a larger canvas samples at the corresponding pixel. Perspective spans
// restart their segments at column 0, with exact coordinates there; the left edge
// here lies at x = -16, so the unclipped spans have a segment end at column 0 too and
// every pixel agrees exactly.
TEST(FillerTexture, ClippedTrianglesSampleWhatTheUnclippedOnesSample) {
    CodedSlots coded;
    // The left vertices lie at x = -16 and the top one at y = -4.2, so the 16 x 12 canvas clips on
    // the left and the top. Shifting by 16 puts the whole triangle inside the 48 x 44 canvas.
    const double xs[3] = {-16, 13.2, -16}, ys[3] = {-4.2, 5.7, 14.4};
    const int ws[3] = {4096 * 3, 4096 * 9, 4096};
    for (unsigned int flags :
         {kStore | Filler::FILL_GOURAUD, kStore | kPerspective, kStore | kPerspective | kMipmap}) {
        FillCanvas small(16, 12), large(48, 44);
        FillVertex v[3], shifted[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = texVertex(xs[i], ys[i], 0.3 * i, 0.15 * i * i, ws[i], 0xFF406080u + 0x1010u * i);
            shifted[i] =
                texVertex(xs[i] + 16, ys[i] + 16, 0.3 * i, 0.15 * i * i, ws[i], 0xFF406080u + 0x1010u * i);
        }
        samplerCalls().clear();
        small.fillTexture(v[0], v[1], v[2], flags, coded.texture.slots, recordingSampler);
        // The records are copied before clearing, because both draws record into the same list.
        const std::vector<SamplerCall> smallCalls = samplerCalls();
        samplerCalls().clear();
        large.fillTexture(shifted[0], shifted[1], shifted[2], flags, coded.texture.slots, recordingSampler);
        EXPECT_TRUE(small.canariesIntact());
        int compared = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t i = small.pixel(x, y), j = large.pixel(x + 16, y + 16);
                // Both canvases must agree on which pixels were sampled before their calls are
                // compared.
                ASSERT_EQ(i < smallCalls.size(), j < samplerCalls().size()) << x << "," << y;
                if (i >= smallCalls.size())
                    continue;
                ++compared;
                const SamplerCall &a = smallCalls[i], &b = samplerCalls()[j];
                ASSERT_EQ(a.u, b.u) << flags << " at " << x << "," << y;
                ASSERT_EQ(a.v, b.v) << flags << " at " << x << "," << y;
                ASSERT_EQ(a.level, b.level) << flags << " at " << x << "," << y;
                ASSERT_EQ(a.fragment, b.fragment) << flags << " at " << x << "," << y;
            }
        // Needing more than 40 compared pixels keeps the test from passing on an empty overlap.
        EXPECT_GT(compared, 40);
    }
}

TEST(FillerTexture, PerspectiveSpansWriteExactlyTheirPixels) {
    FillTexture texture(8, 8, checker);
    // Lengths around the 16-pixel segment size: one pixel, and one short of, exactly, and one past
    // one and two segments.
    for (int n : {1, 15, 16, 17, 31, 32, 33}) {
        for (unsigned int flags :
             {kStore | kPerspective | kDepth, kStore | kPerspective | kDepth | kMipmap}) {
            // One row: a flat-topped triangle whose first row runs from column 2 to
            // column 2 + n - 1.
            FillCanvas canvas(40, 1);
            canvas.fillTexture(texVertex(2, 0, 0, 0, 4096 * 2), texVertex(2 + n, 0, 3, 0, 4096 * 7),
                               texVertex(2, 40, 0, 3, 4096 * 3), flags, texture.slots,
                               krox::test::samplerRGBAReplaceUV);
            EXPECT_TRUE(canvas.canariesIntact()) << n;
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 2 && x < 2 + n;
                // Colour and depth both mark coverage. Any pixel outside columns 2 to 2 + n - 1
                // must keep the background and depth 0, which catches a segment that writes one
                // pixel too many or too few.
                EXPECT_EQ(canvas.pixel(x, 0) != kBackground, inside) << n << " at " << x;
                EXPECT_EQ(canvas.depthAt(x, 0) != 0, inside) << n << " at " << x;
            }
        }
    }
}

// The span at columns 3-22 of a flat-topped triangle, against the segment scheme
// computed here: a segment of 16 pixels and one of 4, exact coordinates at 0, 16 and
// 20, linear steps between.
TEST(FillerTexture, TwentyPixelSpanFollowsTheSegmentScheme) {
    using namespace com::velmora::m3g::fill;
    FillTexture texture(8, 8, checker);
    const FillVertex a = texVertex(3, 0, 0.2, 0.7, 4096 * 2), b = texVertex(23, 0, 5.3, -1.4, 4096 * 9),
                     c = texVertex(3, 30, 0.2, 4.0, 4096 * 4);
    FillCanvas canvas(30, 1);
    samplerCalls().clear();
    canvas.fillTexture(a, b, c, kStore | kPerspective, texture.slots, recordingSampler);
    // A flat top on a one-row canvas gives exactly 20 sampled pixels, columns 3 to 22.
    ASSERT_EQ(samplerCalls().size(), 20u);

    // Set-up of the flat top: the span starts with the top vertex's values; the
    // middle-row width is -21 (rounded away from zero).
    const std::int32_t recip = 0x40000000 / -21;
    const std::int32_t za = polygonDepth(a, 0, 0), zb = polygonDepth(b, 0, 0);
    // Depth step per pixel. Shifting the product down 32 bits against a 2^30 reciprocal leaves a
    // quarter of the step, which the factor 4 restores.
    const std::int32_t dz = static_cast<std::int32_t>((std::int64_t{za - zb} * recip) >> 32) * 4;
    for (int axis = 0; axis < 2; ++axis) {
        const int index = axis == 0 ? FillVertex::s : FillVertex::t;
        // s times depth, shifted down 20 bits, is the quantity that varies linearly across the
        // span. Its step dsz is formed like dz, in 128 bits.
        const std::int64_t sa = (std::int64_t{a[index]} * za) >> 20, sb = (std::int64_t{b[index]} * zb) >> 20;
        const std::int64_t dsz =
            static_cast<std::int64_t>((static_cast<__int128>((sa - sb) * 4) * recip) >> 32);
        auto exact = [&](int pixel) {
            const std::int64_t sz = sa + pixel * dsz;
            const std::int32_t z = za + pixel * dz;
            // Recovers the coordinate by dividing s times depth by depth, through a reciprocal of
            // z >> 8 multiplied by sz >> 8.
            return static_cast<std::int32_t>(((0x40000000 / (z >> 8)) * (sz >> 8)) >> 6);
        };
        const int ends[3] = {0, 16, 20};
        for (int segment = 0; segment < 2; ++segment) {
            const int from = ends[segment], len = ends[segment + 1] - from;
            const std::int32_t start = exact(from), end = exact(ends[segment + 1]);
            // A 16-pixel segment divides the difference by 16 with a shift. The 4-pixel tail drops
            // 8 bits, multiplies by 16384 (the table's 65536 / 4) and shifts out 8 more: a
            // difference of 4096 gives 16 * 16384 >> 8 = 1024.
            const std::int32_t step = len == 16 ? (end - start) >> 4 : ((end - start) >> 8) * 16384 >> 8;
            for (int j = 0; j < len; ++j) {
                const SamplerCall* call = callAt(canvas, 3 + from + j, 0);
                ASSERT_NE(call, nullptr);
                EXPECT_EQ(axis == 0 ? call->u : call->v, start + j * step)
                    << "axis " << axis << " pixel " << from + j;
            }
            // The exact value is the perspective coordinate, 16 s at that pixel, up to
            // the reciprocal's truncation (z >> 8 keeps about 19 bits here).
            const double w = 1.0 / (za + from * double(dz));
            const double s = (sa + from * double(dsz)) * double(1 << 20) * w * 16;
            // The tolerance is one part in a thousand plus 64 units, that is 1/16384 of a texture
            // unit.
            EXPECT_NEAR(start, s, std::abs(s) / 1000 + 64) << "axis " << axis << " segment " << segment;
        }
    }
}

TEST(FillerTexture, EqualDepthsGiveTheAffineCoordinates) {
    FillTexture texture(8, 8, checker);
    // All three vertices share w = 4096 * 5, so perspective division must leave the affine
    // coordinates up to rounding.
    const FillVertex a = texVertex(0.5, 0.5, 0.1, 0.2, 4096 * 5),
                     b = texVertex(15.7, 3.3, 2.4, 0.6, 4096 * 5),
                     c = texVertex(2.2, 11.8, -0.9, 3.1, 4096 * 5);
    FillCanvas affine, perspective;
    samplerCalls().clear();
    affine.fillTexture(a, b, c, kStore, texture.slots, recordingSampler);
    const std::vector<SamplerCall> affineCalls = samplerCalls();
    samplerCalls().clear();
    perspective.fillTexture(a, b, c, kStore | kPerspective, texture.slots, recordingSampler);
    // Both fills must cover the same pixels before their coordinates are compared.
    ASSERT_EQ(affine.picture(kBackground), perspective.picture(kBackground));
    int compared = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t i = affine.pixel(x, y), j = perspective.pixel(x, y);
            if (i >= affineCalls.size())
                continue;
            ++compared;
            // The reciprocal keeps about 11 bits here and s.z loses 8 bits before the
            // product: a relative and an absolute rounding (1/2000 texture).
            EXPECT_NEAR(affineCalls[i].u, samplerCalls()[j].u, std::abs(affineCalls[i].u) / 500 + 512)
                << x << "," << y;
            EXPECT_NEAR(affineCalls[i].v, samplerCalls()[j].v, std::abs(affineCalls[i].v) / 500 + 512)
                << x << "," << y;
        }
    EXPECT_GT(compared, 50);
}

TEST(FillerTexture, PixelsFailingTheDepthTestStillStep) {
    CodedSlots coded;
    const FillVertex a = texVertex(0, 0, 0.1, 0.2, 4096 * 2), b = texVertex(16, 1, 2.4, 0.6, 4096 * 9),
                     c = texVertex(1, 12, -0.9, 3.1, 4096 * 4);
    for (unsigned int flags :
         {kStore | Filler::FILL_DEPTH_TEST, kStore | Filler::FILL_DEPTH_TEST | kPerspective,
          kStore | Filler::FILL_DEPTH_TEST | kPerspective | kMipmap}) {
        // holed has depth 0x7FFF in columns 3, 6 and 9, which the depth test rejects, so every row
        // gets holes.
        FillCanvas open, holed;
        for (int y = 0; y < 12; ++y)
            for (int x = 3; x < 12; x += 3)
                holed.depthAt(x, y) = 0x7FFF;
        samplerCalls().clear();
        open.fillTexture(a, b, c, flags, coded.texture.slots, recordingSampler);
        const std::vector<SamplerCall> openCalls = samplerCalls();
        samplerCalls().clear();
        holed.fillTexture(a, b, c, flags, coded.texture.slots, recordingSampler);
        int holes = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t i = open.pixel(x, y), j = holed.pixel(x, y);
                if (i >= openCalls.size())
                    continue;
                // A rejected pixel stays background and gets no call. Every other pixel must get
                // the open draw's exact coordinates and level, which holds only if the loops keep
                // stepping past rejected pixels.
                if (holed.depthAt(x, y) == 0x7FFF) {
                    ++holes;
                    EXPECT_EQ(j, kBackground);
                    continue;
                }
                ASSERT_LT(j, samplerCalls().size());
                EXPECT_EQ(openCalls[i].u, samplerCalls()[j].u);
                EXPECT_EQ(openCalls[i].v, samplerCalls()[j].v);
                EXPECT_EQ(openCalls[i].level, samplerCalls()[j].level);
            }
        EXPECT_GT(holes, 5);
        // Calls plus holes equal the open draw's calls, so the sampler is never called for a
        // rejected pixel.
        EXPECT_EQ(samplerCalls().size() + static_cast<std::size_t>(holes), openCalls.size());
    }
}

TEST(FillerTexture, NearVerticesAndLargeCoordinatesGetTheRightTexel) {
    // w at 4096 gives the depth value 2^30: its product with s no longer fits the
    // 32-bit form (z modulo 2^28, s modulo 2^24).
    FillTexture texture(8, 8, checker);
    // Large and negative s push the coordinate product past the 32-bit form. The top-left pixel
    // must still read s and 0.75 exactly, with 20 fractional bits.
    for (double s : {0.5, 3.25, 40.0, -100.5}) {
        FillCanvas canvas;
        samplerCalls().clear();
        canvas.fillTexture(texVertex(0, 0, s, 0.75), texVertex(16, 0, s + 1, 0.75, 4096 * 2),
                           texVertex(0, 12, s, 1.75, 4096 * 3), kStore | kPerspective, texture.slots,
                           recordingSampler);
        const SamplerCall* first = callAt(canvas, 0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->u, static_cast<int>(s * (1 << 20))) << s;
        EXPECT_EQ(first->v, static_cast<int>(0.75 * (1 << 20))) << s;
    }
}

TEST(FillerTexture, DepthValuesNearZeroDivideByOne) {
    CodedSlots coded;
    // A depth offset of -2^30 brings the depth value of w = 4096 to 0.
    for (unsigned int flags : {kStore | kPerspective, kStore | kPerspective | kMipmap}) {
        FillCanvas canvas;
        samplerCalls().clear();
        // The trailing -(1 << 30) is the depth offset. The draw must still sample, and must not
        // write outside the canvas, when depth values reach 0.
        canvas.fillTexture(texVertex(0, 0, 0, 0), texVertex(16, 0, 1, 0, 4096 * 2), texVertex(0, 12, 0, 1),
                           flags, coded.texture.slots, recordingSampler, 0xFFFFFFFF, 0, 0, -(1 << 30));
        EXPECT_TRUE(canvas.canariesIntact());
        EXPECT_FALSE(samplerCalls().empty());
    }
}

TEST(FillerTexture, PerPixelLevelsAreChosenBySlot) {
    CodedSlots coded;
    // Equal depths: every pixel has the triangle's own level, as the affine fill
    // would choose it.
    for (double scale : {0.0, 0.5, 2.0, 8.0, 64.0}) {
        // All vertices have the same w, so for each scale the perspective loop's per-pixel levels
        // must equal the affine level of the whole triangle.
        FillCanvas affine, perspective;
        samplerCalls().clear();
        affine.fillTexture(texVertex(0, 0, 0, 0, 4096 * 3), texVertex(16, 0, scale, 0, 4096 * 3),
                           texVertex(0, 12, 0, scale, 4096 * 3), kStore | kMipmap, coded.texture.slots,
                           recordingSampler);
        const int affineSlot = coded.slotOf(samplerCalls().at(0).level);
        samplerCalls().clear();
        perspective.fillTexture(texVertex(0, 0, 0, 0, 4096 * 3), texVertex(16, 0, scale, 0, 4096 * 3),
                                texVertex(0, 12, 0, scale, 4096 * 3), kStore | kPerspective | kMipmap,
                                coded.texture.slots, recordingSampler);
        for (const SamplerCall& call : samplerCalls())
            ASSERT_EQ(coded.slotOf(call.level), affineSlot) << scale;
    }
    // A receding floor (one triangle of it: each triangle has its own level
    // gradient): the level grows with distance, never by more than one level between
    // neighbouring pixels, and reaches several levels. Slot k's texel has blue k.
    constexpr std::uint32_t kEmpty = 0x12345678;
    // The top vertices at w = 4096 * 24 against the bottom one at 4096 * 2 make the top of the
    // floor recede. kEmpty marks pixels the fill leaves alone.
    FillCanvas floor(64, 48, kEmpty);
    const FillVertex a = texVertex(20, 2, 0, 0, 4096 * 24), b = texVertex(44, 2, 8, 0, 4096 * 24),
                     c = texVertex(0, 47, 0, 8, 4096 * 2);
    floor.fillTexture(a, b, c, kStore | kPerspective | kMipmap, coded.texture.slots,
                      krox::test::samplerRGBAReplaceUV);
    std::map<int, int> used;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (floor.pixel(x, y) == kEmpty)
                continue;
            // The replace sampler writes slot k's texel, whose low byte is k.
            const int slot = static_cast<int>(floor.pixel(x, y) & 0xFF);
            ++used[slot];
            if (y > 0 && floor.pixel(x, y - 1) != kEmpty) {
                const int above = static_cast<int>(floor.pixel(x, y - 1) & 0xFF);
                // Going up one row, the slot must stay the same or grow by exactly one.
                EXPECT_GE(above, slot) << x << "," << y;
                EXPECT_LE(above - slot, 1) << x << "," << y;
            }
        }
    EXPECT_GE(used.size(), 3u);
    krox::test::keepFrame(
        "filler_levels_floor",
        [&] {
            std::vector<std::uint32_t> out;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    out.push_back(floor.pixel(x, y) == kEmpty
                                      ? 0
                                      : 0xFF000000u | (floor.pixel(x, y) & 0xFF) * 0x181818u);
            return out;
        }(),
        64);
}

// Multi-texture with its one unit draws what the single-texture fill draws, for every
// flag set that has a loop.
class MultiTextureFlags : public ::testing::TestWithParam<unsigned int> {};

TEST_P(MultiTextureFlags, OneUnitEqualsTheSingleTextureFill) {
    const unsigned int low = GetParam();
    FillTexture texture(16, 16, checker);
    // Slots 4 and 5 get patterned levels and slots 6 to 10 get single greys, giving the mipmapped
    // loops distinct levels to pick from.
    texture.addSlot(4, 8, 8, [](int x, int y) { return ((x ^ y) & 1) ? 0x80FF8040u : 0xC04080FFu; });
    texture.addSlot(5, 4, 4,
                    [](int x, int y) { return 0xFF10A0A0u + static_cast<std::uint32_t>(x * 4 + y); });
    for (int k = 6; k < 11; ++k)
        texture.addSlot(k, 1, 1,
                        [k](int, int) { return 0xFF000000u | static_cast<std::uint32_t>(k * 0x101010); });
    const FillVertex a = texVertex(-2.5, -1.5, 0.1, 0.2, 4096 * 2, 0xFF8040C0, 60000),
                     b = texVertex(17.25, 3.5, 3.4, 0.6, 4096 * 11, 0x80C0C040, 20000),
                     c = texVertex(4.5, 13.75, -1.9, 5.1, 4096 * 4, 0x40FFFFFF, 40000);
    const unsigned int flags = low | (1u << Filler::FILL_MODE_SHIFT) | Filler::FILL_STORE_RGB |
                               Filler::FILL_STORE_ALPHA | Filler::FILL_ALPHA_TEST;
    FillCanvas single(16, 12, 0xFF336699, 0x40), multi(16, 12, 0xFF336699, 0x40);
    single.fillTexture(a, b, c, flags, texture.slots, krox::test::samplerRGBAModulateUV, 0xFFC08040, 0x30, 0,
                       0, 0x00FF0000);
    Filler::Texture* const* levels[1] = {texture.slots};
    const Filler::PixelSampler samplers[1] = {krox::test::samplerRGBAModulateUV};
    // One unit, built from the same slot array and sampler, with the same colour, threshold and
    // fog colour as the single fill.
    multi.fillMulti(a, b, c, flags, 1, levels, samplers, 0xFFC08040, 0x30, 0, 0, 0x00FF0000);
    EXPECT_TRUE(single.sameAs(multi));
    EXPECT_NE(single.picture(0xFF336699), FillCanvas(16, 12, 0xFF336699).picture(0xFF336699));
    // Counts other than the one unit draw nothing.
    for (int count : {0, 2, -1}) {
        FillCanvas none(16, 12, 0xFF336699, 0x40), untouched(16, 12, 0xFF336699, 0x40);
        none.fillMulti(a, b, c, flags, count, levels, samplers);
        EXPECT_TRUE(none.sameAs(untouched)) << count;
    }
}

std::vector<unsigned int> samplerFlagSets() {
    std::vector<unsigned int> sets;
    // Low bytes from 4 upward that have a colour store, leaving out mipmap without perspective.
    // The next test asserts there are 96 of them.
    for (unsigned int low = 4; low < 256; ++low)
        if ((low & Filler::FILL_STORE) && ((low & kPerspective) || !(low & kMipmap)))
            sets.push_back(low);
    return sets;
}

INSTANTIATE_TEST_SUITE_P(FillerTexture, MultiTextureFlags, ::testing::ValuesIn(samplerFlagSets()));

TEST(FillerTexture, NinetySixSamplerLoops) {
    // Pins the number of flag sets the parameterised test runs over.
    EXPECT_EQ(samplerFlagSets().size(), 96u);
}

} // namespace

namespace {

// What the renderer's Texture2D and Image2D offer the fills.
struct TextureLike {
    // Sixteen level slots, which the texture-form fills read as the level chain.
    Filler::Texture* levels[16];
    Filler::PixelSampler sampler;
    // Returns the stored sampler. A null one makes the texture fill draw nothing, as the end of
    // the test checks.
    Filler::PixelSampler getPixelSampler() const { return sampler; }
};
struct ImageLike {
    int format, width, height;
    // Texel bytes in row order, one byte per texel in this test.
    std::uint8_t* pixels;
    int getWidth() const { return width; }
    int getHeight() const { return height; }
};

TEST(FillerTexture, TextureAndImageFormsReadTheirSlotsSamplerAndPixels) {
    FillTexture texture(8, 8, checker);
    TextureLike like{};
    std::copy(texture.slots, texture.slots + 16, like.levels);
    like.sampler = krox::test::samplerRGBAModulateUV;
    const FillVertex a = texVertex(0.5, 0.5, 0, 0, 4096 * 2, 0xFF8080FF),
                     b = texVertex(15, 2, 2, 0, 4096 * 6), c = texVertex(2, 11.5, 0, 2, 4096 * 3, 0x80FFFFFF);
    for (unsigned int flags : {kStore | Filler::FILL_GOURAUD, kStore | kPerspective | kDepth}) {
        FillCanvas byLevels, byTexture, replaceByLevels, replaceByTexture, multi;
        byLevels.fillTexture(a, b, c, flags, texture.slots, like.sampler, 0xFF00FF00);
        // Texture form: buffers and strides, the 16 x 12 size, the three vertices, the flags, and
        // the texture, which supplies both the levels and the sampler.
        Filler::FillPolygonTexture(byTexture.colourBuffer(), byTexture.depthBuffer(),
                                   byTexture.colourStride(), byTexture.depthStride(), 16, 12,
                                   const_cast<FillVertex*>(&a), const_cast<FillVertex*>(&b),
                                   const_cast<FillVertex*>(&c), flags, &like, 0, 0, 0, 0, 0xFF00FF00);
        EXPECT_TRUE(byLevels.sameAs(byTexture));
        // A single-element unit array lets the multi-texture form run with one unit.
        TextureLike* units[1] = {&like};
        Filler::FillPolygonMultiTexture(multi.colourBuffer(), multi.depthBuffer(), multi.colourStride(),
                                        multi.depthStride(), 16, 12, const_cast<FillVertex*>(&a),
                                        const_cast<FillVertex*>(&b), const_cast<FillVertex*>(&c), flags, 1,
                                        units, 0, 0, 0, 0, 0xFF00FF00);
        EXPECT_TRUE(byLevels.sameAs(multi));
        replaceByLevels.fillReplace(a, b, c, flags, texture.slots);
        Filler::FillPolygonTextureReplace(replaceByTexture.colourBuffer(), replaceByTexture.depthBuffer(),
                                          replaceByTexture.colourStride(), replaceByTexture.depthStride(), 16,
                                          12, const_cast<FillVertex*>(&a), const_cast<FillVertex*>(&b),
                                          const_cast<FillVertex*>(&c), flags, &like, 0, 0, 0, 0);
        EXPECT_TRUE(replaceByLevels.sameAs(replaceByTexture));
    }
    // A texture without a sampler for its settings, and no texture, draw nothing.
    like.sampler = nullptr;
    FillCanvas none;
    FillVertex v[3] = {a, b, c};
    Filler::FillPolygonTexture(none.colourBuffer(), none.depthBuffer(), none.colourStride(),
                               none.depthStride(), 16, 12, &v[0], &v[1], &v[2], kStore, &like, 0, 0, 0, 0,
                               0xFFFFFFFF);
    Filler::FillPolygonTexture(none.colourBuffer(), none.depthBuffer(), none.colourStride(),
                               none.depthStride(), 16, 12, &v[0], &v[1], &v[2], kStore,
                               static_cast<TextureLike*>(nullptr), 0, 0, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(none.picture(), FillCanvas().picture());

    std::vector<std::uint8_t> pixels = {1, 2, 3, 4};
    ImageLike image{97, 2, 2, pixels.data()};
    FillCanvas rectangle(4, 4);
    // A 2 x 2 image of bytes 1 to 4 drawn over the 4 x 4 canvas.
    Filler::FillRectangle(rectangle.colourBuffer(), rectangle.depthBuffer(), rectangle.colourStride(),
                          rectangle.depthStride(), 4, 4, 0, 0, 0, 65536, 4, 4,
                          Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA, &image, 0, 0, 0, 0, 0, 2, 2);
    // Each byte appears in red, green and blue with full alpha: the last byte at the bottom-right
    // and the first at the top-left, so each texel covers a 2 x 2 block.
    EXPECT_EQ(rectangle.pixel(3, 3), 0xFF040404u);
    EXPECT_EQ(rectangle.pixel(0, 0), 0xFF010101u);
}

} // namespace
