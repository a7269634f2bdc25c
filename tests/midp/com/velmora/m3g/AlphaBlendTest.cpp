// The blend functions against a per-channel oracle written from the formula table,
// exhaustively over (alpha, source, destination) for the packed forms and on random
// words for the rest; the edge cases of the table; the selector tables by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "com/velmora/m3g/AlphaBlend.h"
#include "support/IntMaths.h"

using namespace com::velmora::m3g;

namespace {

using krox::test::floorDiv;

// One channel after blending, from the formula table. `alphaChannel` says which
// channel this is; s is the fragment's channel (for alpha, a itself).
int oracleChannel(int mode, int mask, bool alphaChannel, bool green, int a, int s, int d) {
    switch (mode) {
    case BLEND_REPLACE:
        return s;
    case BLEND_ALPHA:
        // This rounds toward minus infinity, so a darker source lowers d. With alpha 128, s 128
        // and d 255 the result is 255 + floorDiv(-16256, 256) = 255 - 64 = 191, the 0xBF of the
        // edge cases.
        return d + floorDiv(a * (s - d), 256);
    case BLEND_ALPHA_ADD:
        // The CA form keeps destination channels in steps of 4 and caps them at 254. Green halves
        // s first and divides by 512 instead of 1024. At alpha 0 a channel of 7 becomes 4.
        if (mask == BLEND_MASK_CA)
            return green ? std::min(4 * (d / 4) + 4 * ((a * (s / 2)) / 512), 254)
                         : std::min(4 * (d / 4) + 4 * ((a * s) / 1024), 254);
        if (mask == BLEND_MASK_C)
            return std::min(2 * (d / 2) + 2 * ((a * s) / 512), 255);
        // The A form adds a² / 256 to alpha, so a = 128 adds 64, and it saturates at 255.
        return std::min(d + (a * a) / 256, 255);
    case BLEND_MODULATE:
        // 255 × 255 / 256 truncates to 254, so Modulate never reaches 255.
        return (s * d) / 256;
    // Any mode not listed above takes these rows. For 255 on 255, CA gives 4 × (65025 / 512) =
    // 508, capped at 254, and C gives 2 × 254 = 508, capped at 255.
    default:
        if (mask == BLEND_MASK_CA)
            return std::min(4 * ((s * d) / 512), 254);
        if (mask == BLEND_MASK_C)
            return std::min(2 * ((s * d) / 256), 255);
        // The A form scales the destination alpha by a / 128.
        return std::min((a * d) / 128, 255);
    }
}

unsigned int oracle(int mode, int mask, unsigned int d, unsigned int s) {
    // The fragment's alpha feeds the formula of every channel, the colour channels included.
    const int a = static_cast<int>(s >> 24);
    unsigned int out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const bool alphaChannel = shift == 24;
        // CA writes all four channels, C only the three colour channels and A only alpha. An
        // unwritten channel keeps the destination byte.
        const bool written = mask == BLEND_MASK_CA || (mask == BLEND_MASK_C) != alphaChannel;
        const int dc = static_cast<int>((d >> shift) & 0xFF);
        const int sc = alphaChannel ? a : static_cast<int>((s >> shift) & 0xFF);
        // Shift 8 is the green byte of 0xAARRGGBB, which the AlphaAdd CA formula treats on its
        // own.
        const int c = written ? oracleChannel(mode, mask, alphaChannel, shift == 8, a, sc, dc) : dc;
        out |= static_cast<unsigned int>(c) << shift;
    }
    return out;
}

// One blend form under its joined mode and mask name, with four variants: plain, alpha-tested,
// depth-storing, and depth-storing with the alpha test.
struct Named {
    const char* name;
    int mode, mask;
    BlendFunction plain, tested;
    DepthBlendFunction depth, depthTested;
};

