// The texel samplers: the selection by sampler index, the addressing and wrapping,
// and each family's arithmetic against a per-channel oracle.

#include "com/velmora/m3g/PixelSamplers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/FillerTextures.h"

using com::velmora::memory::Reference;
using javax::microedition::m3g::Image2D;
using javax::microedition::m3g::Texture2D;
using namespace com::velmora::m3g;

namespace {

// The reference samplers of support/FillerTextures.h have the same names: these are the
// library's wherever another file's using-directive brings the reference ones in.
using com::velmora::m3g::samplerRGBAModulateUV;
using com::velmora::m3g::samplerRGBAReplace;
using com::velmora::m3g::samplerRGBAReplaceUV;

// A texture of `format`, width x height, whose stored bytes are set directly.
struct Fixture {
    // The Texture2D wraps a fresh Image2D, and every helper reaches through it: bytes() is the
    // image's raw storage, and level() is the base level that each sampler reads from.
    Fixture(int format, int width, int height) : texture(new Texture2D(new Image2D(format, width, height))) {}
    std::uint8_t* bytes() { return texture->getImage()->pixels; }
    // Copies the 32-bit word in host byte order into bytes 4i to 4i + 3, one whole texel for RGB
    // and RGBA. AddressingAndWrapping writes word(i, i) and reads back i from an RGBA replace.
    void word(int i, std::uint32_t w) { std::memcpy(bytes() + 4 * i, &w, 4); }
    SamplerLevel* level() { return texture->baseLevel; }
    Reference<Texture2D> texture;
};

enum Fn { Replace, Modulate, Add, Blend, Decal };

// One sampler family per format and function, so oracle can dispatch on the two fields alone.
struct Pair {
    const char* name;
    int format;
    Fn function;
    // Indexed by the low two bits of a sampler index (index & 3): 0 clamps both coordinates, 1
    // repeats u, 2 repeats v, 3 repeats both, as the addressing cases show.
    PixelSampler forms[4]; // clamped, U, V, UV
};

// Token pasting builds all four forms. KROX_PAIR(RGBAdd, RGB, Add) gives {"RGBAdd", Image2D::RGB,
// Add, {samplerRGBAdd, samplerRGBAddU, samplerRGBAddV, samplerRGBAddUV}}.
#define KROX_PAIR(pair, format, function)                                                                    \
    Pair {                                                                                                   \
#pair, Image2D::format, function, {                                                                  \
            sampler##pair, sampler##pair##U, sampler##pair##V, sampler##pair##UV                             \
        }                                                                                                    \
    }
// Nineteen families. ALPHA has only Replace and Modulate, RGB has no Decal, and only RGBA has
// Decal.
const std::vector<Pair> kPairs = {
    KROX_PAIR(AlphaReplace, ALPHA, Replace),
    KROX_PAIR(AlphaModulate, ALPHA, Modulate),
    KROX_PAIR(LuminanceReplace, LUMINANCE, Replace),
    KROX_PAIR(LuminanceModulate, LUMINANCE, Modulate),
    KROX_PAIR(LuminanceAdd, LUMINANCE, Add),
    KROX_PAIR(LuminanceBlend, LUMINANCE, Blend),
    KROX_PAIR(LuminanceAlphaReplace, LUMINANCE_ALPHA, Replace),
    KROX_PAIR(LuminanceAlphaModulate, LUMINANCE_ALPHA, Modulate),
    KROX_PAIR(LuminanceAlphaAdd, LUMINANCE_ALPHA, Add),
    KROX_PAIR(LuminanceAlphaBlend, LUMINANCE_ALPHA, Blend),
    KROX_PAIR(RGBReplace, RGB, Replace),
    KROX_PAIR(RGBModulate, RGB, Modulate),
    KROX_PAIR(RGBAdd, RGB, Add),
    KROX_PAIR(RGBBlend, RGB, Blend),
    KROX_PAIR(RGBAReplace, RGBA, Replace),
    KROX_PAIR(RGBAModulate, RGBA, Modulate),
    KROX_PAIR(RGBAAdd, RGBA, Add),
    KROX_PAIR(RGBABlend, RGBA, Blend),
    KROX_PAIR(RGBADecal, RGBA, Decal),
};
#undef KROX_PAIR

