// The PNG decoder against libpng: PngSuite and generated images pixel by pixel, the
// kinds it refuses, and malformed files.
#include "javax/microedition/lcdui/PngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "java/io/ByteArrayInputStream.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/PngFixtures.h"

using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::PngDecoder;
using krox::test::PngSpec;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes from memory; the Result converts to false on refusal and then carries errorKey and
// errorMessage instead of pixels.
PngDecoder::Result decode(const Bytes& file) {
    return PngDecoder::decode(file.data(), file.size());
}

// Our pixels equal libpng's for every file libpng reads in a supported kind; every
// other file (unsupported kind, or corrupt for libpng) is refused.
void expectLikeLibpng(const Bytes& file, const std::string& name) {
    krox::test::LibpngImage reference = krox::test::decodeWithLibpng(file.data(), file.size());
    PngDecoder::Result ours = decode(file);
    // A file counts as supported only when libpng reads it and the helper returns pixels; an ok
    // read with no pixels is a kind the decoder refuses, and it must then refuse with a non-null
    // key.
    bool supported = reference.ok && !reference.argb.empty();
    if (!supported) {
        EXPECT_FALSE(ours) << name << ": libpng "
                           << (reference.ok ? "reads an unsupported kind" : reference.error);
        EXPECT_NE(ours.errorKey, nullptr) << name;
        return;
    }
    ASSERT_TRUE(ours) << name << ": " << ours.errorMessage;
    ASSERT_EQ(ours.width, reference.width) << name;
    ASSERT_EQ(ours.height, reference.height) << name;
    // Reporting stops after five differing pixels so one bad file does not flood the log; widths
    // and heights were already asserted equal.
    int mismatches = 0;
    for (std::size_t i = 0; i < reference.argb.size() && mismatches < 5; ++i) {
        auto got = static_cast<std::uint32_t>(ours.pixels[static_cast<int>(i)]);
        if (got != reference.argb[i]) {
            ++mismatches;
            ADD_FAILURE() << name << " pixel " << i << ": " << std::hex << got << " libpng "
                          << reference.argb[i];
        }
    }
}

// Returns full paths of the .png files in one directory, sorted for a stable order; a directory
// that cannot be opened gives an empty list, which the callers' size assertions catch.
std::vector<std::string> pngFiles(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // The length check skips a name that is only the extension.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".png")
                names.push_back(directory + "/" + name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PngDecoderTest, PngSuiteMatchesLibpng) {
    std::vector<std::string> files = pngFiles(krox::test::goPngTestData() + "/pngsuite");
    for (const std::string& extra : pngFiles(krox::test::goPngTestData()))
        files.push_back(extra);
    ASSERT_GE(files.size(), 40u) << "PngSuite not found under " << krox::test::goPngTestData()
                                 << "; scripts/deps installs golang-1.19-src";
    int decoded = 0;
    for (const std::string& path : files) {
        Bytes file = krox::test::readFile(path);
        expectLikeLibpng(file, path.substr(path.rfind('/') + 1));
        // Counts files the decoder accepts; expectLikeLibpng has already checked that each refusal
        // matches a libpng failure or unsupported kind.
        decoded += static_cast<bool>(decode(file));
    }
    // basn2c08, basn3p08, basn3p08-trns, basn6a08, the ftb* and ftp* 8-bit colour files,
    // benchRGB, benchPaletted, the two benchNRGBA, invalid-crc32 is greyscale.
    EXPECT_GE(decoded, 15);
}

TEST(PngDecoderTest, GeneratedImagesMatchLibpngForEveryFilterAndSplit) {
    // Two hundred RGB entries with bytes i * 37 + 11 wrapped to 8 bits, so the palette is short of
    // 256 entries.
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 200 * 3; ++i)
        palette.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    // PNG_ALL_FILTERS lets the encoder choose per row, so one file mixes filter types.
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    // The widest rows cross the decoder's batches of rows within a few rows.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {37, 23}, {130, 7}, {9000, 17}};
    // Each generated file takes the next seed, so no two share sample values.
    unsigned seed = 1;
    for (int colourType : {2, 3, 6})
        for (int filter : filters)
            for (auto [w, h] : sizes)
                for (std::size_t idat : {std::size_t(0), std::size_t(7)}) {
                    // The 9000-pixel-wide images are made only with idatSize 0, not split into
                    // 7-byte chunks.
                    if (w > 1000 && idat)
                        continue;
                    PngSpec spec;
                    spec.width = w;
                    spec.height = h;
                    spec.colourType = colourType;
                    spec.filters = filter;
                    spec.idatSize = idat;
                    if (colourType == 3) {
                        spec.palette = palette;
                        // Six tRNS bytes for 200 entries: zero, partial and full alpha on the
                        // first entries, and entries from 6 on have no byte and stay opaque.
                        spec.trns = {0, 0x40, 0x80, 0xC0, 0xFF, 7};
                    }
                    Bytes file = krox::test::encodePng(spec, krox::test::randomSamples(spec, seed++));
                    ASSERT_FALSE(file.empty());
                    expectLikeLibpng(file, "type " + std::to_string(colourType) + " filter " +
                                               std::to_string(filter) + " " + std::to_string(w) + "x" +
                                               std::to_string(h) + " idat " + std::to_string(idat));
                }
}

