/*
 * Defines the software texel samplers, one function per format, texture function and wrap mode.
 * Each one is an instance of a single template that wraps or clamps the coordinates, fetches one
 * texel and combines it with the fragment colour. kTable, indexed by function, format and wrap
 * bits, maps a sampler index to one of these functions. Span forms apply the same sampler to many
 * pixels per call: a plain loop that inlines the template, and an AVX2 loop for RGB and RGBA in
 * REPLACE and MODULATE that does eight pixels per step and hands the rest to the plain loop. A map
 * built on first use links each sampler pointer to its span forms.
 */
#include "com/velmora/m3g/PixelSamplers.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KROX_SAMPLER_AVX2 1
#endif

using javax::microedition::m3g::Texture2D;

namespace com::velmora::m3g {

namespace {

// These are template parameters only: the sampler index's format order (RGBA 0, RGB 1, ALPHA 2,
// LUMINANCE 3, LUMINANCE_ALPHA 4) is kept by kTable's column order, not by this enum.
enum class Format { Alpha, Luminance, LuminanceAlpha, RGB, RGBA };
// Likewise kTable's row order (ADD, BLEND, MODULATE, REPLACE, DECAL) follows the index, not this
// enum.
enum class Function { Replace, Modulate, Add, Blend, Decal };

// A texel as channels 0-255.
struct Texel {
    // A format without a channel fills it with a constant (ALPHA colour 0, LUMINANCE alpha 0xFF);
    // whether alpha reaches the result is decided by hasAlpha, not by this value.
    std::uint32_t a, r, g, b;
};

// A repeating coordinate passes unchanged because the level's masks keep only the bits of one
// tile; a clamped one is held to 0 .. 0xFFFFF, the largest value below 1.0.
template <bool Repeat> inline int coordinate(int c) {
    if constexpr (Repeat)
        return c;
    else
        return c < 0 ? 0 : c > 0xFFFFF ? 0xFFFFF : c;
}

// index is a texel number, not a byte offset: the byte position is index, 2 x index or 4 x index
// by format.
template <Format F> inline Texel fetch(const SamplerLevel* level, int index) {
    const std::uint8_t* data = level->data;
    if constexpr (F == Format::Alpha) {
        return {data[index], 0, 0, 0};
    } else if constexpr (F == Format::Luminance) {
        const std::uint32_t l = data[index];
        return {0xFF, l, l, l};
    } else if constexpr (F == Format::LuminanceAlpha) {
        const std::uint32_t l = data[2 * index];
        return {data[2 * index + 1], l, l, l};
    } else {
        std::uint32_t word;
        // memcpy reads the word without assuming 4-byte alignment; RGB texels carry an alpha byte
        // here that every combining step for RGB ignores.
        std::memcpy(&word, data + 4 * std::size_t(index), 4);
        return {word >> 24, word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF};
    }
}

// Only these formats let the texel's alpha into the result; LUMINANCE and RGB keep the fragment's
// alpha.
constexpr bool hasAlpha(Format f) {
    return f == Format::Alpha || f == Format::LuminanceAlpha || f == Format::RGBA;
}

inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Cf + ((X - Cf) x f) >> 8 on one channel, the shift taking the floor.
inline std::uint32_t toward(std::uint32_t from, std::uint32_t to, std::uint32_t f) {
    // The ints let the difference go negative, and the arithmetic shift rounds toward minus
    // infinity: from 10 to 0 with f 1 gives -10 >> 8 = -1, so 9. With f at most 255 the result
    // stays between from and to.
    return static_cast<std::uint32_t>(
        static_cast<int>(from) +
        ((static_cast<int>(to) - static_cast<int>(from)) * static_cast<int>(f) >> 8));
}

// The same with one factor for all three colour channels, blue and red as two 16-bit
// lanes of one word.
inline std::uint32_t towardByLanes(std::uint32_t cf, std::uint32_t x, std::uint32_t f) {
    const std::uint32_t from = cf & 0x00FF00FF;
    const std::uint32_t difference = (x & 0x00FF00FF) - from;
    // The red half of the product, after the shift, is f x difference x 256, whose remainder lands
    // in bits 8-15 and is masked off; wraparound of the unsigned arithmetic only reaches bits
    // above 23, so each lane equals toward() bit for bit.
    const std::uint32_t blueRed = (from + ((f * difference) >> 8)) & 0x00FF00FF;
    // Green in place: the shift leaves f x difference and the 0xFF00 mask takes its floor over
    // 256; for example, 10 toward 0 with f 1 ends as 9 x 256.
    const std::uint32_t green = ((cf & 0xFF00) + ((f * ((x & 0xFF00) - (cf & 0xFF00))) >> 8)) & 0xFF00;
    return blueRed | green;
}

// Cf + Ct saturated per colour channel: blue in 8 bits, green and red in 7-bit lanes
// that take the carry of the channel below.
inline std::uint32_t saturatingAdd(std::uint32_t cf, std::uint32_t ct) {
    // Green and red drop their lowest bit in both addends, which frees bits 8 and 16 to catch the
    // carries out of blue and green; bit 24 catches red's.
    constexpr std::uint32_t M = 0x00FEFEFF;
    const std::uint32_t s = (cf & M) + (ct & M);
    const std::uint32_t k = s & 0x01010100;
    // k - (k >> 8) turns each carry at bit p into ones at bits p-8 .. p-1, saturating that
    // channel: blue 200 + 100 sets bit 8, and 0x100 - 0x1 = 0xFF.
    return ((k - (k >> 8)) | (s & M)) & 0x00FFFFFF;
}

template <Format F, Function Fn, bool RepeatU, bool RepeatV>
inline void sample(SamplerLevel* level, unsigned int& argb, int u, int v) {
    u = coordinate<RepeatU>(u);
    v = coordinate<RepeatV>(v);
    // The two parts are or-ed, so uMask and vMask must cover disjoint bits of the texel number.
    const int index = ((u >> level->uShift) & level->uMask) | ((v >> level->vShift) & level->vMask);
    const Texel t = fetch<F>(level, index);
    const std::uint32_t cf = argb;
    const std::uint32_t af = cf >> 24, rf = cf >> 16 & 0xFF, gf = cf >> 8 & 0xFF, bf = cf & 0xFF;
    // Alpha of the modulating forms: the texel's times the fragment's where the texel
    // has alpha, else the fragment's.
    const std::uint32_t alpha = hasAlpha(F) ? (t.a * af) >> 8 : af;
    std::uint32_t out;
    if constexpr (Fn == Function::Replace) {
        // ALPHA keeps Cf's colour and takes At unscaled; the other formats take the texel colour,
        // and At only where the texel has alpha.
        if constexpr (F == Format::Alpha)
            out = (cf & 0x00FFFFFF) | t.a << 24;
        else
            out = pack(hasAlpha(F) ? t.a : af, t.r, t.g, t.b);
    } else if constexpr (Fn == Function::Modulate) {
        if constexpr (F == Format::Alpha)
            out = (cf & 0x00FFFFFF) | alpha << 24;
        else
            out = pack(alpha, (t.r * rf) >> 8, (t.g * gf) >> 8, (t.b * bf) >> 8);
    } else if constexpr (Fn == Function::Add) {
        // saturatingAdd yields only the low 24 bits, so the modulated alpha is placed above them
        // here.
        out = alpha << 24 | saturatingAdd(cf, pack(0, t.r, t.g, t.b));
    } else if constexpr (Fn == Function::Blend) {
        // The blend colour is read from the level's owner at each call, not from the level.
        const auto cc = static_cast<std::uint32_t>(level->owner->blendColor);
        // A luminance texel has r = g = b, so t.r is the factor of all three channels and the lane
        // form needs two multiplies.
        if constexpr (F == Format::Luminance || F == Format::LuminanceAlpha)
            out = alpha << 24 | towardByLanes(cf, cc, t.r);
        else
            out = pack(alpha, toward(rf, cc >> 16 & 0xFF, t.r), toward(gf, cc >> 8 & 0xFF, t.g),
                       toward(bf, cc & 0xFF, t.b));
    } else {
        // Decal keeps Af and moves each colour channel toward the texel's by At; only RGBA reaches
        // it, as kTable sends RGB decals to Replace.
        out = af << 24 | towardByLanes(cf, pack(0, t.r, t.g, t.b), t.a);
    }
    argb = out;
}

} // namespace

// Each pair yields four functions named as the header declares them; kTable and SpanTable refer to
// them by pointer.
#define KROX_DEFINE_SAMPLERS_OF(pair, format, function)                                                      \
    void sampler##pair##UV(SamplerLevel* level, unsigned int& argb, int u, int v) {                          \
        sample<Format::format, Function::function, true, true>(level, argb, u, v);                           \
    }                                                                                                        \
    void sampler##pair##U(SamplerLevel* level, unsigned int& argb, int u, int v) {                           \
        sample<Format::format, Function::function, true, false>(level, argb, u, v);                          \
    }                                                                                                        \
    void sampler##pair##V(SamplerLevel* level, unsigned int& argb, int u, int v) {                           \
        sample<Format::format, Function::function, false, true>(level, argb, u, v);                          \
    }                                                                                                        \
    void sampler##pair(SamplerLevel* level, unsigned int& argb, int u, int v) {                              \
        sample<Format::format, Function::function, false, false>(level, argb, u, v);                         \
    }

