// Image rectangles: the edge cases of the rectangle fill, one fixture per image
// format, offset and mirrored crops against a per-pixel reference (the image
// buffers are exactly sized, so a read outside one shows under AddressSanitizer), and
// the guards: zero sizes, huge crops, a zero write mask, the depth of small w.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "FillerCanvas.h"
#include "com/velmora/m3g/FillerCore.h"
#include "javax/microedition/m3g/Image2D.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::Filler;
using krox::test::FillCanvas;

namespace {

// Writes both the colour channels and alpha of each fragment.
constexpr unsigned int kReplace = Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA;
using krox::test::kBackground;

// An image with exactly its bytes, and its pixels as fragments.
struct TestImage {
    int format, width, height;
    std::vector<unsigned char> bytes;

    TestImage(int format, int width, int height) : format(format), width(width), height(height) {
        // Formats 96 and 97 take one byte per pixel, 98 takes two, and 99 and 100 take four, with
        // no padding, so the buffer ends exactly at the last pixel.
        const int bpp = format == 98 ? 2 : format >= 99 ? 4 : 1;
        bytes.resize(static_cast<std::size_t>(width * height * bpp));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(0x11 + i * 29);
    }
    // The view points into bytes, so it stays valid only while the TestImage lives and its bytes
    // are not reallocated.
    Filler::Image image() const { return {format, width, height, bytes.data()}; }

    // The expected 0xAARRGGBB fragment for a source pixel. Format 96 is an alpha byte over white,
    // 97 is an opaque grey, 98 is grey then alpha, 99 is a word forced opaque, and 100 is the word
    // as it stands.
    std::uint32_t fragment(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(y * width + x);
        switch (format) {
        case 96:
            return std::uint32_t{bytes[i]} << 24 | 0xFFFFFF;
        case 97:
            return 0xFF000000u | bytes[i] * 0x010101u;
        case 98:
            return std::uint32_t{bytes[2 * i + 1]} << 24 | bytes[2 * i] * 0x010101u;
        default: {
            std::uint32_t word;
            // The word is read in host byte order, as the rectangle fill's own reads are expected
            // to be.
            std::memcpy(&word, &bytes[4 * i], 4);
            return format == 99 ? word | 0xFF000000u : word;
        }
        }
    }
};

struct Rect {
    int destX, destY, destWidth, destHeight;
    int cropX, cropY, cropWidth, cropHeight;
    // Defaults: depth w 0, which gives depth 0; a fog factor of 65536; and a plain replace.
    // Positional initialisation fills the destination and then the crop.
    int depthW = 0, fogFactor = 65536;
    unsigned int flags = kReplace;
    unsigned int alphaThreshold = 0, fogColour = 0;
    int depthOffset = 0;
};

void fill(FillCanvas& canvas, const TestImage& image, const Rect& r) {
    const Filler::Image view = image.image();
    // Passes the canvas buffers and the Rect fields in FillRectangle's parameter order, with the
    // image last before the crop.
    Filler::FillRectangle(canvas.colourBuffer(), canvas.depthBuffer(), canvas.colourStride(),
                          canvas.depthStride(), canvas.width(), canvas.height(), r.destX, r.destY, r.depthW,
                          r.fogFactor, r.destWidth, r.destHeight, r.flags, &view, r.alphaThreshold,
                          r.depthOffset, r.fogColour, r.cropX, r.cropY, r.cropWidth, r.cropHeight);
}

// The source pixel of destination index i on one axis, or -1 where none is drawn:
// the crop scaled onto the destination, reversed when mirrored, limited to the image.
// A mirrored crop runs from its origin back: it covers cropPos + cropSize .. cropPos - 1.
int sourceOf(int i, int destSize, int cropPos, int cropSize, int imageSize) {
    // Per-axis reference for the rectangle fill. A mirrored crop first moves its origin back by
    // its size and then reads the destination in reverse.
    const std::int64_t size = std::abs(cropSize);
    if (cropSize < 0)
        cropPos += cropSize;
    // A 16.16 source step. For example, with a crop of 2 stretched over 4 pixels, the step is
    // 32768.
    const std::int64_t step = (size << 16) / destSize;
    const int m = cropSize < 0 ? destSize - 1 - i : i;
    const std::int64_t u = (std::int64_t{cropPos} << 16) + m * step;
    // A pixel gets no source if its 16.16 position is negative or at or past the image's end, or
    // if its index reaches the share of the destination that the part of the crop inside the image
    // maps to. For example, "mirrored past the right" (x 6, width -4, image 4) starts at 2: i 0
    // and 1 map to columns 5 and 4 and are blank, and i 2 and 3 map to 3 and 2.
    if (u < 0 || (u >> 16) >= imageSize || m >= (std::int64_t{imageSize} - cropPos) * destSize / size)
        return -1;
    return static_cast<int>(u >> 16);
}

TEST(FillerRectangle, BackgroundClearReplacesColourAndAlphaAndLeavesDepth) {
    TestImage image(100, 4, 3);
    FillCanvas canvas(16, 12, kBackground, 77);
    // A 4 x 3 image stretched onto 16 x 12 gives every source pixel a 4 x 4 block. With no depth
    // flags, the depth of 77 stays.
    fill(canvas, image, {0, 0, 16, 12, 0, 0, 4, 3});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(canvas.pixel(x, y), image.fragment(x / 4, y / 4)) << x << "," << y;
            ASSERT_EQ(canvas.depthAt(x, y), 77);
        }
    EXPECT_TRUE(canvas.canariesIntact());
}