// A linear search by name; a missing name throws, which fails the calling test.
const Pair& pairNamed(const char* name) {
    for (const Pair& p : kPairs)
        if (std::strcmp(p.name, name) == 0)
            return p;
    throw std::runtime_error(name);
}

TEST(PixelSamplers, SelectionByIndex) {
    // format code -> Image2D format; function code -> Fn.
    const int formats[5] = {Image2D::RGBA, Image2D::RGB, Image2D::ALPHA, Image2D::LUMINANCE,
                            Image2D::LUMINANCE_ALPHA};
    const Fn functions[5] = {Add, Blend, Modulate, Replace, Decal};
    // Bits 0 and 1 pick the form, bits 2 to 4 the format code and bits 5 to 7 the function code.
    // For example, 135 = 0b10000111 is function 4 (Decal), format 1 (RGB), form 3.
    for (int index = 0; index < 256; ++index) {
        const int formatCode = (index >> 2) & 7, functionCode = index >> 5;
        const Pair* expected = nullptr;
        // Only indices up to 135 with a format code below 5 select a sampler. The bound also keeps
        // functionCode within the five-entry table; 136 (Decal, format 2) is already out.
        if (index <= 135 && formatCode < 5) {
            const int format = formats[formatCode];
            Fn fn = functions[functionCode];
            // These combinations fall back to another family: ALPHA with Add or Blend becomes
            // Modulate, and RGB Decal becomes Replace. Index 135 therefore expects
            // samplerRGBAReplaceUV. LUMINANCE and LUMINANCE_ALPHA with Decal match no Pair and
            // stay null.
            if (format == Image2D::ALPHA && (fn == Add || fn == Blend))
                fn = Modulate;
            if (format == Image2D::RGB && fn == Decal)
                fn = Replace;
            for (const Pair& p : kPairs)
                if (p.format == format && p.function == fn)
                    expected = &p;
        }
        EXPECT_EQ(pixelSampler(index), expected ? expected->forms[index & 3] : nullptr) << index;
    }
    EXPECT_EQ(pixelSampler(-1), nullptr);
    // The same rule seen through Texture2D: a LUMINANCE decal texture has no sampler.
    Texture2D t(new Image2D(Image2D::LUMINANCE, 2, 2));
    t.setBlending(Texture2D::FUNC_DECAL);
    EXPECT_EQ(t.getPixelSampler(), nullptr);
    Texture2D a(new Image2D(Image2D::ALPHA, 2, 2));
    a.setBlending(Texture2D::FUNC_ADD);
    // The UV form, so a texture left at its default wrapping repeats in both directions.
    EXPECT_EQ(a.getPixelSampler(), &samplerAlphaModulateUV);
}

TEST(PixelSamplers, AddressingAndWrapping) {
    Fixture f(Image2D::RGBA, 4, 4);
    for (int i = 0; i < 16; ++i)
        f.word(i, std::uint32_t(i));
    // Coordinates are fixed point with 1 << 20 as 1.0, and they are scaled by the texture size. 5
    // << 16 is 0.3125, which times 4 is 1.25, column 1; 9 << 16 gives row 2, so texel 2 * 4 + 1 =
    // 9.
    auto at = [&](PixelSampler s, int u, int v) {
        // Starts all ones so that an RGBA replace leaves exactly the stored word.
        unsigned int argb = 0xFFFFFFFF;
        s(f.level(), argb, u, v);
        return int(argb);
    };
    EXPECT_EQ(at(samplerRGBAReplaceUV, 5 << 16, 9 << 16), 9);         // column 1, row 2
    EXPECT_EQ(at(samplerRGBAReplaceUV, -0x40000, 0), 3);              // -0.25 repeats to column 3
    EXPECT_EQ(at(samplerRGBAReplaceUV, (1 << 20) + (1 << 18), 0), 1); // 1.25 repeats to column 1
    EXPECT_EQ(at(samplerRGBAReplace, 1 << 20, 0), 3);                 // clamped 1.0: the last column
    EXPECT_EQ(at(samplerRGBAReplace, 0, -5), 0);                      // clamped below: row 0
    // u = -0.25 repeats to column 3. v = 2.0 clamps to row 3, which gives texel 12 + 3 = 15.
    EXPECT_EQ(at(samplerRGBAReplaceU, -0x40000, 1 << 21), 15);        // u repeats, v clamps
    EXPECT_EQ(at(samplerRGBAReplaceV, -0x40000, -0x40000), 12);       // u clamps, v repeats to row 3

    // LUMINANCE_ALPHA reads L and A of texel i from bytes 2i and 2i + 1.
    Fixture la(Image2D::LUMINANCE_ALPHA, 2, 1);
    const std::uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
    std::memcpy(la.bytes(), bytes, 4);
    unsigned int argb = 0;
    // 1 << 19 is 0.5, which on width 2 is texel 1, bytes 2 and 3. Replace puts L = 0x33 in every
    // colour channel and takes A = 0x44.
    samplerLuminanceAlphaReplace(la.level(), argb, 1 << 19, 0);
    EXPECT_EQ(argb, 0x44333333u);
}