// This expands one entry of the KROX_ALPHA_BLEND_PAIRS list. Adjacent string literals join, so
// Alpha and CA give the name "AlphaCA", and token pasting picks alphaBlendAlphaCA,
// alphaBlendTAlphaCA, alphaBlendZAlphaCA and alphaBlendZTAlphaCA.
#define KROX_NAMED(modeName, mode, maskName, mask)                                                           \
    Named{#modeName #maskName,                                                                               \
          mode,                                                                                              \
          mask,                                                                                              \
          alphaBlend##modeName##maskName,                                                                    \
          alphaBlendT##modeName##maskName,                                                                   \
          alphaBlendZ##modeName##maskName,                                                                   \
          alphaBlendZT##modeName##maskName},
const Named kAll[] = {KROX_ALPHA_BLEND_PAIRS(KROX_NAMED)};
#undef KROX_NAMED

// This is a linear search of kAll. When nothing matches it returns the first entry, so the caller
// always gets a reference.
const Named& named(int mode, int mask) {
    for (const Named& n : kAll)
        if (n.mode == mode && n.mask == mask)
            return n;
    return kAll[0];
}

// Every (a, s, d) triple reaches every channel position once over the loop, with
// neighbouring channels holding other values so that borrows between lanes show.
void exhaustive(const Named& n) {
    int failures = 0;
    // This runs 16,777,216 blends for each form.
    for (unsigned int a = 0; a < 256; ++a)
        for (unsigned int s = 0; s < 256; ++s)
            for (unsigned int d = 0; d < 256; ++d) {
                // The fragment bytes are alpha a, red s, green s + 85 and blue 255 - s, all mod
                // 256. For example, s = 200 gives green 29 and blue 55.
                const unsigned int fragment = a << 24 | s << 16 | ((s + 85) & 0xFF) << 8 | (255 - s);
                // The destination shifts its bytes by 37 and 170 instead, so d = 0 gives
                // 0x2500AAFF.
                const unsigned int dest =
                    ((d + 37) & 0xFF) << 24 | d << 16 | ((d + 170) & 0xFF) << 8 | (255 - d);
                // The blend function writes its result into its first argument, so that argument
                // starts as the destination word.
                unsigned int got = dest;
                n.plain(got, fragment, 0);
                const unsigned int want = oracle(n.mode, n.mask, dest, fragment);
                // Only the first five mismatches are printed, which keeps the output short over
                // millions of cases. The count still includes every mismatch.
                if (got != want && ++failures <= 5)
                    ADD_FAILURE() << n.name << " dest " << std::hex << dest << " fragment " << fragment
                                  << ": got " << got << ", want " << want;
            }
    EXPECT_EQ(failures, 0);
}

class PackedBlend : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PackedBlend, MatchesTheFormulaForEveryAlphaSourceAndDestination) {
    exhaustive(named(GetParam().first, GetParam().second));
}

// Only these seven forms run exhaustively. Every form, these included, also runs in the
// random-word test below.
INSTANTIATE_TEST_SUITE_P(
    AlphaBlend, PackedBlend,
    ::testing::Values(std::pair{BLEND_ALPHA, BLEND_MASK_C}, std::pair{BLEND_ALPHA, BLEND_MASK_A},
                      std::pair{BLEND_ALPHA, BLEND_MASK_CA}, std::pair{BLEND_ALPHA_ADD, BLEND_MASK_C},
                      std::pair{BLEND_ALPHA_ADD, BLEND_MASK_CA}, std::pair{BLEND_MODULATE_X2, BLEND_MASK_C},
                      std::pair{BLEND_MODULATE_X2, BLEND_MASK_CA}));

TEST(AlphaBlend, EveryFormOnRandomWordsMatchesTheFormulaTestAndDepth) {
    // The seed is fixed, so the same words come up on every run.
    std::mt19937 random(184);
    for (const Named& n : kAll) {
        for (int i = 0; i < 20000; ++i) {
            const unsigned int dest = random(), fragment = random();
            // Thresholds reach 299, above any alpha, so the tested forms must then leave colour
            // and depth unchanged.
            const unsigned int threshold = random() % 300;
            const int z = static_cast<int>(random());
            const unsigned int want = oracle(n.mode, n.mask, dest, fragment);
            const bool pass = (fragment >> 24) >= threshold;
            // The depth entry is the top 16 bits of z, so z = 0x00050000 stores 5. The Z forms
            // must overwrite the old entry 1234 whatever z is, so they are expected to store
            // without any depth comparison.
            const short oldDepth = 1234, newDepth = static_cast<short>(z >> 16);

            unsigned int c = dest;
            // The plain form ignores the threshold and must match the oracle for any threshold.
            n.plain(c, fragment, threshold);
            ASSERT_EQ(c, want) << n.name;
            c = dest;
            n.tested(c, fragment, threshold);
            ASSERT_EQ(c, pass ? want : dest) << "T " << n.name;
            c = dest;
            short depth = oldDepth;
            n.depth(c, fragment, threshold, depth, z);
            ASSERT_EQ(c, want) << "Z " << n.name;
            ASSERT_EQ(depth, newDepth) << "Z " << n.name;
            c = dest;
            depth = oldDepth;
            n.depthTested(c, fragment, threshold, depth, z);
            ASSERT_EQ(c, pass ? want : dest) << "ZT " << n.name;
            ASSERT_EQ(depth, pass ? newDepth : oldDepth) << "ZT " << n.name;
        }
    }
}