TEST(FillerRectangle, OnlyAStrictlyNearerRectanglePassesTheDepthTest) {
    TestImage image(99, 2, 2);
    const int w = 8192; // depth value 2^29: entry 8192
    for (std::int16_t stored : {8191, 8192, 8193}) {
        FillCanvas canvas(8, 8, kBackground, stored);
        Rect r{1, 1, 2, 2, 0, 0, 2, 2};
        r.depthW = w;
        r.flags = kReplace | Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;
        fill(canvas, image, r);
        // The colour is written only when the stored entry is strictly below 8192: equal depths
        // fail here, whereas the polygon's depth test accepts them.
        EXPECT_EQ(canvas.pixel(1, 1) != kBackground, stored < 8192) << stored;
        EXPECT_EQ(canvas.depthAt(2, 2), stored < 8192 ? 8192 : stored);
    }
}

TEST(FillerRectangle, LeftClippedRectangleStartsAtTheSkippedSourcePosition) {
    // destX -5, width 20, from a 10-pixel crop: columns 0-14, source 5 x step on.
    TestImage image(100, 10, 1);
    FillCanvas canvas(16, 1);
    fill(canvas, image, {-5, 0, 20, 1, 0, 0, 10, 1});
    // Half a source pixel per destination pixel, so column x reads source (x + 5) / 2. Column 15
    // is destination index 20, past the width, and stays background.
    const std::int32_t step = (10 << 16) / 20;
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(canvas.pixel(x, 0), x < 15 ? image.fragment(((x + 5) * step) >> 16, 0) : kBackground) << x;
}

TEST(FillerRectangle, CropWiderThanTheImageFillsOnlyItsPart) {
    TestImage image(100, 4, 4);
    FillCanvas canvas(16, 8);
    // An 8-wide crop of a 4-wide image over 16 pixels maps the image to columns 0 to 7. The crop's
    // part beyond the image draws nothing.
    fill(canvas, image, {0, 0, 16, 8, 0, 0, 8, 4});
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(canvas.pixel(x, 3) != kBackground, x < 8) << x;
}