// The table's formulas channel by channel, with real division by 256 (floor).
std::uint32_t oracle(const Pair& p, std::uint32_t cf, std::uint32_t texelWord, std::uint8_t l,
                     std::uint8_t at, std::uint32_t cc) {
    // The fragment's channels are held in A, R, G, B order, index 0 being alpha.
    int f[4] = {int(cf >> 24), int(cf >> 16 & 255), int(cf >> 8 & 255), int(cf & 255)}; // A, R, G, B
    // The texel is widened to four channels. LUMINANCE counts as opaque, and ALPHA's zero colour
    // is never used, because ALPHA's Replace and Modulate keep the fragment colour.
    int t[4];
    switch (p.format) {
    case Image2D::ALPHA:
        t[0] = at, t[1] = t[2] = t[3] = 0;
        break;
    case Image2D::LUMINANCE:
        t[0] = 255, t[1] = t[2] = t[3] = l;
        break;
    case Image2D::LUMINANCE_ALPHA:
        t[0] = at, t[1] = t[2] = t[3] = l;
        break;
    default:
        t[0] = int(texelWord >> 24), t[1] = int(texelWord >> 16 & 255), t[2] = int(texelWord >> 8 & 255),
        t[3] = int(texelWord & 255);
        break;
    }
    const bool texelAlpha =
        p.format == Image2D::ALPHA || p.format == Image2D::LUMINANCE_ALPHA || p.format == Image2D::RGBA;
    // The blend colour's alpha slot is left at 0 because only colour channels blend.
    const int c[4] = {0, int(cc >> 16 & 255), int(cc >> 8 & 255), int(cc & 255)};
    // Floors for negative products where integer division would round toward zero. For example, -1
    // gives -1, -256 gives -1 and -257 gives -2.
    auto floorShift = [](int x) { return x >= 0 ? x / 256 : -((-x + 255) / 256); };
    int out[4];
    // Both factors are non-negative, so the shift truncates. Formats without alpha keep the
    // fragment alpha.
    const int modulatedAlpha = texelAlpha ? (t[0] * f[0]) >> 8 : f[0];
    for (int k = 1; k < 4; ++k) {
        switch (p.function) {
        case Replace:
            out[k] = p.format == Image2D::ALPHA ? f[k] : t[k];
            break;
        case Modulate:
            out[k] = p.format == Image2D::ALPHA ? f[k] : (t[k] * f[k]) >> 8;
            break;
        case Add:
            out[k] = 0; // below
            break;
        case Blend:
            // Moves the fragment toward the blend colour by t / 256, floored.
            out[k] = f[k] + floorShift((c[k] - f[k]) * t[k]);
            break;
        case Decal:
            // Moves toward the texel colour by its alpha. In NamedCases, 0 toward 255 at alpha 255
            // gives floor(254.00…) = 254, and 255 toward 0 gives 255 - 255 = 0.
            out[k] = f[k] + floorShift((t[k] - f[k]) * t[0]);
            break;
        }
    }
    // For example, fragment 0x400011C8 with texel 0xFF002164: blue 200 + 100 saturates to 255 and
    // carries 1. Green is 0x10 + 0x20 + 1 = 0x31, kept as 0x30. Red is 0, which gives 0x400030FF.
    if (p.function == Add) {
        // Blue saturates at 8 bits; green and red add their top 7 bits and the carry of
        // the channel below.
        int carry = f[3] + t[3] > 255;
        out[3] = carry ? 255 : f[3] + t[3];
        for (int k = 2; k >= 1; --k) {
            const int s = (f[k] & 0xFE) + (t[k] & 0xFE) + carry;
            carry = s > 255;
            out[k] = s > 255 ? 255 : s & 0xFE;
        }
    }
    switch (p.function) {
    case Replace:
        // Replace takes the texel alpha only when the format has one. Decal keeps the fragment
        // alpha, and every other function uses modulatedAlpha.
        out[0] = texelAlpha ? t[0] : f[0];
        break;
    case Decal:
        out[0] = f[0];
        break;
    default:
        out[0] = modulatedAlpha;
        break;
    }
    return std::uint32_t(out[0]) << 24 | std::uint32_t(out[1]) << 16 | std::uint32_t(out[2]) << 8 |
           std::uint32_t(out[3]);
}