KROX_DEFINE_SAMPLERS_OF(AlphaReplace, Alpha, Replace)
KROX_DEFINE_SAMPLERS_OF(AlphaModulate, Alpha, Modulate)
KROX_DEFINE_SAMPLERS_OF(LuminanceReplace, Luminance, Replace)
KROX_DEFINE_SAMPLERS_OF(LuminanceModulate, Luminance, Modulate)
KROX_DEFINE_SAMPLERS_OF(LuminanceAdd, Luminance, Add)
KROX_DEFINE_SAMPLERS_OF(LuminanceBlend, Luminance, Blend)
KROX_DEFINE_SAMPLERS_OF(LuminanceAlphaReplace, LuminanceAlpha, Replace)
KROX_DEFINE_SAMPLERS_OF(LuminanceAlphaModulate, LuminanceAlpha, Modulate)
KROX_DEFINE_SAMPLERS_OF(LuminanceAlphaAdd, LuminanceAlpha, Add)
KROX_DEFINE_SAMPLERS_OF(LuminanceAlphaBlend, LuminanceAlpha, Blend)
KROX_DEFINE_SAMPLERS_OF(RGBReplace, RGB, Replace)
KROX_DEFINE_SAMPLERS_OF(RGBModulate, RGB, Modulate)
KROX_DEFINE_SAMPLERS_OF(RGBAdd, RGB, Add)
KROX_DEFINE_SAMPLERS_OF(RGBBlend, RGB, Blend)
KROX_DEFINE_SAMPLERS_OF(RGBAReplace, RGBA, Replace)
KROX_DEFINE_SAMPLERS_OF(RGBAModulate, RGBA, Modulate)
KROX_DEFINE_SAMPLERS_OF(RGBAAdd, RGBA, Add)
KROX_DEFINE_SAMPLERS_OF(RGBABlend, RGBA, Blend)
KROX_DEFINE_SAMPLERS_OF(RGBADecal, RGBA, Decal)
#undef KROX_DEFINE_SAMPLERS_OF