TEST(FillerRectangle, EveryFormatGivesItsFragment) {
    for (int format = 96; format <= 100; ++format) {
        TestImage image(format, 3, 2);
        FillCanvas canvas(8, 6, 0x12345678);
        // At (1, 2), a 3 x 2 image is doubled horizontally and copied 1:1 vertically into 6 x 2.
        fill(canvas, image, {1, 2, 6, 2, 0, 0, 3, 2});
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 1 && x < 7 && y >= 2 && y < 4;
                ASSERT_EQ(canvas.pixel(x, y), inside ? image.fragment((x - 1) / 2, y - 2) : 0x12345678u)
                    << format << " at " << x << "," << y;
            }
    }
    // RGB words are opaque whatever their alpha byte; ALPHA pixels are white.
    TestImage rgb(99, 1, 1);
    rgb.bytes = {0x10, 0x20, 0x30, 0x00};
    FillCanvas canvas(1, 1);
    fill(canvas, rgb, {0, 0, 1, 1, 0, 0, 1, 1});
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF302010u);
    TestImage alpha(96, 1, 1);
    alpha.bytes = {0x40};
    fill(canvas, alpha, {0, 0, 1, 1, 0, 0, 1, 1});
    EXPECT_EQ(canvas.pixel(0, 0), 0x40FFFFFFu);
    // Unknown formats draw nothing.
    TestImage odd(100, 1, 1);
    // The bytes stay sized for format 100, so even a read made for the unknown format would stay
    // inside them.
    odd.format = 101;
    FillCanvas untouched(1, 1);
    fill(untouched, odd, {0, 0, 1, 1, 0, 0, 1, 1});
    EXPECT_EQ(untouched.pixel(0, 0), kBackground);
}

TEST(FillerRectangle, DepthOfTheRectangle) {
    TestImage image(100, 2, 2);
    struct Case {
        int depthW, offset;
        std::int16_t entry;
    };
    // w 0: depth 0, no offset; w at or below 4096 (2048 would overflow) gives 2^30.
    const Case cases[] = {{0, 0x50000, 0}, {8192, 0, 8192}, {4096, 0, 16384},      {2048, 0, 16384},
                          {1, 0, 16384},   {-7, 0, 16384},  {8192, -0x30000, 8189}};
    for (const Case& c : cases) {
        FillCanvas canvas(4, 4, kBackground, 99);
        Rect r{0, 0, 2, 2, 0, 0, 2, 2};
        r.depthW = c.depthW;
        r.depthOffset = c.offset;
        r.flags = kReplace | Filler::FILL_DEPTH_STORE;
        fill(canvas, image, r);
        EXPECT_EQ(canvas.depthAt(1, 1), c.entry) << c.depthW;
        // (2, 2) lies outside the 2 x 2 rectangle and keeps 99.
        EXPECT_EQ(canvas.depthAt(2, 2), 99);
    }
}

TEST(FillerRectangle, ColourWriteAloneKeepsTheDestinationAlpha) {
    TestImage image(100, 2, 2);
    FillCanvas canvas(4, 4, 0x33445566);
    Rect r{0, 0, 4, 4, 0, 0, 2, 2};
    r.flags = Filler::FILL_STORE_RGB;
    fill(canvas, image, r);
    // FILL_STORE_RGB alone takes the image's RGB and keeps the destination's alpha of 0x33.
    EXPECT_EQ(canvas.pixel(0, 0), 0x33000000u | (image.fragment(0, 0) & 0xFFFFFF));
    EXPECT_EQ(canvas.pixel(3, 3), 0x33000000u | (image.fragment(1, 1) & 0xFFFFFF));
}