// Each palette expansion loop this processor runs gives libpng's pixels: PngSuite's
// palette files and generated ones of widths around the 64-pixel blocks, with full,
// short and absent transparency (indices past the palette: the test below).
TEST(PngDecoderTest, EveryPaletteVariantMatchesLibpng) {
    // The selected variant is global; it is saved here and restored at the end so later tests run
    // with it.
    const PngDecoder::Variant chosen = PngDecoder::variant();
    std::vector<std::pair<std::string, Bytes>> files;
    for (const std::string& path : pngFiles(krox::test::goPngTestData() + "/pngsuite")) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.find("3p08") != std::string::npos || name.rfind("ftp", 0) == 0)
            files.emplace_back(name, krox::test::readFile(path));
    }
    ASSERT_GE(files.size(), 4u) << "PngSuite not found under " << krox::test::goPngTestData();
    unsigned seed = 99;
    // Widths 63, 64, 65 and 127 fall on either side of 64-pixel block edges, and 1 and 200 cover a
    // lone pixel and a partial last block.
    for (int entries : {256, 200, 3})
        for (int w : {1, 63, 64, 65, 127, 200}) {
            PngSpec spec;
            spec.width = w;
            spec.height = 5;
            spec.colourType = 3;
            for (int i = 0; i < entries * 3; ++i)
                spec.palette.push_back(static_cast<std::uint8_t>(i * 53 + entries));
            // A 256-entry palette gets 0x5A for every entry, a 200-entry one three bytes, and the
            // 3-entry one no tRNS chunk.
            if (entries != 3)
                spec.trns = entries == 256 ? Bytes(256, 0x5A) : Bytes{0, 0x40, 0x80};
            files.emplace_back("palette of " + std::to_string(entries) + ", width " + std::to_string(w),
                               krox::test::encodePng(spec, krox::test::randomSamples(spec, seed++)));
        }
    int ran = 0;
    for (PngDecoder::Variant v : {PngDecoder::Variant::Scalar, PngDecoder::Variant::Vbmi}) {
        // useVariant returns false for a variant this processor cannot run, which is skipped; ran
        // counts the variants actually checked, and at least one must be.
        if (!PngDecoder::useVariant(v))
            continue;
        ++ran;
        SCOPED_TRACE("variant " + std::to_string(int(v)));
        for (const auto& [name, file] : files)
            expectLikeLibpng(file, name);
    }
    EXPECT_GE(ran, 1);
    EXPECT_TRUE(PngDecoder::useVariant(chosen));
}