namespace {

// The four wrap forms of a pair, by the index's wrap bits (0 clamped, 1 U, 2 V, 3 UV).
#define KROX_WRAPS(pair)                                                                                     \
    { sampler##pair, sampler##pair##U, sampler##pair##V, sampler##pair##UV }

// [function][format] -> the pair's four forms.
const PixelSampler kTable[5][5][4] = {
    // ADD: RGBA, RGB, ALPHA, LUMINANCE, LUMINANCE_ALPHA
    {KROX_WRAPS(RGBAAdd), KROX_WRAPS(RGBAdd), KROX_WRAPS(AlphaModulate), KROX_WRAPS(LuminanceAdd),
     KROX_WRAPS(LuminanceAlphaAdd)},
    // BLEND
    {KROX_WRAPS(RGBABlend), KROX_WRAPS(RGBBlend), KROX_WRAPS(AlphaModulate), KROX_WRAPS(LuminanceBlend),
     KROX_WRAPS(LuminanceAlphaBlend)},
    // MODULATE
    {KROX_WRAPS(RGBAModulate), KROX_WRAPS(RGBModulate), KROX_WRAPS(AlphaModulate),
     KROX_WRAPS(LuminanceModulate), KROX_WRAPS(LuminanceAlphaModulate)},
    // REPLACE
    {KROX_WRAPS(RGBAReplace), KROX_WRAPS(RGBReplace), KROX_WRAPS(AlphaReplace), KROX_WRAPS(LuminanceReplace),
     KROX_WRAPS(LuminanceAlphaReplace)},
    // DECAL
    {KROX_WRAPS(RGBADecal),
     KROX_WRAPS(RGBReplace),
     {nullptr, nullptr, nullptr, nullptr},
     {nullptr, nullptr, nullptr, nullptr},
     {nullptr, nullptr, nullptr, nullptr}},
};
#undef KROX_WRAPS

} // namespace

// Example: MODULATE 64 + RGB 4 + u repeat 1 = 69 gives function 2, format 1, wrap 1, so
// samplerRGBModulateU. The bound 135 keeps function at most 4, the last row.
PixelSampler pixelSampler(int samplerIndex) {
    if (samplerIndex < 0 || samplerIndex > 135)
        return nullptr;
    const int function = samplerIndex >> 5;
    const int format = (samplerIndex >> 2) & 7;
    // Format codes 5 to 7 have no column; the DECAL row's null entries cover formats 2 to 4.
    if (format > 4)
        return nullptr;
    // Bit 0 is u and bit 1 v, matching the clamped, U, V, UV order of KROX_WRAPS.
    return kTable[function][format][samplerIndex & 3];
}

// [SECTION] Span forms

namespace {

// One pixel at a time, the sampler inlined.
template <Format F, Function Fn, bool RepeatU, bool RepeatV>
void sampleSpan(SamplerLevel* level, unsigned int* argb, const int* u, const int* v, int count) {
    // This calls the same sample() as the single-pixel samplers, which is what keeps the results
    // identical.
    for (int i = 0; i < count; ++i)
        sample<F, Fn, RepeatU, RepeatV>(level, argb[i], u[i], v[i]);
}

#ifdef KROX_SAMPLER_AVX2
#define KROX_AVX2 __attribute__((target("avx2")))

// Eight ints as two 16-byte loads: the fills write them four at a time, and a 32-byte
// load of two such stores would wait for both to reach the cache.
KROX_AVX2 inline __m256i load8(const void* p) {
    const auto* q = static_cast<const __m128i*>(p);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(q)), _mm_loadu_si128(q + 1), 1);
}