TEST(FillerRectangle, EachRowStoresItsOwnDepthEntries) {
    TestImage image(100, 1, 1);
    FillCanvas canvas(6, 6, kBackground, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            canvas.depthAt(x, y) = static_cast<std::int16_t>(y < 3 ? 5000 : 10);
    Rect r{1, 1, 4, 4, 0, 0, 1, 1};
    r.depthW = 8192;
    r.flags = kReplace | Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE | Filler::FILL_BLEND;
    fill(canvas, image, r);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x) {
            EXPECT_EQ(canvas.depthAt(x, y), 8192) << x << "," << y;
            // With FILL_BLEND set and mode 0, the expected colour is still the fragment itself.
            EXPECT_EQ(canvas.pixel(x, y), image.fragment(0, 0));
        }
    // Columns 0 and 5 lie outside the rectangle and keep their row's value.
    EXPECT_EQ(canvas.depthAt(0, 1), 5000);
    EXPECT_EQ(canvas.depthAt(5, 4), 10);
}

TEST(FillerRectangle, OffsetAndMirroredCropsOfAFourByFourImage) {
    TestImage image(100, 4, 4);
    struct Case {
        const char* name;
        Rect r;
        // The cells are found by matching fragments, which are unique because the image bytes are
        // distinct.
        const char* picture; // source column then row of each pixel, '..' untouched
    };
    const Case cases[] = {
        {"inner crop",
         {0, 0, 4, 2, 1, 1, 2, 2},
         "11112121\n"
         "12122222\n"
         "........\n"},
        // One column and one row before the image: those pixels stay.
        {"crop from -1",
         {0, 0, 4, 3, -1, -1, 4, 3},
         "........\n"
         "..001020\n"
         "..011121\n"},
        // A mirrored crop runs from its origin back: x 4, width -4 shows columns 3 to 0.
        {"mirrored", {0, 0, 4, 1, 4, 0, -4, 1}, "30201000\n........\n........\n"},
        {"mirrored both", {0, 0, 2, 2, 3, 4, -2, -2}, "2313....\n2212....\n........\n"},
        // Mirrored crops running past the image: those columns show nothing.
        {"mirrored past the right", {0, 0, 4, 1, 6, 0, -4, 1}, "....3020\n........\n........\n"},
        {"mirrored past the left", {0, 0, 4, 1, 2, 0, -4, 1}, "1000....\n........\n........\n"},
        {"mirrored from the origin", {0, 0, 4, 1, 0, 0, -4, 1}, "........\n........\n........\n"},
        {"scaled mirror", {0, 0, 4, 1, 2, 0, -2, 1}, "10100000\n........\n........\n"},
    };
    for (const Case& c : cases) {
        FillCanvas canvas(4, 3);
        fill(canvas, image, c.r);
        std::string picture;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::string cell = "..";
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (canvas.pixel(x, y) == image.fragment(sx, sy))
                            cell = {char('0' + sx), char('0' + sy)};
                picture += cell;
            }
            picture += '\n';
        }
        EXPECT_EQ(picture, c.picture) << c.name;
        EXPECT_TRUE(canvas.canariesIntact()) << c.name;
    }
}

TEST(FillerRectangle, AnyCropDestinationAndClipReadsOnlyTheImage) {
    // Random rectangles against the per-pixel reference; the image bytes are exactly
    // sized, so a read outside them shows under AddressSanitizer.
    std::mt19937 random(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int n = 0; n < 3000; ++n) {
        TestImage image(pick(96, 100), pick(1, 6), pick(1, 6));
        Rect r{pick(-8, 12), pick(-8, 12), pick(1, 20), pick(1, 20), pick(-8, 8), pick(-8, 8), 0, 0};
        r.cropWidth = pick(-12, 12);
        r.cropHeight = pick(-12, 12);
        // Zero crop sizes are skipped: sourceOf divides by the crop size, and
        // EmptyOrUnaddressableRectanglesDrawNothing covers them.
        if (r.cropWidth == 0 || r.cropHeight == 0)
            continue;
        FillCanvas canvas(pick(1, 12), pick(1, 10), 0x12345678);
        fill(canvas, image, r);
        ASSERT_TRUE(canvas.canariesIntact());
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                // Destination-relative indices. Pixels outside the rectangle, or with no source on
                // either axis, must keep the background.
                const int i = x - r.destX, j = y - r.destY;
                int sx = -1, sy = -1;
                if (i >= 0 && i < r.destWidth && j >= 0 && j < r.destHeight) {
                    sx = sourceOf(i, r.destWidth, r.cropX, r.cropWidth, image.width);
                    sy = sourceOf(j, r.destHeight, r.cropY, r.cropHeight, image.height);
                }
                const std::uint32_t want = sx >= 0 && sy >= 0 ? image.fragment(sx, sy) : 0x12345678u;
                ASSERT_EQ(canvas.pixel(x, y), want) << "case " << n << " at " << x << "," << y;
            }
    }
}