TEST(PngDecoderTest, RgbColourKeyBecomesTransparent) {
    PngSpec spec;
    spec.width = 2;
    spec.colourType = 2;
    // An RGB tRNS chunk holds one 16-bit sample per channel, here red 0x10, green 0x20, blue 0x30;
    // only a pixel equal in all three becomes transparent.
    spec.trns = {0, 0x10, 0, 0x20, 0, 0x30};
    Bytes file = krox::test::encodePng(spec, {0x10, 0x20, 0x30, 0x10, 0x20, 0x31});
    PngDecoder::Result image = decode(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(static_cast<std::uint32_t>(image.pixels[0]), 0x00102030u);
    // The second pixel differs in blue by one, so it keeps full alpha.
    EXPECT_EQ(static_cast<std::uint32_t>(image.pixels[1]), 0xFF102031u);
    expectLikeLibpng(file, "colour key");
}

TEST(PngDecoderTest, UnsupportedKindsAreRefused) {
    struct Case {
        int colourType, bitDepth;
        bool interlaced;
        const char* key;
    } cases[] = {
        {0, 8, false, "colour type"}, {4, 8, false, "colour type"}, {2, 16, false, "bit depth"},
        {6, 16, false, "bit depth"},  {3, 4, false, "bit depth"},   {3, 1, false, "bit depth"},
        {2, 8, true, "interlace"},    {6, 8, true, "interlace"},
    };
    // Each case is a 9 × 9 image of a kind the decoder does not take: greyscale or
    // grey-with-alpha, 16-bit samples, palettes under 8 bits, or interlacing; the error key must
    // name which.
    for (const Case& c : cases) {
        PngSpec spec;
        spec.width = 9;
        spec.height = 9;
        spec.colourType = c.colourType;
        spec.bitDepth = c.bitDepth;
        spec.interlaced = c.interlaced;
        // Palette cases get a two-entry PLTE so only the bit depth is wrong.
        if (c.colourType == 3)
            spec.palette = {1, 2, 3, 4, 5, 6};
        Bytes file = krox::test::encodePng(spec, krox::test::randomSamples(spec, 3));
        PngDecoder::Result image = decode(file);
        EXPECT_FALSE(image) << c.colourType << "/" << c.bitDepth;
        EXPECT_STREQ(image.errorKey, c.key) << c.colourType << "/" << c.bitDepth;
        EXPECT_NE(image.errorMessage, nullptr);
    }
}

// ---- Hand-built files ----

void put32(Bytes& out, std::uint32_t v) {
    // Appends v most significant byte first, as PNG stores lengths and CRCs.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends length, four-letter type, data and the CRC-32 of type plus data. Any length other than
// the 0xFFFFFFFF default is written in place of the true size while the data stays as given, so
// tests can forge lengths.
void chunk(Bytes& out, const char* type, const Bytes& data, std::uint32_t length = 0xFFFFFFFF) {
    put32(out, length == 0xFFFFFFFF ? static_cast<std::uint32_t>(data.size()) : length);
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// IHDR data: width, height, bit depth 8, the colour type, then compression, filter and interlace
// method 0.
Bytes header(std::uint32_t w, std::uint32_t h, std::uint8_t colourType) {
    Bytes d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {8, colourType, 0, 0, 0});
    return d;
}

// zlib (or bare deflate) of the raw filtered rows; with Z_SYNC_FLUSH the stream does
// not end.
Bytes compress(const Bytes& raw, bool bare = false, int flush = Z_FINISH) {
    z_stream z{};
    // Window bits -15 give raw deflate with no zlib header or Adler-32 trailer; 15 gives a zlib
    // stream.
    deflateInit2(&z, 9, Z_DEFLATED, bare ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    // Sized by deflateBound so one deflate call writes all output; the vector is then cut to the
    // bytes produced.
    Bytes out(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes signature() {
    return Bytes(PngDecoder::SIGNATURE, PngDecoder::SIGNATURE + 8);
}

// A 2 × 2 palette image with the given PLTE and tRNS chunks (in that order) and rows.
Bytes paletteFile(const std::vector<Bytes>& before, const Bytes& rows, const std::vector<Bytes>& after = {}) {
    // before and after alternate chunk type and chunk data, so each list is walked two entries at
    // a time and must hold an even number of them.
    Bytes file = signature();
    chunk(file, "IHDR", header(2, 2, 3));
    for (std::size_t i = 0; i < before.size(); i += 2)
        chunk(file, reinterpret_cast<const char*>(before[i].data()), before[i + 1]);
    chunk(file, "IDAT", compress(rows));
    for (std::size_t i = 0; i < after.size(); i += 2)
        chunk(file, reinterpret_cast<const char*>(after[i].data()), after[i + 1]);
    chunk(file, "IEND", {});
    return file;
}

// Copies the four letters plus the literal's terminating zero; paletteFile passes this buffer back
// to chunk as a type, which reads only its first four bytes.
Bytes name(const char* type) {
    return Bytes(type, type + 5);
}

// Pixels as unsigned ARGB so they compare against hex literals.
std::vector<std::uint32_t> pixelsOf(const PngDecoder::Result& image) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < image.pixels->length; ++i)
        out.push_back(static_cast<std::uint32_t>(image.pixels[i]));
    return out;
}

TEST(PngDecoderTest, PaletteAlphaAndOutOfRangeIndices) {
    const PngDecoder::Variant chosen = PngDecoder::variant();
    for (PngDecoder::Variant v : {PngDecoder::Variant::Scalar, PngDecoder::Variant::Vbmi}) {
        if (!PngDecoder::useVariant(v))
            continue;
        SCOPED_TRACE("variant " + std::to_string(int(v)));
        // Entries are (10,20,30), (40,50,60), (70,80,90), (100,110,120); rows 0,0,1 and 0,2,3 are
        // filter 0 then two indices, so entry 0 gets alpha 0, entry 1 alpha 0x80, and entries 2
        // and 3, with no tRNS byte, stay opaque.
        Bytes plte = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
        // Four entries, two transparency bytes; index 7 lies past the palette.
        PngDecoder::Result image =
            decode(paletteFile({name("PLTE"), plte, name("tRNS"), {0x00, 0x80}}, {0, 0, 1, 0, 2, 3}));
        ASSERT_TRUE(image) << image.errorMessage;
        EXPECT_EQ(pixelsOf(image),
                  (std::vector<std::uint32_t>{0x000A141E, 0x8028323C, 0xFF46505A, 0xFF646E78}));
        // Out of range: opaque black, as libpng expands them (its palette is 256 black
        // entries); transparency bytes past the palette do not count.
        image = decode(
            paletteFile({name("PLTE"), plte, name("tRNS"), {1, 2, 3, 4, 5, 6, 7, 8}}, {0, 7, 255, 0, 3, 0}));
        // Row 0 holds indices 7 and 255, row 1 holds 3 and 0; tRNS gives entry 3 alpha 4 and entry
        // 0 alpha 1, while its last four bytes fall past the four entries.
        ASSERT_TRUE(image);
        EXPECT_EQ(pixelsOf(image),
                  (std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0x04646E78, 0x010A141E}));
    }
    EXPECT_TRUE(PngDecoder::useVariant(chosen));
}

TEST(PngDecoderTest, LaterPaletteReplacesTheFirstAndKeepsTheStreamInStep) {
    // A second, longer PLTE and tRNS: read whole, so the chunks after them still parse.
    Bytes file = paletteFile({name("PLTE"),
                              {1, 1, 1},
                              name("tRNS"),
                              {0x11},
                              name("PLTE"),
                              {2, 2, 2, 3, 3, 3},
                              name("tRNS"),
                              {0x22, 0x33}},
                             {0, 0, 1, 0, 1, 0});
    // The second PLTE and tRNS win: rows give indices 0,1 then 1,0, so entry 0 maps to 0x22020202
    // and entry 1 to 0x33030303.
    PngDecoder::Result image = decode(file);
    ASSERT_TRUE(image) << image.errorMessage;
    EXPECT_EQ(pixelsOf(image), (std::vector<std::uint32_t>{0x22020202, 0x33030303, 0x33030303, 0x22020202}));
}

TEST(PngDecoderTest, StaleCrcsAncillaryChunksAndChunkOrder) {
    // Ancillary tEXt and an empty zTXt around PLTE must be passed over.
    Bytes plte = {10, 20, 30, 40, 50, 60};
    Bytes file =
        paletteFile({name("tEXt"), {'a', 0, 'b'}, name("PLTE"), plte, name("zTXt"), {}}, {0, 1, 0, 0, 0, 1});
    // Rewrite the palette in place: same length, CRC left stale.
    auto at = std::search(file.begin(), file.end(), plte.begin(), plte.end());
    ASSERT_NE(at, file.end());
    // The first red byte becomes 0xEE while the PLTE CRC stays as written; pixel values 0xFFEE141E
    // show the decoder accepted the chunk and used the changed byte.
    at[0] = 0xEE;
    PngDecoder::Result image = decode(file);
    ASSERT_TRUE(image) << image.errorMessage;
    EXPECT_EQ(pixelsOf(image), (std::vector<std::uint32_t>{0xFF28323C, 0xFFEE141E, 0xFFEE141E, 0xFF28323C}));

    // IHDR after IDAT, and no IEND at all.
    Bytes late = signature();
    // PLTE and IDAT precede IHDR and no IEND follows; row 0 holds indices 1,1, so pixel 0 is entry
    // 1.
    chunk(late, "PLTE", plte);
    chunk(late, "IDAT", compress({0, 1, 1, 0, 0, 0}));
    chunk(late, "IHDR", header(2, 2, 3));
    image = decode(late);
    ASSERT_TRUE(image) << image.errorMessage;
    EXPECT_EQ(pixelsOf(image)[0], 0xFF28323Cu);
}

TEST(PngDecoderTest, CgBIIsBareDeflateInBlueGreenRedOrder) {
    // 2 × 1 RGBA with premultiplied colours, stored B, G, R, A.
    Bytes rows = {0, 0x30, 0x20, 0x10, 0x80, 0x03, 0x02, 0x01, 0xFF};
    Bytes file = signature();
    // CgBI comes first, before IHDR; its four data bytes are copied as given.
    chunk(file, "CgBI", {0x50, 0x00, 0x20, 0x06});
    chunk(file, "IHDR", header(2, 1, 6));
    chunk(file, "IDAT", compress(rows, true));
    chunk(file, "IEND", {});
    PngDecoder::Result image = decode(file);
    ASSERT_TRUE(image) << image.errorMessage;
    // Bytes 30 20 10 80 read as blue, green, red, alpha give 0x80102030: channels are only
    // reordered, not divided by alpha.
    EXPECT_EQ(pixelsOf(image), (std::vector<std::uint32_t>{0x80102030, 0xFF010203}));

    Bytes standard = signature(); // the same file without CgBI has a zlib header to find
    chunk(standard, "IHDR", header(2, 1, 6));
    chunk(standard, "IDAT", compress(rows, true));
    EXPECT_FALSE(decode(standard));
}

TEST(PngDecoderTest, MalformedFilesFailCleanly) {
    Bytes rows = {0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes file;
        const char* key;
    };
    std::vector<Case> cases;
    // Each case is the signature plus whatever chunks the body appends, paired with the key the
    // decoder must report.
    auto build = [&](const char* what, const char* key, auto&& body) {
        Bytes file = signature();
        body(file);
        cases.push_back({what, file, key});
    };
    build("no header", "header", [&](Bytes& f) { chunk(f, "IDAT", compress(rows)); });
    build("width × height overflows", "size", [&](Bytes& f) {
        // 0x7FFFFFFF squared is far beyond an int pixel count, and the key must be size.
        chunk(f, "IHDR", header(0x7FFFFFFF, 0x7FFFFFFF, 6));
        chunk(f, "IDAT", compress(rows));
    });
    build("huge size, tiny data", "truncated", [&](Bytes& f) {
        // A 16384 × 16384 RGBA size is accepted as a size, but the six row bytes cannot fill it,
        // so the key is truncated.
        chunk(f, "IHDR", header(16384, 16384, 6));
        chunk(f, "IDAT", compress(rows));
    });
    build("zero width", "size", [&](Bytes& f) {
        chunk(f, "IHDR", header(0, 2, 2));
        chunk(f, "IDAT", compress(rows));
    });
    build("palette image without PLTE", "palette", [&](Bytes& f) {
        chunk(f, "IHDR", header(2, 2, 3));
        chunk(f, "IDAT", compress(rows));
    });
    build("filter type 5", "filter", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 2, 2));
        // The second row's filter byte is 5; PNG defines filter types 0 to 4.
        chunk(f, "IDAT", compress({0, 1, 2, 3, 5, 1, 2, 3}));
    });
    build("too little image data", "truncated", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 3, 2));
        // 1 × 3 RGB needs three rows of 4 bytes but only one is supplied.
        chunk(f, "IDAT", compress({0, 1, 2, 3}));
    });
    build("corrupt deflate", "deflate", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 1, 2));
        chunk(f, "IDAT", {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF});
    });
    build("wrong Adler-32", "deflate", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 1, 2));
        Bytes data = compress({0, 1, 2, 3});
        // The last byte of a zlib stream is part of its Adler-32 trailer, so this flip leaves
        // every row intact and only the checksum wrong.
        data.back() ^= 1;
        chunk(f, "IDAT", data);
    });
    build("wrong Adler-32 in an IDAT after the rows", "deflate", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 1, 2));
        Bytes data = compress({0, 1, 2, 3});
        data.back() ^= 1;
        // The trailer's four bytes go in a second IDAT read after every row is complete; the
        // checksum there must still be checked.
        chunk(f, "IDAT", Bytes(data.begin(), data.end() - 4));
        chunk(f, "IDAT", Bytes(data.end() - 4, data.end()));
    });
    build("stream that does not end", "truncated", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 1, 2));
        // Every row is present, yet the key is truncated because the stream has no end.
        chunk(f, "IDAT", compress({0, 1, 2, 3}, false, Z_SYNC_FLUSH));
    });
    build("bare stream that does not end", "truncated", [&](Bytes& f) {
        chunk(f, "CgBI", {0x50, 0x00, 0x20, 0x06});
        chunk(f, "IHDR", header(1, 1, 2));
        chunk(f, "IDAT", compress({0, 1, 2, 3}, true, Z_SYNC_FLUSH));
    });
    build("IDAT longer than the file", "truncated", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 1, 2));
        Bytes data = compress({0, 1, 2, 3});
        // The length field claims 1000 bytes while far fewer follow.
        chunk(f, "IDAT", data, 1000);
    });
    build("chunk length above 2^31", "truncated", [&](Bytes& f) {
        chunk(f, "IHDR", header(1, 1, 2));
        // 0x80000001 exceeds the 2^31 − 1 limit PNG puts on chunk lengths; the expected key is
        // still truncated.
        chunk(f, "IDAT", compress({0, 1, 2, 3}), 0x80000001);
    });
    for (const Case& c : cases) {
        PngDecoder::Result image = decode(c.file);
        EXPECT_FALSE(image) << c.what;
        EXPECT_STREQ(image.errorKey, c.key) << c.what;
    }
    // Three bytes are too few for a signature; a null pointer with size 0 gives the same key.
    EXPECT_STREQ(decode(Bytes{1, 2, 3}).errorKey, "signature");
    EXPECT_STREQ(PngDecoder::decode(nullptr, 0).errorKey, "signature");
}

