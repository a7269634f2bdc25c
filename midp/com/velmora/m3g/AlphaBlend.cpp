/*
 * Instantiates the alpha-blend kernels for each mode and mask pair that KROX_ALPHA_BLEND_PAIRS
 * lists. Each pair gets four variants: plain, with the alpha test, writing depth, and writing
 * depth with the test, all forwarding to blend::apply or blend::applyZ. Two constexpr tables hold
 * the kernels in selector order. The select functions turn a 6-bit selector into a table entry, or
 * into null when no kernel fits.
 */
#include "com/velmora/m3g/AlphaBlend.h"

namespace com::velmora::m3g {

// The bool template argument is the alpha test: the T variants pass true and the others false; the
// Z variants also take the depth cell and the fragment's z.
#define KROX_DEFINE_ALPHA_BLEND(modeName, mode, maskName, mask)                                              \
    void alphaBlend##modeName##maskName(unsigned int& colour, unsigned int fragment,                         \
                                        unsigned int threshold) {                                            \
        blend::apply<mode, mask, false>(colour, fragment, threshold);                                        \
    }                                                                                                        \
    void alphaBlendT##modeName##maskName(unsigned int& colour, unsigned int fragment,                        \
                                         unsigned int threshold) {                                           \
        blend::apply<mode, mask, true>(colour, fragment, threshold);                                         \
    }                                                                                                        \
    void alphaBlendZ##modeName##maskName(unsigned int& colour, unsigned int fragment,                        \
                                         unsigned int threshold, short& depth, int z) {                      \
        blend::applyZ<mode, mask, false>(colour, fragment, threshold, depth, z);                             \
    }                                                                                                        \
    void alphaBlendZT##modeName##maskName(unsigned int& colour, unsigned int fragment,                       \
                                          unsigned int threshold, short& depth, int z) {                     \
        blend::applyZ<mode, mask, true>(colour, fragment, threshold, depth, z);                              \
    }
KROX_ALPHA_BLEND_PAIRS(KROX_DEFINE_ALPHA_BLEND)
#undef KROX_DEFINE_ALPHA_BLEND

void alphaBlendZT(unsigned int& colour, unsigned int fragment, unsigned int threshold, short& depth, int z) {
    // Zero colour mask with the alpha test: the colour is never written, and depth takes the top
    // 16 bits of z only when the fragment's alpha reaches the threshold.
    if ((fragment >> 24) < threshold)
        return;
    depth = static_cast<short>(z >> 16);
}

namespace {

// Entries of the selector tables in selector order: per mode, the masks C, A, CA, each
// without and with the alpha test.
#define KROX_PLAIN_PAIR(modeName, mode, maskName, mask)                                                      \
    alphaBlend##modeName##maskName, alphaBlendT##modeName##maskName,
#define KROX_DEPTH_PAIR(modeName, mode, maskName, mask)                                                      \
    alphaBlendZ##modeName##maskName, alphaBlendZT##modeName##maskName,

// The 30 entries are five modes times three masks times tested or not, and must keep the order
// that pairIndex computes.
constexpr BlendFunction kPlain[30] = {KROX_ALPHA_BLEND_PAIRS(KROX_PLAIN_PAIR)};
constexpr DepthBlendFunction kDepth[30] = {KROX_ALPHA_BLEND_PAIRS(KROX_DEPTH_PAIR)};

#undef KROX_PLAIN_PAIR
#undef KROX_DEPTH_PAIR

// Index into the tables above, or -1 for a zero mask or a mode above 4.
int pairIndex(unsigned int selector) {
    // Bit 0 is the alpha test, bits 1-2 the mask and bits 3-5 the mode. Selector 27 gives mode 3,
    // mask 1 and the test, so index 3*6 + 0*2 + 1 = 19.
    const unsigned int mode = (selector >> 3) & 7;
    const unsigned int mask = (selector >> 1) & 3;
    // The check for values above 63 rejects bits beyond the six that the masked fields read.
    if (selector > 63 || mode > BLEND_MODULATE_X2 || mask == BLEND_MASK_NONE)
        return -1;
    return static_cast<int>(mode * 6 + (mask - 1) * 2 + (selector & 1));
}

} // namespace

BlendFunction selectBlendFunction(unsigned int selector) {
    const int index = pairIndex(selector);
    // Null for a rejected selector, so callers must check the result before calling it.
    return index < 0 ? nullptr : kPlain[index];
}

DepthBlendFunction selectDepthBlendFunction(unsigned int selector) {
    const int index = pairIndex(selector);
    if (index >= 0)
        return kDepth[index];
    // A value below 40 keeps the mode at 4 or less, and low bits 001 mean a zero mask with the
    // test. So 33 gives alphaBlendZT, while 32, without the test, gives null.
    const bool zeroMaskWithTest = selector < 40 && (selector & 7) == 1;
    return zeroMaskWithTest ? alphaBlendZT : nullptr;
}

} // namespace com::velmora::m3g