TEST(FillerRectangle, EmptyOrUnaddressableRectanglesDrawNothing) {
    TestImage image(100, 4, 4);
    // In order: zero and negative destination sizes, zero crop sizes, crops of 32768, -32768 and
    // 40000, destinations wholly right or left of the canvas, and crops starting at the image's
    // end or wholly before it.
    const Rect cases[] = {
        {0, 0, 0, 4, 0, 0, 4, 4},      {0, 0, 4, 0, 0, 0, 4, 4},     {0, 0, -4, 4, 0, 0, 4, 4},
        {0, 0, 4, 4, 0, 0, 0, 4},      {0, 0, 4, 4, 0, 0, 4, 0},     {0, 0, 4, 4, 0, 0, 32768, 4},
        {0, 0, 4, 4, 0, 0, -32768, 4}, {0, 0, 4, 4, 0, 0, 4, 40000}, {20, 0, 4, 4, 0, 0, 4, 4},
        {-4, 0, 4, 4, 0, 0, 4, 4},     {0, 0, 4, 4, 4, 0, 4, 4},     {0, 0, 4, 4, -4, 0, 4, 4},
    };
    for (const Rect& r : cases) {
        FillCanvas canvas(8, 8);
        fill(canvas, image, r);
        EXPECT_EQ(canvas.picture(), FillCanvas(8, 8).picture()) << r.destWidth << " " << r.cropWidth;
    }
    FillCanvas canvas(8, 8);
    // A null image draws nothing, even with a valid rectangle and crop.
    Filler::FillRectangle(canvas.colourBuffer(), canvas.depthBuffer(), canvas.colourStride(),
                          canvas.depthStride(), 8, 8, 0, 0, 0, 65536, 4, 4, kReplace, nullptr, 0, 0, 0, 0, 0,
                          4, 4);
    EXPECT_EQ(canvas.picture(), FillCanvas(8, 8).picture());
}

TEST(FillerRectangle, ZeroWriteMaskKeepsColourAndStoresDepthWhereTheTestPasses) {
    TestImage image(100, 2, 1);
    image.bytes = {0, 0, 0, 0x80, 0, 0, 0, 0x20}; // alpha 0x80, then 0x20
    for (bool alphaTest : {false, true}) {
        FillCanvas canvas(2, 1, 0x11223344, 0);
        Rect r{0, 0, 2, 1, 0, 0, 2, 1};
        r.depthW = 8192;
        // No colour-store flags at all. The first pixel's alpha of 0x80 passes the threshold 0x40
        // and the second's 0x20 fails, so the alpha test alone decides which depth entries are
        // written.
        r.flags = Filler::FILL_DEPTH_STORE | (alphaTest ? Filler::FILL_ALPHA_TEST : 0u);
        r.alphaThreshold = 0x40;
        fill(canvas, image, r);
        EXPECT_EQ(canvas.pixel(0, 0), 0x11223344u);
        EXPECT_EQ(canvas.pixel(1, 0), 0x11223344u);
        EXPECT_EQ(canvas.depthAt(0, 0), 8192);
        EXPECT_EQ(canvas.depthAt(1, 0), alphaTest ? 0 : 8192);
    }
    // Blending modes above 4 have no function: nothing at all.
    FillCanvas canvas(2, 1, 0x11223344, 0);
    Rect r{0, 0, 2, 1, 0, 0, 2, 1};
    r.depthW = 8192;
    // Mode 6 with FILL_DEPTH_STORE still leaves the depth at 0 and the colour unchanged.
    r.flags = kReplace | Filler::FILL_BLEND | Filler::FILL_DEPTH_STORE | (6u << Filler::FILL_MODE_SHIFT);
    fill(canvas, image, r);
    EXPECT_EQ(canvas.pixel(0, 0), 0x11223344u);
    EXPECT_EQ(canvas.depthAt(0, 0), 0);
}