TEST(PngDecoderTest, SurplusDataOfAStreamThatEndsWellIsIgnored) {
    // Two rows for a 1 × 1 image: the second row, 0,4,5,6, is surplus and must be ignored once the
    // stream ends correctly.
    Bytes rows = {0, 1, 2, 3, 0, 4, 5, 6};
    for (bool bare : {false, true}) {
        Bytes file = signature();
        if (bare)
            chunk(file, "CgBI", {0x50, 0x00, 0x20, 0x06});
        chunk(file, "IHDR", header(1, 1, 2));
        chunk(file, "IDAT", compress(rows, bare));
        chunk(file, "IEND", {});
        PngDecoder::Result image = decode(file);
        ASSERT_TRUE(image) << image.errorMessage;
        // With CgBI the bytes 1, 2, 3 are blue, green, red, giving 0xFF030201; without it
        // 0xFF010203. Only the plain file is also compared with libpng.
        EXPECT_EQ(pixelsOf(image), std::vector<std::uint32_t>{bare ? 0xFF030201u : 0xFF010203u});
        if (!bare)
            expectLikeLibpng(file, "surplus rows");
    }
}

// The pixels Image::createImage reads from a stream, or nothing when it refuses.
std::optional<std::vector<std::uint32_t>> streamedPixels(const Bytes& file) {
    // Copies the file into a Java byte array so createImage reads it through ByteArrayInputStream
    // rather than from memory through PngDecoder::decode.
    auto bytes = com::velmora::memory::ArrayReference<std::int8_t>::create(static_cast<int>(file.size()));
    std::memcpy(bytes->elements, file.data(), file.size());
    com::velmora::memory::Reference<Image> image = Image::createImage(
        com::velmora::memory::Reference<java::io::InputStream>(new java::io::ByteArrayInputStream(bytes)));
    if (!image)
        return std::nullopt;
    auto out = com::velmora::memory::ArrayReference<int>::create(image->getWidth() * image->getHeight());
    image->getRGB(out, 0, image->getWidth(), 0, 0, image->getWidth(), image->getHeight());
    return std::vector<std::uint32_t>(reinterpret_cast<const std::uint32_t*>(out->elements),
                                      reinterpret_cast<const std::uint32_t*>(out->elements) + out->length);
}