// These values are worked by hand. AlphaCA on white with fragment 0xFF000000 gives 255 +
// floorDiv(255 × -255, 256) = 0 in each colour channel and keeps alpha at 255.
TEST(AlphaBlend, EdgeCasesOfTheTable) {
    struct Case {
        BlendFunction f;
        unsigned int dest, fragment, threshold, want;
    };
    const Case cases[] = {
        // Threshold 0 lets everything through; above 255 nothing.
        {alphaBlendTReplaceCA, 0x11223344, 0x00ABCDEF, 0, 0x00ABCDEF},
        {alphaBlendTReplaceCA, 0x11223344, 0xFFABCDEF, 256, 0x11223344},
        {alphaBlendTReplaceCA, 0x11223344, 0xFFABCDEF, 0xFFFFFFFF, 0x11223344},
        {alphaBlendTReplaceCA, 0, 0x80102030, 128, 0x80102030},
        {alphaBlendTReplaceCA, 0, 0x7F102030, 128, 0},
        // Alpha divides by 256.
        {alphaBlendAlphaCA, 0xFF000000, 0x80000000, 0, 0xBF000000},
        {alphaBlendAlphaCA, 0xFFFFFFFF, 0xFF000000, 0, 0xFF000000},
        {alphaBlendAlphaCA, 0x00000000, 0xFFFFFFFF, 0, 0xFEFEFEFE},
        // Modulate 255 by 255 gives 254; ModulateX2 254 (CA) or 255 (C, A).
        {alphaBlendModulateCA, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFEFEFEFE},
        {alphaBlendModulateX2CA, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFEFEFEFE},
        {alphaBlendModulateX2C, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF},
        {alphaBlendModulateX2A, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF},
        // AlphaAdd A saturates; CA rewrites the destination at alpha 0; C halves.
        {alphaBlendAlphaAddA, 0xC8000000, 0x80000000, 0, 0xFF000000},
        {alphaBlendAlphaAddCA, 0x07070707, 0x00FFFFFF, 0, 0x04040404},
        {alphaBlendAlphaAddC, 0x07070707, 0x00FFFFFF, 0, 0x07060606},
        // Masks keep the other channels.
        {alphaBlendReplaceC, 0x11223344, 0xAABBCCDD, 0, 0x11BBCCDD},
        {alphaBlendReplaceA, 0x11223344, 0xAABBCCDD, 0, 0xAA223344},
    };
    for (const Case& c : cases) {
        unsigned int colour = c.dest;
        c.f(colour, c.fragment, c.threshold);
        EXPECT_EQ(colour, c.want) << std::hex << c.dest << " " << c.fragment;
    }
}

TEST(AlphaBlend, DepthOnlyFunctionStoresDepthAndKeepsTheColour) {
    unsigned int colour = 0x12345678;
    short depth = 7;
    // Fragment alpha 0x80 meets threshold 0x80, so the depth becomes 0x00050000 >> 16 = 5 while
    // the colour stays untouched.
    alphaBlendZT(colour, 0x80FFFFFF, 0x80, depth, 0x00050000);
    EXPECT_EQ(colour, 0x12345678u);
    EXPECT_EQ(depth, 5);
    // Alpha 0x7F fails the same threshold, so the 9 is not stored.
    alphaBlendZT(colour, 0x7FFFFFFF, 0x80, depth, 0x00090000);
    EXPECT_EQ(depth, 5);
    // A negative z stores a negative entry.
    alphaBlendZReplaceCA(colour, 0xFF000000, 0, depth, -0x00030000);
    EXPECT_EQ(depth, -3);
}

TEST(AlphaBlend, SelectorsFollowTheNamingRule) {
    const char* modeNames[] = {"Replace", "Alpha", "AlphaAdd", "Modulate", "ModulateX2"};
    const char* maskNames[] = {"", "C", "A", "CA"};
    // The selector bits are: bit 0 for the alpha test, bits 1–2 for the mask (0 none, 1 C, 2 A, 3
    // CA) and bits 3–5 for the mode. For example, selector 27 = 0b011011 is Modulate, C, tested.
    for (unsigned int selector = 0; selector < 64; ++selector) {
        const unsigned int mode = selector >> 3, mask = (selector >> 1) & 3;
        const bool test = selector & 1;
        BlendFunction plain = selectBlendFunction(selector);
        DepthBlendFunction depth = selectDepthBlendFunction(selector);
        // No plain function exists without a mask or past the fifth mode. With a valid mode and
        // the test bit set, the depth selector still returns alphaBlendZT, which stores depth and
        // keeps the colour.
        if (mode > 4 || mask == 0) {
            EXPECT_EQ(plain, nullptr) << selector;
            EXPECT_EQ(depth, (mode <= 4 && test) ? alphaBlendZT : nullptr) << selector;
            continue;
        }
        const std::string want = std::string(modeNames[mode]) + maskNames[mask];
        const Named* found = nullptr;
        for (const Named& n : kAll)
            if (want == n.name)
                found = &n;
        ASSERT_NE(found, nullptr) << want;
        // The test bit picks the T and ZT variants of the form found by name.
        EXPECT_EQ(plain, test ? found->tested : found->plain) << selector;
        EXPECT_EQ(depth, test ? found->depthTested : found->depth) << selector;
    }
}

} // namespace