// The same clamp as coordinate(), in eight lanes.
template <bool Repeat> KROX_AVX2 inline __m256i coordinate8(__m256i c) {
    if constexpr (Repeat)
        return c;
    else
        return _mm256_min_epi32(_mm256_max_epi32(c, _mm256_setzero_si256()), _mm256_set1_epi32(0xFFFFF));
}

// Eight pixels at a time for RGB and RGBA in REPLACE and MODULATE: the texel words
// gathered, the products of 8-bit channels in 16-bit lanes, (t x f) >> 8 as the
// sampler takes it; the rest one at a time.
template <Format F, Function Fn, bool RepeatU, bool RepeatV> KROX_AVX2 void
sampleSpanAvx2(SamplerLevel* level, unsigned int* argb, const int* u, const int* v, int count) {
    static_assert(F == Format::RGB || F == Format::RGBA);
    static_assert(Fn == Function::Replace || Fn == Function::Modulate);
    // The shift counts sit in the low bits of a 128-bit register, shifting all eight lanes alike;
    // _mm256_sra_epi32 is arithmetic, like >> on int in sample().
    const __m128i uShift = _mm_cvtsi32_si128(level->uShift), vShift = _mm_cvtsi32_si128(level->vShift);
    const __m256i uMask = _mm256_set1_epi32(level->uMask), vMask = _mm256_set1_epi32(level->vMask);
    // RGB and RGBA texels are 4-byte words, so the gather reads element index of this int array
    // with scale 4.
    const int* words = reinterpret_cast<const int*>(level->data);
    // The fragment's alpha where the texel has none.
    const __m256i fragmentAlpha = _mm256_set1_epi32(F == Format::RGB ? static_cast<int>(0xFF000000u) : 0);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i cu = coordinate8<RepeatU>(load8(u + i));
        const __m256i cv = coordinate8<RepeatV>(load8(v + i));
        const __m256i index = _mm256_or_si256(_mm256_and_si256(_mm256_sra_epi32(cu, uShift), uMask),
                                              _mm256_and_si256(_mm256_sra_epi32(cv, vShift), vMask));
        const __m256i texel = _mm256_i32gather_epi32(words, index, 4);
        const __m256i fragment = load8(argb + i);
        __m256i out;
        if constexpr (Fn == Function::Replace) {
            out = texel;
        } else {
            const __m256i zero = _mm256_setzero_si256();
            // Bytes are widened to 16 bits within each 128-bit half and multiplied (at most 255 x
            // 255 = 65025, so mullo loses nothing); the alpha byte is included, which gives (At x
            // Af) >> 8 for RGBA as sample() does.
            const __m256i lo = _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(texel, zero), _mm256_unpacklo_epi8(fragment, zero)),
                8);
            const __m256i hi = _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(texel, zero), _mm256_unpackhi_epi8(fragment, zero)),
                8);
            // packus narrows each 128-bit half back in the order the unpacks split it; no value
            // exceeds 254, so its saturation never applies.
            out = _mm256_packus_epi16(lo, hi);
        }
        // blendv takes the fragment byte only where the mask byte's top bit is set, that is the
        // alpha byte, so RGB keeps Af.
        if constexpr (F == Format::RGB)
            out = _mm256_blendv_epi8(out, fragment, fragmentAlpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(argb + i), out);
    }
    // Before the SSE code around: the compiler leaves this out ahead of a tail call.
    _mm256_zeroupper();
    // The last count mod 8 pixels, or all of them when count is under 8, go through the plain
    // loop.
    sampleSpan<F, Fn, RepeatU, RepeatV>(level, argb + i, u + i, v + i, count - i);
}
#endif

