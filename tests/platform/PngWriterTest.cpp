/*
 * Tests the host PNG encoder: the crc32 and adler32 checksums, encodePng with and without alpha,
 * encodePalettePng's chunk order, and writePng's error text. Each encoded image is decoded by
 * libpng through decode and compared with the input byte for byte.
 */
#include "platform/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Decodes with libpng, which checks every CRC and the zlib stream's Adler-32.
bool decode(const std::vector<std::uint8_t>& png, int* width, int* height, std::vector<std::uint8_t>* rgba,
            std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        *error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // With the format set to RGBA, PNG_IMAGE_SIZE is width × height × 4 bytes.
    rgba->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
        *error = image.message;
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

TEST(PngWriterTest, ChecksumsMatchTheStandardCheckValues) {
    const std::string check = "123456789";
    auto bytes = reinterpret_cast<const std::uint8_t*>(check.data());
    EXPECT_EQ(host::crc32(bytes, check.size()), 0xCBF43926u);
    EXPECT_EQ(host::adler32(bytes, check.size()), 0x091E01DEu);
    // Split updates continue a running checksum.
    EXPECT_EQ(host::crc32(bytes + 4, 5, host::crc32(bytes, 4)), 0xCBF43926u);
    // Long runs of 0xFF exercise Adler-32's deferred reduction.
    std::vector<std::uint8_t> ff(100000, 0xFF);
    // This is a reference Adler-32 that reduces modulo 65521 after every byte; the encoder's
    // result must match it, with b in the high half and a in the low half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : ff) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(host::adler32(ff.data(), ff.size()), (b << 16) | a);
}

TEST(PngWriterTest, ImagesRoundTripThroughLibpng) {
    struct Case {
        const char* name;
        int width, height;
        bool alpha;
        int pattern; // 0 flat, 1 noise, 2 stripes and gradients
    };
    const Case cases[] = {{"1x1", 1, 1, true, 1},
                          {"flat frame", 480, 320, false, 0},
                          {"noise rgba", 97, 61, true, 1},
                          {"noise rgb", 64, 300, false, 1},
                          {"patterns", 333, 77, true, 2}};
    // The fixed seed makes the noise images the same on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            std::size_t pixel = i / 4, x = pixel % c.width, y = pixel / c.width;
            switch (c.pattern) {
            case 0:
                rgba[i] = static_cast<std::uint8_t>(0x40 + (i % 4));
                break;
            case 1:
                rgba[i] = static_cast<std::uint8_t>(random());
                break;
            default:
                // Stripes 7 pixels wide, plus a per-channel gradient down the rows; at x 14, y 3,
                // channel 2 the byte is 2 × 13 + 3 × 2 = 32.
                rgba[i] = static_cast<std::uint8_t>((x / 7) * 13 + y * (i % 4));
                break;
            }
        }
        std::vector<std::uint8_t> png = host::encodePng(c.width, c.height, rgba.data(), c.alpha);
        int width = 0, height = 0;
        std::vector<std::uint8_t> decoded;
        std::string error;
        ASSERT_TRUE(decode(png, &width, &height, &decoded, &error)) << c.name << ": " << error;
        ASSERT_EQ(width, c.width) << c.name;
        ASSERT_EQ(height, c.height) << c.name;
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            // Without alpha, the encoder stores no alpha channel and libpng decodes every pixel as
            // opaque, 0xFF.
            std::uint8_t expected = (!c.alpha && i % 4 == 3) ? 0xFF : rgba[i];
            ASSERT_EQ(decoded[i], expected) << c.name << " byte " << i;
        }
        if (c.pattern == 0) { // flat frames are what grabbed screens mostly are
            // A flat 480 by 320 frame must compress to under 4000 bytes.
            EXPECT_LT(png.size(), 4000u) << c.name;
        }
    }
}

TEST(PngWriterTest, PaletteImagesRoundTripWithPlteRightAfterTheHeader) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint32_t> palette;
        std::size_t trnsLength; // 0: no tRNS chunk
    };
    const Case cases[] = {
        {"opaque", 37, 11, {0xFF102030, 0xFFFFFFFF, 0xFF0071B2}, 0},
        {"translucent first", 16, 16, {0x00000000, 0x80FFFFFF, 0xFF000000, 0xFF123456}, 2},
        {"one colour", 1, 1, {0x40FF0000}, 1},
        {"256 colours", 300, 40, {}, 256},
    };
    std::mt19937 random(11);
    for (Case c : cases) {
        if (c.palette.empty())
            for (std::uint32_t i = 0; i < 256; ++i)
                c.palette.push_back((255 - i) << 24 | i * 0x010203u);
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(c.width) * c.height);
        for (std::uint8_t& index : indices)
            index = static_cast<std::uint8_t>(random() % c.palette.size());
        std::vector<std::uint8_t> png = host::encodePalettePng(c.width, c.height, indices.data(), c.palette);

        // Signature 8, IHDR 25: the PLTE chunk's length and type at 33, its data at 41.
        ASSERT_GT(png.size(), 41u) << c.name;
        // Byte 25 follows the 8-byte signature, the IHDR length and type, width, height and bit
        // depth; 3 marks a palette image.
        EXPECT_EQ(png[25], 3) << c.name; // colour type
        EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "PLTE") << c.name;
        // Chunk lengths are stored big-endian.
        std::size_t plte = (png[33] << 24 | png[34] << 16 | png[35] << 8 | png[36]);
        EXPECT_EQ(plte, 3 * c.palette.size()) << c.name;
        // The next chunk starts after the PLTE data and its 4-byte CRC.
        std::size_t next = 41 + plte + 4;
        std::string nextType(png.begin() + next + 4, png.begin() + next + 8);
        if (c.trnsLength == 0) {
            EXPECT_EQ(nextType, "IDAT") << c.name;
        } else {
            EXPECT_EQ(nextType, "tRNS") << c.name;
            // Only the low byte of the tRNS length is checked; for 256 entries that byte is 0. In
            // "translucent first" the alphas are 00, 80, FF, FF, so the trailing opaque entries
            // are left out and the length is 2.
            EXPECT_EQ(png[next + 3], c.trnsLength & 0xFF) << c.name;
        }

        int width = 0, height = 0;
        std::vector<std::uint8_t> decoded;
        std::string error;
        ASSERT_TRUE(decode(png, &width, &height, &decoded, &error)) << c.name << ": " << error;
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            std::uint32_t argb = c.palette[indices[i]];
            // The decoded RGBA bytes are repacked as ARGB so they can be compared with the palette
            // entries.
            std::uint32_t got = std::uint32_t{decoded[i * 4 + 3]} << 24 | decoded[i * 4] << 16 |
                                decoded[i * 4 + 1] << 8 | decoded[i * 4 + 2];
            ASSERT_EQ(got, argb) << c.name << " pixel " << i;
        }
    }
}

TEST(PngWriterTest, WritingToAnUnwritablePathFailsWithTheReason) {
    std::uint8_t pixel[4] = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(host::writePng("/nonexistent-dir/x.png", 1, 1, pixel, true, &error));
    // The error text must name the path that could not be written.
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

} // namespace