// A fixed seed keeps failures reproducible. The texture is 1 x 1, so the random coordinates must
// land on texel 0 in all four forms, whether clamped or repeated.
TEST(PixelSamplers, EveryFamilyMatchesItsFormula) {
    std::mt19937 random(7);
    for (const Pair& p : kPairs) {
        Fixture fixture(p.format, 1, 1);
        fixture.texture->setBlendColor(0);
        for (int n = 0; n < 4000; ++n) {
            const std::uint32_t cf = random(), word = random(), cc = random() & 0xFFFFFF;
            const auto l = std::uint8_t(random()), a = std::uint8_t(random());
            fixture.texture->blendColor = std::int32_t(cc);
            std::uint32_t stored = word;
            switch (p.format) {
            case Image2D::ALPHA:
                fixture.bytes()[0] = a;
                break;
            case Image2D::LUMINANCE:
                fixture.bytes()[0] = l;
                break;
            case Image2D::LUMINANCE_ALPHA:
                fixture.bytes()[0] = l, fixture.bytes()[1] = a;
                break;
            case Image2D::RGB:
                // RGB texels are stored with alpha 0xFF, and the oracle receives the stored word.
                stored = word | 0xFF000000u;
                fixture.word(0, stored);
                break;
            default:
                fixture.word(0, stored);
                break;
            }
            const std::uint32_t expected = oracle(p, cf, stored, l, a, cc);
            for (PixelSampler s : p.forms) {
                unsigned int argb = cf;
                s(fixture.level(), argb, int(random()), int(random()));
                // ASSERT stops at the first mismatch and prints every input in hex.
                ASSERT_EQ(argb, expected) << p.name << std::hex << " cf " << cf << " texel " << stored
                                          << " l " << int(l) << " a " << int(a) << " cc " << cc;
            }
        }
    }
}

// Add over every pair of channel values (all three channels alike, so the carries
// chain), and the two-lane blends over every fragment channel and factor.
TEST(PixelSamplers, ExhaustiveChannels) {
    Fixture add(Image2D::RGB, 1, 1);
    Fixture lum(Image2D::LUMINANCE, 1, 1);
    Fixture decal(Image2D::RGBA, 1, 1);
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t b = 0; b < 256; ++b) {
            // Fragment alpha 0x80 and value a in every channel. With the texel value b in all
            // three channels, all 65536 pairs drive carries from blue through green into red.
            const std::uint32_t cf = 0x80000000u | a << 16 | a << 8 | a;
            add.word(0, 0xFF000000u | b << 16 | b << 8 | b);
            unsigned int argb = cf;
            samplerRGBAdd(add.level(), argb, 0, 0);
            ASSERT_EQ(argb, oracle(pairNamed("RGBAdd"), cf, 0xFF000000u | b << 16 | b << 8 | b, 0, 0, 0))
                << a << " " << b;

            // Fragment a in every channel, blend colour 255 - a apart, factor b.
            lum.bytes()[0] = std::uint8_t(b);
            // Green's blend colour equals the fragment, so its difference is 0. Red and blue
            // differ by 255 - 2a, which is negative for a > 127 and so exercises floorShift.
            lum.texture->blendColor = std::int32_t((255 - a) << 16 | a << 8 | (255 - a));
            argb = cf;
            samplerLuminanceBlend(lum.level(), argb, 0, 0);
            ASSERT_EQ(argb, oracle(pairNamed("LuminanceBlend"), cf, 0, std::uint8_t(b), 0,
                                   std::uint32_t(lum.texture->blendColor)))
                << a << " " << b;

            // Texel alpha b is the decal factor. Blue varies as a ^ 0x5A so that it differs from
            // green.
            const std::uint32_t texel = b << 24 | (255 - a) << 16 | a << 8 | (a ^ 0x5A);
            decal.word(0, texel);
            argb = cf;
            samplerRGBADecal(decal.level(), argb, 0, 0);
            ASSERT_EQ(argb, oracle(pairNamed("RGBADecal"), cf, texel, 0, 0, 0)) << a << " " << b;
        }
}