// avx2 holds the eight-wide loop where one exists and otherwise the plain loop, so both members
// are always callable.
struct SpanForms {
    SpanSampler generic, avx2;
};

// The span forms by the sampler they stand for.
class SpanTable {
public:
    // The fourth argument marks the pairs with an AVX2 form; marking any other pair true would
    // fail sampleSpanAvx2's static_asserts in AVX2 builds.
    SpanTable() {
#define KROX_SPAN_FORMS_OF(pair, format, function, fast)                                                     \
    add<Format::format, Function::function, fast>(sampler##pair, sampler##pair##U, sampler##pair##V,         \
                                                  sampler##pair##UV);
        KROX_SPAN_FORMS_OF(AlphaReplace, Alpha, Replace, false)
        KROX_SPAN_FORMS_OF(AlphaModulate, Alpha, Modulate, false)
        KROX_SPAN_FORMS_OF(LuminanceReplace, Luminance, Replace, false)
        KROX_SPAN_FORMS_OF(LuminanceModulate, Luminance, Modulate, false)
        KROX_SPAN_FORMS_OF(LuminanceAdd, Luminance, Add, false)
        KROX_SPAN_FORMS_OF(LuminanceBlend, Luminance, Blend, false)
        KROX_SPAN_FORMS_OF(LuminanceAlphaReplace, LuminanceAlpha, Replace, false)
        KROX_SPAN_FORMS_OF(LuminanceAlphaModulate, LuminanceAlpha, Modulate, false)
        KROX_SPAN_FORMS_OF(LuminanceAlphaAdd, LuminanceAlpha, Add, false)
        KROX_SPAN_FORMS_OF(LuminanceAlphaBlend, LuminanceAlpha, Blend, false)
        KROX_SPAN_FORMS_OF(RGBReplace, RGB, Replace, true)
        KROX_SPAN_FORMS_OF(RGBModulate, RGB, Modulate, true)
        KROX_SPAN_FORMS_OF(RGBAdd, RGB, Add, false)
        KROX_SPAN_FORMS_OF(RGBBlend, RGB, Blend, false)
        KROX_SPAN_FORMS_OF(RGBAReplace, RGBA, Replace, true)
        KROX_SPAN_FORMS_OF(RGBAModulate, RGBA, Modulate, true)
        KROX_SPAN_FORMS_OF(RGBAAdd, RGBA, Add, false)
        KROX_SPAN_FORMS_OF(RGBABlend, RGBA, Blend, false)
        KROX_SPAN_FORMS_OF(RGBADecal, RGBA, Decal, false)
#undef KROX_SPAN_FORMS_OF
    }

    // Lookup is by function pointer: only the sampler pointers registered in the constructor are
    // found, anything else gives null.
    const SpanForms* find(PixelSampler sampler) const {
        auto at = forms_.find(sampler);
        return at == forms_.end() ? nullptr : &at->second;
    }

private:
    template <Format F, Function Fn, bool Fast>
    void add(PixelSampler clamped, PixelSampler u, PixelSampler v, PixelSampler uv) {
        // The clamped, U, V and UV pointers must arrive in this order, since each gets the span
        // form with the matching repeat flags.
        addOne<F, Fn, Fast, false, false>(clamped);
        addOne<F, Fn, Fast, true, false>(u);
        addOne<F, Fn, Fast, false, true>(v);
        addOne<F, Fn, Fast, true, true>(uv);
    }
    template <Format F, Function Fn, bool Fast, bool RepeatU, bool RepeatV>
    void addOne(PixelSampler sampler) {
        SpanForms& forms = forms_[sampler];
        forms.generic = sampleSpan<F, Fn, RepeatU, RepeatV>;
        // Starting from the plain loop means builds without AVX2, and pairs without a fast form,
        // return the same function for both choices.
        forms.avx2 = forms.generic;
#ifdef KROX_SAMPLER_AVX2
        if constexpr (Fast)
            forms.avx2 = sampleSpanAvx2<F, Fn, RepeatU, RepeatV>;
#endif
    }

    std::unordered_map<PixelSampler, SpanForms> forms_;
};

} // namespace

SpanSampler spanSampler(PixelSampler sampler, bool avx2) {
    // The map is built once, on the first call; C++ runs this initialisation once even with
    // concurrent callers.
    static const SpanTable table;
    const SpanForms* forms = sampler ? table.find(sampler) : nullptr;
    if (!forms)
        return nullptr;
    // avx2 only chooses the form and does not test the processor.
    return avx2 ? forms->avx2 : forms->generic;
}

} // namespace com::velmora::m3g