TEST(FillerRectangle, FogAndBlendingOfEveryLoopMatchThePixelStages) {
    using namespace com::velmora::m3g;
    for (int format = 96; format <= 100; ++format) {
        TestImage image(format, 3, 3);
        for (unsigned int low = 0; low < 32; ++low) {
            // Only flag values whose bits lie inside 0x1B are tried. Each adds to mode 1 with the
            // alpha test always on.
            if (low & ~0x1Bu)
                continue;
            FillCanvas canvas(5, 5, 0x80604020, 100);
            Rect r{1, 1, 3, 3, 0, 0, 3, 3};
            r.depthW = 8192;
            r.fogFactor = 30000;
            r.fogColour = 0x00C0A080;
            r.alphaThreshold = 0x60;
            r.flags = low | kReplace | (1u << Filler::FILL_MODE_SHIFT) | Filler::FILL_ALPHA_TEST;
            fill(canvas, image, r);
            for (int y = 1; y < 4; ++y)
                for (int x = 1; x < 4; ++x) {
                    std::uint32_t colour = 0x80604020, fragment = image.fragment(x - 1, y - 1);
                    short depth = 100;
                    if (low & Filler::FILL_FOG)
                        fragment = fill::fogMix(fragment, r.fogColour, r.fogFactor >> 8);
                    // The reference applies the single-pixel stage functions to the starting
                    // colour and depth of 100, so each rectangle loop must equal them pixel for
                    // pixel. The depth variant receives 2^29, the depth of w 8192.
                    if (low & Filler::FILL_BLEND) {
                        if (low & Filler::FILL_DEPTH_STORE)
                            alphaBlendZTAlphaCA(colour, fragment, r.alphaThreshold, depth, 1 << 29);
                        else
                            alphaBlendTAlphaCA(colour, fragment, r.alphaThreshold);
                    } else {
                        colour = fragment;
                        if (low & Filler::FILL_DEPTH_STORE)
                            depth = 8192;
                    }
                    ASSERT_EQ(canvas.pixel(x, y), colour) << format << " flags " << low;
                    ASSERT_EQ(canvas.depthAt(x, y), depth) << format << " flags " << low;
                }
        }
    }
}

TEST(FillerRectangle, ReadsTheImage2DOfTheSoftwarePath) {
    // Without an OpenGL surface, images keep native 0xAARRGGBB words.
    com::velmora::memory::Reference<javax::microedition::m3g::Image2D> image = krox::test::blankImage(2, 2);
    // Four native ARGB words, including alpha 0x80 and 0x00, all of which must reach the canvas
    // unchanged.
    com::velmora::memory::ArrayReference<int> argb = com::velmora::memory::ArrayReference<int>::create(4);
    const std::uint32_t words[4] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0};
    for (int i = 0; i < 4; ++i)
        argb[i] = static_cast<int>(words[i]);
    image->set(argb);
    FillCanvas canvas(4, 2);
    Filler::FillRectangle(canvas.colourBuffer(), canvas.depthBuffer(), canvas.colourStride(),
                          canvas.depthStride(), 4, 2, 0, 0, 0, 65536, 4, 2, kReplace, image.get(), 0, 0, 0, 0,
                          0, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, y), words[y * 2 + x / 2]) << x << "," << y;
}

} // namespace