// The cases worth naming.
TEST(PixelSamplers, NamedCases) {
    Fixture lum(Image2D::LUMINANCE, 1, 1);
    lum.bytes()[0] = 128;
    // 0x81 * 128 >> 8 = 0x40, 0xFF * 128 >> 8 = 0x7F and 3 * 128 >> 8 = 1. LUMINANCE has no alpha,
    // so 0x7F stays.
    unsigned int argb = 0x7F81FF03;
    samplerLuminanceModulate(lum.level(), argb, 0, 0);
    EXPECT_EQ(argb, 0x7F407F01u); // halved, floored; alpha kept

    Fixture rgb(Image2D::RGB, 1, 1);
    rgb.word(0, 0xFF002164);
    argb = 0x400011C8; // green 0x11 + 0x21, blue 200 + 100
    samplerRGBAdd(rgb.level(), argb, 0, 0);
    EXPECT_EQ(argb, 0x400030FFu);

    Fixture rgba(Image2D::RGBA, 1, 1);
    // Texel colour 0 is the blend factor, so colour is unchanged.
    rgba.word(0, 0x80000000);
    rgba.texture->blendColor = 0x123456;
    argb = 0xC0A0B0C0;
    samplerRGBABlend(rgba.level(), argb, 0, 0);
    EXPECT_EQ(argb, 0x60A0B0C0u); // colour unchanged, alpha (0x80 x 0xC0) >> 8

    // Texel alpha 0 gives a decal factor of 0, which leaves the fragment as it is.
    rgba.word(0, 0x00FFFFFF);
    argb = 0x80102030;
    samplerRGBADecal(rgba.level(), argb, 0, 0);
    EXPECT_EQ(argb, 0x80102030u);
    rgba.word(0, 0xFFFF00FF);
    argb = 0x8000FF00;
    samplerRGBADecal(rgba.level(), argb, 0, 0);
    EXPECT_EQ(argb, 0x80FE00FEu); // 0 toward 255 gives 254, 255 toward 0 gives 0
}

// The rasteriser tests' stand-in samplers (support/FillerTextures.h) compute what the
// real ones do.
TEST(PixelSamplers, TheFillerTestsStandInsAgree) {
    Fixture f(Image2D::RGBA, 8, 4);
    std::mt19937 random(3);
    for (int i = 0; i < 32; ++i)
        f.word(i, random());
    const std::pair<PixelSampler, PixelSampler> pairs[] = {
        {samplerRGBAReplaceUV, krox::test::samplerRGBAReplaceUV},
        {samplerRGBAModulateUV, krox::test::samplerRGBAModulateUV},
        {samplerRGBAReplace, krox::test::samplerRGBAReplace},
    };
    for (auto [real, standIn] : pairs)
        for (int n = 0; n < 2000; ++n) {
            const unsigned int fragment = random();
            // Shifting down by 8 bounds the coordinates to about ±8.0, so they cover repeats and
            // clamps on both sides of an 8 x 4 texture.
            const int u = int(random()) >> 8, v = int(random()) >> 8;
            unsigned int a = fragment, b = fragment;
            real(f.level(), a, u, v);
            standIn(f.level(), b, u, v);
            ASSERT_EQ(a, b) << n;
        }
}

} // namespace
