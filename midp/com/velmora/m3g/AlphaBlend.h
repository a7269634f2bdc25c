#pragma once
// The per-pixel blend functions of the software rasteriser: each combines one fragment
// word into one colour word (0xAARRGGBB) by a blending mode and a write mask, with an
// optional alpha test (T) and an optional depth store (Z). The span loops of Filler
// reach them through a pointer chosen once per call from the blend selector (the
// fill flags >> 16); they are the only place where modes, masks and the alpha test
// are carried out.
//
// Names: alphaBlend + [Z] + [T] + mode + mask.
//   Modes: Replace, Alpha, AlphaAdd, Modulate, ModulateX2.
//   Masks: C (red, green, blue; destination alpha kept), A (alpha only), CA (all four).
//   T: nothing at all happens unless the fragment alpha >= threshold (unsigned).
//   Z: after the colour, the depth entry receives z >> 16 (in ZT forms only when the
//      test passes). alphaBlendZT tests and stores depth without touching the colour.
//
// Results are bit-exact to per-channel formulas, imprecisions included: Alpha divides
// by 256 (255 over 0 gives 254); the CA forms of AlphaAdd and ModulateX2 work in 7-bit
// lanes and saturate at 254; AlphaAdd rewrites the destination even at alpha 0.

namespace com::velmora::m3g {

using BlendFunction = void (*)(unsigned int& colour, unsigned int fragment, unsigned int threshold);
using DepthBlendFunction = void (*)(unsigned int& colour, unsigned int fragment, unsigned int threshold,
                                    short& depth, int z);

// The blending modes (bits 3-5 of the selector) and write masks (bits 1-2).
enum BlendMode {
    BLEND_REPLACE = 0,
    BLEND_ALPHA = 1,
    BLEND_ALPHA_ADD = 2,
    BLEND_MODULATE = 3,
    BLEND_MODULATE_X2 = 4
};
enum BlendMask { BLEND_MASK_NONE = 0, BLEND_MASK_C = 1, BLEND_MASK_A = 2, BLEND_MASK_CA = 3 };

namespace blend {

// One channel (0..255) of a word.
inline unsigned int channel(unsigned int word, int shift) {
    return (word >> shift) & 0xFFu;
}

// Lanes of a word whose top bit (mask 0x80 per byte) is set become 0x7F, the others
// keep their low seven bits; then every lane doubles. Saturates 7-bit sums at 254.
inline unsigned int saturate7(unsigned int sum) {
    unsigned int over = sum & 0x80808080u;
    return ((sum & 0x7F7F7F7Fu) | (over - (over >> 7))) << 1;
}

// Red, green and blue of a word holding even 8-bit lanes: a lane that carried into
// the bit above it (mask 0x01010100, the next lane's free low bit) becomes 0xFF.
// Alpha comes back 0.
inline unsigned int saturate8(unsigned int even) {
    unsigned int carry = even & 0x01010100u;
    return ((even & 0x00FEFEFEu) | (carry - (carry >> 8))) & 0x00FFFFFFu;
}

// The colour word after blending fragment s into destination d.
template <int Mode, int Mask> inline unsigned int colour(unsigned int d, unsigned int s) {
    static_assert(Mask >= BLEND_MASK_C && Mask <= BLEND_MASK_CA);
    const unsigned int a = s >> 24;
    if constexpr (Mode == BLEND_REPLACE) {
        if constexpr (Mask == BLEND_MASK_C)
            return (d & 0xFF000000u) | (s & 0x00FFFFFFu);
        else if constexpr (Mask == BLEND_MASK_A)
            return (d & 0x00FFFFFFu) | (s & 0xFF000000u);
        else
            return s;
    } else if constexpr (Mode == BLEND_ALPHA) {
        // Two channels per multiplication: red with blue, alpha with green (moved down
        // a byte). Unsigned wrapping keeps each lane's floor exact.
        const unsigned int drb = d & 0x00FF00FFu;
        const unsigned int rb = (drb + ((a * ((s & 0x00FF00FFu) - drb)) >> 8)) & 0x00FF00FFu;
        const unsigned int dag = (d >> 8) & 0x00FF00FFu;
        const unsigned int ag = ((dag + ((a * (((s >> 8) & 0x00FF00FFu) - dag)) >> 8)) & 0x00FF00FFu) << 8;
        if constexpr (Mask == BLEND_MASK_C)
            return (d & 0xFF000000u) | rb | (ag & 0xFF00u);
        else if constexpr (Mask == BLEND_MASK_A)
            return (d & 0x00FFFFFFu) | (ag & 0xFF000000u);
        else
            return rb | ag;
    } else if constexpr (Mode == BLEND_ALPHA_ADD) {
        if constexpr (Mask == BLEND_MASK_C) {
            // 8-bit lanes of floor(d / 2) + floor(a s / 512), doubled, carries saturate.
            const unsigned int sum = ((d >> 1) & 0x007F7F7Fu) +
                                     (((a * (s & 0x00FF00FFu)) >> 9) & 0x007F007Fu) +
                                     (((a * (s & 0x0000FF00u)) >> 9) & 0x00007F00u);
            return (d & 0xFF000000u) | saturate8(sum << 1);
        } else if constexpr (Mask == BLEND_MASK_A) {
            unsigned int alpha = (d >> 24) + ((a * a) >> 8);
            alpha = alpha < 255u ? alpha : 255u;
            return (d & 0x00FFFFFFu) | (alpha << 24);
        } else {
            // 7-bit lanes of 2 floor(d / 4) + 2 floor(a s / 1024); green from s / 2.
            const unsigned int rb = ((a * (s & 0x00FF00FFu)) >> 9) & 0x007E007Eu;
            const unsigned int ag = a * (((s >> 9) & 0x7Fu) | (a << 16));
            const unsigned int sum =
                ((d >> 1) & 0x7E7E7E7Eu) + rb + (ag & 0x7E00u) + ((ag >> 1) & 0x7E000000u);
            return saturate7(sum);
        }
    } else if constexpr (Mode == BLEND_MODULATE) {
        const unsigned int alpha = (a * (d >> 24)) >> 8;
        if constexpr (Mask == BLEND_MASK_A)
            return (d & 0x00FFFFFFu) | (alpha << 24);
        const unsigned int rgb = (((channel(s, 16) * channel(d, 16)) >> 8) << 16) |
                                 (((channel(s, 8) * channel(d, 8)) >> 8) << 8) |
                                 ((channel(s, 0) * channel(d, 0)) >> 8);
        if constexpr (Mask == BLEND_MASK_C)
            return (d & 0xFF000000u) | rgb;
        else
            return (alpha << 24) | rgb;
    } else {
        static_assert(Mode == BLEND_MODULATE_X2);
        if constexpr (Mask == BLEND_MASK_A) {
            unsigned int alpha = (a * (d >> 24)) >> 7;
            alpha = alpha < 255u ? alpha : 255u;
            return (d & 0x00FFFFFFu) | (alpha << 24);
        } else if constexpr (Mask == BLEND_MASK_C) {
            const unsigned int rgb = (((channel(s, 16) * channel(d, 16)) >> 8) << 16) |
                                     (((channel(s, 8) * channel(d, 8)) >> 8) << 8) |
                                     ((channel(s, 0) * channel(d, 0)) >> 8);
            return (d & 0xFF000000u) | saturate8(rgb << 1);
        } else {
            const unsigned int m =
                (((a * (d >> 24)) >> 9) << 24) | (((channel(s, 16) * channel(d, 16)) >> 9) << 16) |
                (((channel(s, 8) * channel(d, 8)) >> 9) << 8) | ((channel(s, 0) * channel(d, 0)) >> 9);
            return saturate7(m + m);
        }
    }
}

template <int Mode, int Mask, bool Test>
inline void apply(unsigned int& colour, unsigned int fragment, unsigned int threshold) {
    if (Test && (fragment >> 24) < threshold)
        return;
    colour = blend::colour<Mode, Mask>(colour, fragment);
}

template <int Mode, int Mask, bool Test>
inline void applyZ(unsigned int& colour, unsigned int fragment, unsigned int threshold, short& depth, int z) {
    if (Test && (fragment >> 24) < threshold)
        return;
    colour = blend::colour<Mode, Mask>(colour, fragment);
    depth = static_cast<short>(z >> 16);
}

} // namespace blend

// The 61 functions, declared from one list: X(mode name, mode, mask name, mask).
#define KROX_ALPHA_BLEND_PAIRS(X)                                                                            \
    X(Replace, BLEND_REPLACE, C, BLEND_MASK_C)                                                               \
    X(Replace, BLEND_REPLACE, A, BLEND_MASK_A)                                                               \
    X(Replace, BLEND_REPLACE, CA, BLEND_MASK_CA)                                                             \
    X(Alpha, BLEND_ALPHA, C, BLEND_MASK_C)                                                                   \
    X(Alpha, BLEND_ALPHA, A, BLEND_MASK_A)                                                                   \
    X(Alpha, BLEND_ALPHA, CA, BLEND_MASK_CA)                                                                 \
    X(AlphaAdd, BLEND_ALPHA_ADD, C, BLEND_MASK_C)                                                            \
    X(AlphaAdd, BLEND_ALPHA_ADD, A, BLEND_MASK_A)                                                            \
    X(AlphaAdd, BLEND_ALPHA_ADD, CA, BLEND_MASK_CA)                                                          \
    X(Modulate, BLEND_MODULATE, C, BLEND_MASK_C)                                                             \
    X(Modulate, BLEND_MODULATE, A, BLEND_MASK_A)                                                             \
    X(Modulate, BLEND_MODULATE, CA, BLEND_MASK_CA)                                                           \
    X(ModulateX2, BLEND_MODULATE_X2, C, BLEND_MASK_C)                                                        \
    X(ModulateX2, BLEND_MODULATE_X2, A, BLEND_MASK_A)                                                        \
    X(ModulateX2, BLEND_MODULATE_X2, CA, BLEND_MASK_CA)

#define KROX_DECLARE_ALPHA_BLEND(modeName, mode, maskName, mask)                                             \
    void alphaBlend##modeName##maskName(unsigned int& colour, unsigned int fragment,                         \
                                        unsigned int threshold);                                             \
    void alphaBlendT##modeName##maskName(unsigned int& colour, unsigned int fragment,                        \
                                         unsigned int threshold);                                            \
    void alphaBlendZ##modeName##maskName(unsigned int& colour, unsigned int fragment,                        \
                                         unsigned int threshold, short& depth, int z);                       \
    void alphaBlendZT##modeName##maskName(unsigned int& colour, unsigned int fragment,                       \
                                          unsigned int threshold, short& depth, int z);
KROX_ALPHA_BLEND_PAIRS(KROX_DECLARE_ALPHA_BLEND)
#undef KROX_DECLARE_ALPHA_BLEND

// Alpha test, then the depth store alone; the colour word is left as it is.
void alphaBlendZT(unsigned int& colour, unsigned int fragment, unsigned int threshold, short& depth, int z);

// The functions of a blend selector (0..63: bit 0 alpha test, bits 1-2 mask, bits 3-5
// mode), null where the selector has none: a zero mask (except alphaBlendZT for the
// depth side with the test), or a mode above 4.
BlendFunction selectBlendFunction(unsigned int selector);
DepthBlendFunction selectDepthBlendFunction(unsigned int selector);

} // namespace com::velmora::m3g