// One bit flipped in the image data, at the start, middle and end of the compressed
// data (where the trailer sits): each file is refused, or decodes (from memory and from
// a stream alike) to libpng's pixels of the intact file. Damaged data can still yield
// every row, so this holds only when the stream's end and checksum are checked
// (libpng itself takes a wrong checksum after the last row as a warning).
TEST(PngDecoderTest, DamagedImageDataIsRefusedOrDecodesToTheIntactPixels) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const char* name : {"basn2c08", "basn3p08", "basn6a08", "ftbrn2c08"})
        files.emplace_back(name,
                           krox::test::readFile(krox::test::goPngTestData() + "/pngsuite/" + name + ".png"));
    PngSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.idatSize = 100; // the trailer in an IDAT chunk of its own or split across two
    files.emplace_back("generated, IDAT of 100 bytes",
                       krox::test::encodePng(spec, krox::test::randomSamples(spec, 3)));
    int refused = 0, decoded = 0;
    for (const auto& [name, file] : files) {
        ASSERT_GT(file.size(), 8u) << name << "; scripts/deps installs golang-1.19-src";
        // Where each byte of the image data sits in the file.
        std::vector<std::size_t> data;
        // Walks chunks after the 8-byte signature, each 12 bytes of length, type and CRC plus its
        // data, recording the file position of every IDAT data byte, so data[k] is byte k of the
        // concatenated compressed stream; it stops once fewer than 12 bytes remain.
        for (std::size_t at = 8; at + 12 <= file.size();) {
            std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                 std::size_t(file[at + 2]) << 8 | file[at + 3];
            if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
                for (std::size_t i = 0; i < length; ++i)
                    data.push_back(at + 8 + i);
            at += 12 + length;
        }
        const std::size_t n = data.size();
        // More than 40 compressed bytes keep every offset chosen below in range.
        ASSERT_GT(n, 40u) << name;
        const std::vector<std::uint32_t> intact = krox::test::decodeWithLibpng(file.data(), file.size()).argb;
        ASSERT_FALSE(intact.empty()) << name;
        // Offset 2 is just past the two-byte zlib header, n/4 to 3n/4 are mid-stream, n−4 and n−2
        // lie in the four-byte Adler-32 trailer, and n−9 to n−5 are the last deflate bytes before
        // it.
        for (std::size_t offset :
             {std::size_t(2), n / 4, n / 2, 3 * n / 4, n - 9, n - 7, n - 6, n - 5, n - 4, n - 2})
            for (int bit = 0; bit < 8; ++bit) {
                Bytes damaged = file;
                damaged[data[offset]] ^= static_cast<std::uint8_t>(1 << bit);
                std::string what =
                    name + " data byte " + std::to_string(offset) + " bit " + std::to_string(bit);
                PngDecoder::Result ours = decode(damaged);
                std::optional<std::vector<std::uint32_t>> streamed = streamedPixels(damaged);
                // Memory and stream decoding must agree on whether the damaged file is accepted.
                EXPECT_EQ(static_cast<bool>(ours), streamed.has_value()) << what;
                if (!ours) {
                    EXPECT_NE(ours.errorKey, nullptr) << what;
                    ++refused;
                    continue;
                }
                // Only a flip that changes no decoded byte (in unused bits) may pass.
                EXPECT_EQ(pixelsOf(ours), intact) << what;
                if (streamed) {
                    EXPECT_EQ(*streamed, intact) << what;
                }
                ++decoded;
            }
    }
    // The counts go to the test report only; no bound is asserted on them.
    RecordProperty("refused", refused);
    RecordProperty("decoded", decoded);
}

TEST(PngDecoderTest, EveryTruncationOfAFileIsRefusedOrWhole) {
    PngSpec spec;
    spec.width = 13;
    spec.height = 11;
    spec.colourType = 6;
    spec.idatSize = 64;
    Bytes file = krox::test::encodePng(spec, krox::test::randomSamples(spec, 9));
    std::vector<std::uint32_t> whole = pixelsOf(decode(file));
    // Every prefix from zero bytes to one short of the whole file is decoded from memory against
    // the intact file's pixels.
    for (std::size_t size = 0; size < file.size(); ++size) {
        PngDecoder::Result image = PngDecoder::decode(file.data(), size);
        if (image) { // only the IEND chunk (or the last CRC) may be missing
            EXPECT_EQ(pixelsOf(image), whole) << size;
        } else {
            EXPECT_NE(image.errorKey, nullptr);
        }
    }
}

TEST(PngDecoderTest, ReverseFilterMatchesTheRowFilters) {
    // Every filter type on random rows, rebuilt byte by byte with the reference form
    // and by the decoder, must agree.
    std::mt19937 random(5);
    for (int bpp : {1, 3, 4}) {
        // stride adds the filter-type byte at the start of each row.
        int width = 9, height = 6, rowBytes = width * bpp, stride = rowBytes + 1;
        Bytes raw(static_cast<std::size_t>(stride * height));
        for (int y = 0; y < height; ++y) {
            // Filter types cycle through 0 to 4 row by row, shifted by bpp so each size starts on
            // a different type; the rest of each row is random.
            raw[static_cast<std::size_t>(y * stride)] = static_cast<std::uint8_t>((y + bpp) % 5);
            for (int i = 1; i < stride; ++i)
                raw[static_cast<std::size_t>(y * stride + i)] = static_cast<std::uint8_t>(random());
        }
        Bytes reference = raw;
        // Rebuilds the reference in place, left to right and top to bottom, so each call sees
        // already rebuilt left and upper bytes; the pointer passed is row 0's first data byte,
        // past its filter byte.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < rowBytes; ++x)
                PngDecoder::ReverseFilter(reference[static_cast<std::size_t>(y * stride)],
                                          reference.data() + 1, x, y, bpp, stride);
        // One byte per pixel makes a palette image, three RGB, four RGBA.
        std::uint8_t colourType = bpp == 1 ? 3 : bpp == 3 ? 2 : 6;
        Bytes file = signature();
        chunk(file, "IHDR",
              header(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), colourType));
        Bytes identity;
        // Entry i is red i with green and blue 0, so a palette pixel's red equals its rebuilt
        // index, and 256 entries leave no index out of range.
        for (int i = 0; i < 256; ++i)
            identity.insert(identity.end(), {static_cast<std::uint8_t>(i), 0, 0});
        // The RGB and RGBA files carry this PLTE too and must still decode.
        chunk(file, "PLTE", identity);
        chunk(file, "IDAT", compress(raw));
        PngDecoder::Result image = decode(file);
        ASSERT_TRUE(image) << image.errorMessage;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = reference.data() + 1 + y * stride + x * bpp;
                // Palette pixels are opaque with red equal to the index, RGB pixels opaque, and
                // RGBA pixels take their fourth byte as alpha.
                std::uint32_t expected =
                    bpp == 1   ? 0xFF000000u | static_cast<std::uint32_t>(p[0]) << 16
                    : bpp == 3 ? 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2]
                               : static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
                EXPECT_EQ(static_cast<std::uint32_t>(image.pixels[y * width + x]), expected)
                    << bpp << " " << x << "," << y;
            }
    }
    std::uint8_t byte[1] = {42};
    // Filter type 5 is expected to return 0 and leave the byte unchanged.
    EXPECT_EQ(PngDecoder::ReverseFilter(5, byte, 0, 0, 1, 1), 0);
    EXPECT_EQ(byte[0], 42);
}

} // namespace
