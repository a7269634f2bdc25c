/*
 * Tests for the outfit bundle tool. They cover drawing primitives onto an indexed canvas, and
 * compiling outfit source text into PNGs, image specs, palettes and one record per outfit id. They
 * also cover errors that name the source file and line, sliced pictures, handed-over sheets,
 * checks that refuse malformed tables, and the sample sources. The fixture writes each source into
 * its own temporary directory and pads it with an "unused" line, so every id counts as defined.
 * Then bundle::Outfits reads and compiles it. Error texts lose the directory prefix, so
 * expectations can say "o.txt:12:" whatever the temporary path is.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "javax/microedition/lcdui/PngDecoder.h"
#include "platform/PngWriter.h"
#include "tools/bundle/Outfits.h"
#include "tools/bundle/Picture.h"

namespace fs = std::filesystem;
using bundle::Error;
using bundle::OutfitTables;

namespace {

class BundleOutfitsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps two test processes running at once from writing into
        // the same directory.
        dir = fs::temp_directory_path() / ("krox-outfits-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // remove_all deletes the directory with everything written into it, so no source survives from
    // one test to the next.
    void TearDown() override { fs::remove_all(dir); }

    // Each call overwrites the file of that name, so compiling again with "o.txt" replaces the
    // previous source. The full path is returned because readSource takes a path.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Outfit sources with every id the text does not define listed as unused.
    std::string complete(const std::string& text, const std::set<int>& defined) {
        // Every id from 0 to kOutfitCount - 1 not in `defined` is collected. For example, defined
        // {0, 1} yields " 2 3 4 ..." up to the last id, so compile never fails for ids a test
        // leaves out.
        std::string unused;
        for (int id = 0; id < bundle::kOutfitCount; ++id)
            if (!defined.count(id))
                unused += " " + std::to_string(id);
        // The leading newline starts the "unused" line on a line of its own even when the text has
        // no final newline. When it does, this adds one blank line, which shifts the line number
        // of "unused" by one.
        return text + "\nunused" + unused + "\n";
    }
    // Reads the completed source from one file and compiles it. Any source error is thrown as
    // bundle::Error.
    OutfitTables compile(const std::string& text, const std::set<int>& defined) {
        bundle::Outfits outfits;
        outfits.readSource(write("o.txt", complete(text, defined)));
        return outfits.compile();
    }
    // The error of compiling, without the temporary directory; "" when it compiles.
    std::string errorOf(const std::string& text, const std::set<int>& defined) {
        // Only bundle::Error is caught; any other exception escapes and fails the test.
        try {
            compile(text, defined);
        } catch (const Error& e) {
            std::string what = e.what();
            // Every occurrence of the directory plus its slash is erased, so
            // "/tmp/krox-outfits-test-42/o.txt:12: ..." becomes "o.txt:12: ...". Searching again
            // after each erase also handles messages that name the file twice.
            for (std::size_t at; (at = what.find(dir.string() + "/")) != std::string::npos;)
                what.erase(at, dir.string().size() + 1);
            return what;
        }
        return "";
    }
    // Set in SetUp and removed in TearDown; every file a test writes goes here.
    fs::path dir;
};

const char* const kPalettes = "palette p\n"
                              "  clear 0x00000000\n"
                              "  a 0x102030\n"
                              "  b 0x80405060\n"
                              "palette q from p\n"
                              "  a 0xFF0000\n"
                              "  b 0x80FFFFFF\n";

// [SECTION] Drawing

TEST(BundlePictureTest, PrimitivesCoverPixelsWhoseCentresTheyContain) {
    // The canvas stores palette indices, so the colours only need to differ; index 0, 1, 2 print
    // as '.', 'a', 'b' below.
    bundle::Palette palette;
    palette.name = "t";
    palette.names = {"clear", "a", "b"};
    palette.colours = {0, 0xFF000001, 0xFF000002};
    std::map<std::string, bundle::Recipe> shapes;
    // Splits each text into whitespace-separated words, numbers the lines from 1 under file "t",
    // and parses each one as a single primitive.
    auto parse = [](std::vector<std::string> lines) {
        bundle::Recipe recipe;
        int n = 0;
        for (const std::string& text : lines) {
            bundle::Line line{"t", ++n, {}};
            std::istringstream in(text);
            for (std::string w; in >> w;)
                line.words.push_back(w);
            recipe.push_back(bundle::parsePrimitive(line));
        }
        return recipe;
    };
    // A 2 x 2 shape: a on both pixels of the top row, b in the bottom-left pixel. The "draw" cases
    // below transform it.
    shapes["corner"] = parse({"rect 0 0 2 1 a", "rect 0 1 1 1 b"});
    struct Case {
        std::vector<std::string> recipe;
        int width, height;
        std::string expected; // rows, '.' clear, 'a', 'b'
    } cases[] = {
        {{"rect 1 1 2 2 a"},
         4,
         4,
         "...."
         ".aa."
         ".aa."
         "...."},
        {{"circle 2 2 1.6 a"},
         4,
         4,
         ".aa."
         "aaaa"
         "aaaa"
         ".aa."},
        {{"ring 2.5 2.5 1 2.2 a"},
         5,
         5,
         "..a.."
         ".aaa."
         "aa.aa"
         ".aaa."
         "..a.."},
        {{"poly b 0,0 4,0 0,4"},
         4,
         4,
         "bbb."
         "bb.."
         "b..."
         "...."},
        {{"vgrad 0 0 2 4 a b"}, 2, 4, "aaaabbbb"},
        {{"hgrad 0 0 4 1 a b a b"}, 4, 1, "abab"},
        {{"fill a", "clip 1 0 2 2", "fill b", "noclip", "rect 0 1 1 1 b"},
         4,
         2,
         "abba"
         "bbba"},
        {{"rrect 0 0 5 5 2 a"},
         5,
         5,
         ".aaa."
         "aaaaa"
         "aaaaa"
         "aaaaa"
         ".aaa."},
        {{"line 0 1.5 4 1.5 1 a"},
         4,
         3,
         "...."
         "aaaa"
         "...."},
        {{"draw corner"},
         3,
         3,
         "aa."
         "b.."
         "..."},
        {{"draw corner rot90"},
         3,
         3,
         ".ba"
         "..a"
         "..."},
        {{"draw corner flipy at 1 0 a=b b=a"},
         3,
         3,
         "..."
         ".a."
         ".bb"},
    };
    // Each case gets a fresh canvas; pixels a case leaves untouched read as '.' in the expected
    // rows. Circle example: the centre (1.5, 0.5) lies 1.58 from (2, 2), inside radius 1.6, but
    // (0.5, 0.5) lies 2.12 away, so row 0 is ".aa.".
    for (const Case& c : cases) {
        bundle::Canvas canvas(c.width, c.height);
        bundle::drawRecipe(canvas, parse(c.recipe), palette, shapes);
        std::string got;
        // Pixels are read row by row, matching the expected strings written as consecutive rows.
        for (std::uint8_t index : canvas.pixels)
            got += ".ab"[index];
        // On a mismatch, the first recipe line names the failing case.
        EXPECT_EQ(got, c.expected) << c.recipe[0];
    }

    bundle::Canvas canvas(3, 2);
    // A shape that draws itself must be refused rather than recursed into.
    shapes["loop"] = parse({"draw loop"});
    EXPECT_THROW(bundle::drawRecipe(canvas, parse({"draw loop"}), palette, shapes), Error);
    // The same rot90 that drew in the 3 x 3 canvas above is refused on this 3 x 2 one.
    EXPECT_THROW(bundle::drawRecipe(canvas, parse({"draw corner rot90"}), palette, shapes),
                 Error); // not square
    EXPECT_THROW(bundle::drawRecipe(canvas, parse({"fill c"}), palette, shapes), Error);
}

// [SECTION] Compiling

TEST_F(BundleOutfitsTest, SpecsOfSharedPngsComeOutAdjacentInDataOrder) {
    // Outfit 1 shares outfit 0's images recoloured by q, outfit 4 shares them with p and no
    // frames, and outfit 5 shares outfit 1's images with explicit frames. Outfit 3 keeps its own
    // colours because it has no recolour line.
    OutfitTables t = compile(std::string(kPalettes) + "outfit 0 Pair\n"
                                                      "  anchor bottom-right\n"
                                                      "  offset -3 4\n"
                                                      "  size 2 1\n"
                                                      "  colours p\n"
                                                      "  recolour p\n"
                                                      "  image\n"
                                                      "    rect 0 0 1 1 a\n"
                                                      "  image\n"
                                                      "    fill b\n"
                                                      "outfit 1 PairInRed\n"
                                                      "  anchor centre\n"
                                                      "  duration 0x85\n"
                                                      "  recolour q\n"
                                                      "  images of 0\n"
                                                      "outfit 3 Still\n"
                                                      "  tile 16 8\n"
                                                      "  size 1 1\n"
                                                      "  colours p\n"
                                                      "  image\n"
                                                      "    fill a\n"
                                                      "outfit 4 Frames\n"
                                                      "  noframes\n"
                                                      "  images of 0\n"
                                                      "  recolour p\n"
                                                      "outfit 5 Explicit\n"
                                                      "  duration 0x0A\n"
                                                      "  frame 1 transform 2 at -1 2\n"
                                                      "  frame 0\n"
                                                      "  recolour q\n"
                                                      "  images of 1\n",
                             {0, 1, 3, 4, 5});
    // Outfits 1, 4 and 5 add no PNGs, since they only take images of other outfits.
    ASSERT_EQ(t.pngs.size(), 4u); // the pair, the blank shared by the unused ids, the still
    ASSERT_EQ(t.specs.size(), 6u);
    std::vector<std::pair<int, int>> specs;
    for (const OutfitTables::Spec& s : t.specs)
        specs.emplace_back(s.dataIndex, s.palette);
    // Specs of one PNG sit next to each other: PNG 0 under p then q, PNG 1 under p then q. 0x7FFF
    // marks a spec that keeps the PNG's own colours, as the blank and the still do.
    EXPECT_EQ(specs,
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0x7FFF}, {3, 0x7FFF}}));
    ASSERT_EQ(t.palettes.size(), 2u);
    EXPECT_EQ(t.palettes[1].name, "q");
    // One record for every id, defined or listed as unused.
    ASSERT_EQ(t.records.size(), 112u);

    using V = std::vector<std::int16_t>;
    // palette, anchor, duration, dx, dy, tile w, h, F, frames..., M, specs...
    EXPECT_EQ(t.records[0].values, (V{0, 40, 1, -3, 4, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 2}));
    EXPECT_EQ(t.records[1].values, (V{1, 3, 0x85, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 3}));
    EXPECT_EQ(t.records[2].values, (V{0x7FFF, 3, 0, 0, 0, 0, 0, 0, 1, 4}));   // unused: the blank
    EXPECT_EQ(t.records[3].values, (V{0x7FFF, 20, 0, 0, 0, 16, 8, 0, 1, 5})); // one image: no frames
    EXPECT_EQ(t.records[4].values, (V{0, 20, 0, 0, 0, 0, 0, 0, 2, 0, 2}));
    // The explicit frames keep their source order. "frame 1 transform 2 at -1 2" becomes 1, 2, -1,
    // 2. Outfit 1's images under q give specs 1 and 3.
    EXPECT_EQ(t.records[5].values, (V{1, 20, 0x0A, 0, 0, 0, 0, 2, 1, 2, -1, 2, 0, 0, 0, 0, 2, 1, 3}));

    // The outfit file: header, specs, N and the spare byte, then the records.
    std::vector<std::uint8_t> file = bundle::packOutfitFile(t);
    // The minimum size is 3 header bytes, 2 for the spec count, 6 specs of 3 bytes, the 2-byte
    // record count plus the spare byte, and record 0's 19 values of 2 bytes.
    ASSERT_GE(file.size(), 3u + 2 + 18 + 3 + 38u);
    EXPECT_EQ(file[3] << 8 | file[4], 6);
    // Each spec takes three bytes with its data index in the last two, big-endian. Spec 4 starts
    // at 5 + 3 * 4 = 17, so its index is read from bytes 18 and 19.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 5, file.begin() + 11),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0})); // specs 0 and 1: data index 0
    EXPECT_EQ(file[5 + 13] << 8 | file[5 + 14], 2);           // spec 4: data index 2
    // The record count sits right after the 18 spec bytes, at 5 + 18 = 23; the spare byte is 25
    // and records begin at 26.
    EXPECT_EQ(file[23] << 8 | file[24], 112);
    // Values are 16-bit big-endian two's complement: dx -3 packs as 0xFF, 0xFD.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 26, file.begin() + 44),
              (std::vector<std::uint8_t>{0, 0, 0, 40, 0, 1, 0xFF, 0xFD, 0, 4, 0, 0, 0, 0, 0, 2, 0, 0}));
    // Palettes last: p with 3 colours and the alphas up to the last translucent one.
    std::vector<std::uint8_t> tail(file.end() - 2 * (2 + 9 + 2 + 3), file.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0, 3, 0,    0,    0,    0x10, 0x20, 0x30, 0x40, 0x50, 0x60,
                                               0, 3, 0,    0xFF, 0x80, 0,    3,    0,    0,    0,    0xFF,
                                               0, 0, 0xFF, 0xFF, 0xFF, 0,    3,    0,    0xFF, 0x80}));
    // The image file has a 5-byte header, then one 2-byte length per PNG, then the PNG bytes.
    std::vector<std::uint8_t> images = bundle::packImageFile(t);
    EXPECT_EQ(images.size(), 5u + 4 * 2 + t.pngs[0].bytes.size() + t.pngs[1].bytes.size() +
                                 t.pngs[2].bytes.size() + t.pngs[3].bytes.size());
    EXPECT_EQ(images[5] << 8 | images[6], static_cast<int>(t.pngs[0].bytes.size()));
}

TEST_F(BundleOutfitsTest, SourceErrorsNameTheLine) {
    const std::string p = kPalettes; // lines 1-7
    struct Case {
        std::string text;
        std::set<int> defined;
        std::string error;
    } cases[] = {
        {p + "outfit 0 A\n  size 1 1\n  colours p\n  image\n    rect 0 0 1 x a\n",
         {0},
         "o.txt:12: \"x\" is not a number"},
        {p + "outfit 0 A\n  size 1 1\n  colours p\n  image\n    fill c\n",
         {0},
         "o.txt:12: palette \"p\" has no colour \"c\""},
        {p + "outfit 0 A\n  size 1 1\n  colours p\n  image\n    draw nothing\n",
         {0},
         "o.txt:12: unknown shape \"nothing\""},
        {p + "outfit 0 A\n  colours p\n  image\n", {0}, "o.txt:10: the image has no size"},
        {p + "outfit 0 A\n  size 1 1\n  image\n", {0}, "o.txt:10: the image has no palette"},
        {p + "outfit 0 A\n  rect 0 0 1 1 a\n", {0}, "o.txt:9: a drawing primitive outside an image"},
        {p + "outfit 0 A\n  wobble\n", {0}, "o.txt:9: unknown outfit setting \"wobble\""},
        {p + "outfit 0 A\n  blank\noutfit 0 B\n  blank\n", {0}, "o.txt:10: outfit 0 is defined twice"},
        {p + "outfit 112 A\n", {}, "o.txt:8: outfit id 112 is out of range 0 to 111"},
        {p + "outfit 0 A\n", {0}, "o.txt:8: outfit 0 needs exactly one of"},
        {p + "outfit 0 A\n  anchor centre\n", {}, "o.txt:11: outfit 0 is defined twice"}, // also unused
        {p + "outfit 0 A\n  images of 1\noutfit 1 B\n  images of 0\n",
         {0, 1},
         "o.txt:9: \"images of\" goes round in a circle"},
        {p + "outfit 0 A\n  size 1 1\n  colours p\n  frame 2\n  image\n    fill a\n  image\n    fill b\n",
         {0},
         "o.txt:8: a frame shows image 2 of 2"},
        {p + "outfit 0 A\n  size 1 1\n  colours p\n  frame 0\n  image\n    fill a\n",
         {0},
         "o.txt:8: an outfit with frames needs a duration above 0"},
        {p + "outfit 0 A\n  recolour nope\n  blank\n", {0}, "o.txt:8: unknown palette \"nope\""},
        {p + "palette r from nope\n", {}, "o.txt:8: unknown palette \"nope\""},
        {p + "palette p\n", {}, "o.txt:8: palette \"p\" is defined twice"},
        {"  loose 0x000000\n" + p, {}, "o.txt:1: expected a block"},
        {p + "palette r\n  a 12\n", {}, "o.txt:9: \"12\" is not a colour"},
        {p + "sliced 110 S 4 4\n", {}, "o.txt:8: a sliced picture needs four outfit ids"},
        // A PNG of own colours also recoloured by another outfit.
        {p + "outfit 0 A\n  size 1 1\n  colours p\n  image\n    fill a\noutfit 1 B\n  recolour q\n  images "
             "of 0\n",
         {0, 1},
         "o.txt:11: a PNG shared by several image specs is recoloured by each of them, but one keeps its own "
         "colours"},
    };
    // Matching a substring lets the expected text give only the start of a longer message.
    for (const Case& c : cases) {
        std::string error = errorOf(c.text, c.defined);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n-> " << error;
    }
    // Ids left undefined.
    bundle::Outfits outfits;
    outfits.readSource(write("o.txt", p));
    try {
        outfits.compile();
        ADD_FAILURE() << "compiled without outfit 0";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("outfit 0 is not defined"), std::string::npos) << e.what();
    }
}

TEST_F(BundleOutfitsTest, SlicedPicturesAndHandedOverSheets) {
    bundle::Outfits outfits;
    // "sliced 20 Back 4 2" cuts a 4 x 2 picture into four 2 x 1 pieces for ids 20 to 23. Ids 107
    // and 108 are external and wait for a handed-over sheet.
    outfits.readSource(write("o.txt", complete(std::string(kPalettes) + "sliced 20 Back 4 2\n"
                                                                        "  colours p\n"
                                                                        "  rect 2 0 2 1 a\n"
                                                                        "  rect 0 1 2 1 b\n"
                                                                        "outfit 107 Glyphs\n"
                                                                        "  anchor top-left\n"
                                                                        "  external\n"
                                                                        "outfit 108 Later\n"
                                                                        "  external\n",
                                               {20, 21, 22, 23, 107, 108})));
    bundle::HandedOverSheet sheet;
    sheet.width = 2;
    sheet.height = 1;
    // Two opaque white pixels, the second with alpha 128, so the sheet has two distinct colours.
    sheet.rgba = {255, 255, 255, 255, 255, 255, 255, 128};
    sheet.tileWidth = 1;
    sheet.tileHeight = 1;
    sheet.source = "fonts.txt:3";
    // Only external outfits accept a sheet; outfit 20 is sliced.
    EXPECT_THROW(outfits.handOver(20, sheet), Error); // not external
    outfits.handOver(107, sheet);
    OutfitTables t = outfits.compile();

    // v[9] is the first spec only because these records have no frames (F at v[7] is 0). The size
    // is packed as width * 10 + height, so a 2 x 1 PNG gives 21.
    auto pixels = [&](int outfit) {
        const std::vector<std::int16_t>& v = t.records[outfit].values;
        const OutfitTables::Png& png = t.pngs[t.specs[v[9]].dataIndex];
        std::vector<std::uint8_t> out;
        for (std::uint8_t i : png.indices)
            out.push_back(i);
        return std::make_pair(png.width * 10 + png.height, out);
    };
    using P = std::pair<int, std::vector<std::uint8_t>>;
    // The pieces go top-left, top-right, bottom-left, bottom-right. "rect 2 0 2 1 a" fills only
    // the top-right piece (21, index 1), and "rect 0 1 2 1 b" fills only the bottom-left piece
    // (22, index 2).
    EXPECT_EQ(pixels(20), (P{21, {0, 0}})); // 2 x 1 quadrants of the 4 x 2 picture
    EXPECT_EQ(pixels(21), (P{21, {1, 1}}));
    EXPECT_EQ(pixels(22), (P{21, {2, 2}}));
    EXPECT_EQ(pixels(23), (P{21, {0, 0}}));
    EXPECT_EQ(t.records[20].values[1], 20); // quadrants are anchored top-left

    const std::vector<std::int16_t>& glyphs = t.records[107].values;
    EXPECT_EQ(glyphs[5], 1); // tile size from the hand-over
    EXPECT_EQ(glyphs[6], 1);
    const OutfitTables::Png& sheetPng = t.pngs[t.specs[glyphs[9]].dataIndex];
    EXPECT_EQ(sheetPng.source, "fonts.txt:3");
    // Byte 25 of a PNG is the IHDR colour type; 3 means indexed colour, chosen here because the
    // sheet has only two colours.
    EXPECT_EQ(sheetPng.bytes[25], 3); // two colours: a palette PNG
    EXPECT_EQ(sheetPng.colours.size(), 2u);
    // Not handed over: the shared blank placeholder.
    EXPECT_EQ(t.specs[t.records[108].values[9]].dataIndex, t.specs[t.records[0].values[9]].dataIndex);
}

// [SECTION] Checks

TEST_F(BundleOutfitsTest, ChecksRefuseTablesTheGameCannotReadAsIntended) {
    // Every case below changes a copy of these tables, so each one breaks exactly one rule.
    const OutfitTables good = compile(std::string(kPalettes) + "outfit 0 Pair\n"
                                                               "  size 2 1\n"
                                                               "  colours p\n"
                                                               "  recolour p\n"
                                                               "  image\n"
                                                               "    fill a\n"
                                                               "outfit 1 PairInRed\n"
                                                               "  recolour q\n"
                                                               "  images of 0\n",
                                      {0, 1});
    ASSERT_NO_THROW(bundle::checkOutfitTables(good));
    // Specs: 0 (png 0, p), 1 (png 0, q), 2 (blank, own colours).
    auto rgbaPng = [] {
        std::uint8_t pixel[4] = {1, 2, 3, 4};
        return host::encodePng(1, 1, pixel, true);
    };
    // Bytes 24, 25 and 28 of a PNG are IHDR's bit depth, colour type and interlace method, which
    // the cases below alter.
    auto withHeader = [](std::vector<std::uint8_t> png, int at, std::uint8_t value) {
        png[at] = value; // header bytes are not covered by any check of the game
        return png;
    };
    struct Case {
        const char* name;
        std::function<void(OutfitTables&)> change;
        std::string error;
    } cases[] = {
        {"a gap in the data indices", [](OutfitTables& t) { t.specs[2].dataIndex = 3; },
         "image spec 2 has data index 3 after 0"},
        {"spec 0 not at PNG 0", [](OutfitTables& t) { t.specs[0].dataIndex = 1; },
         "image spec 0 does not have data index 0"},
        {"a PNG nobody uses",
         [](OutfitTables& t) {
             OutfitTables::Png extra = t.pngs[1];
             t.pngs.push_back(extra);
         },
         "a PNG that no image spec uses"},
        {"own colours on a shared PNG", [](OutfitTables& t) { t.specs[1].palette = 0x7FFF; },
         "one keeps its own colours"},
        {"a short palette",
         [](OutfitTables& t) {
             t.palettes[1].colours.pop_back();
             t.palettes[1].names.pop_back();
         },
         "palette \"q\" has 2 colours, fewer than the 3 of the PNG"},
        {"a palette changing transparency", [](OutfitTables& t) { t.palettes[1].colours[1] = 0x80FF0000; },
         "palette \"q\" changes the transparency of colour \"a\""},
        {"a recoloured RGBA PNG", [&](OutfitTables& t) { t.pngs[0].bytes = rgbaPng(); },
         "recolours a PNG without PLTE right after IHDR"},
        {"greyscale", [&](OutfitTables& t) { t.pngs[1].bytes = withHeader(t.pngs[1].bytes, 25, 0); },
         "is not an 8-bit, non-interlaced RGB, palette or RGBA image"},
        {"16-bit", [&](OutfitTables& t) { t.pngs[1].bytes = withHeader(t.pngs[1].bytes, 24, 16); },
         "depth 16"},
        {"interlaced", [&](OutfitTables& t) { t.pngs[1].bytes = withHeader(t.pngs[1].bytes, 28, 1); },
         "interlace 1"},
        {"too long",
         [](OutfitTables& t) {
             // The inserted chunk declares length 0xFFF0 and carries that many bytes plus four for
             // its CRC. It goes in just before the 12-byte IEND chunk, which pushes the PNG past
             // 65,535 bytes.
             std::vector<std::uint8_t>& b = t.pngs[1].bytes;
             std::vector<std::uint8_t> text = {0, 0, 0xFF, 0xF0, 't', 'E', 'X', 't'};
             text.resize(8 + 0xFFF0 + 4);
             b.insert(b.end() - 12, text.begin(), text.end());
         },
         "above the 65,535 its length field holds"},
        {"an empty chunk",
         [](OutfitTables& t) {
             // A zero-length tEXt chunk with a zero CRC, placed before IEND.
             std::vector<std::uint8_t>& b = t.pngs[1].bytes;
             std::vector<std::uint8_t> empty = {0, 0, 0, 0, 't', 'E', 'X', 't', 0, 0, 0, 0};
             b.insert(b.end() - 12, empty.begin(), empty.end());
         },
         "has an empty chunk before IEND"},
        {"cut short", [](OutfitTables& t) { t.pngs[1].bytes.pop_back(); }, "ends inside a chunk"},
        {"113 outfits",
         [](OutfitTables& t) {
             // Copying record 5 adds a 113th record.
             OutfitTables::Record extra = t.records[5];
             t.records.push_back(extra);
         },
         "more than 112 outfits"},
        {"a spec index out of range", [](OutfitTables& t) { t.records[0].values.back() = 3; },
         "outfit 0 lists image spec 3 of 3"},
        {"a palette index out of range", [](OutfitTables& t) { t.records[2].values[0] = 2; },
         "outfit 2 names palette 2 of 2"},
        {"a record shorter than its counts", [](OutfitTables& t) { t.records[0].values.pop_back(); },
         "the record's counts do not match its length"},
        {"a frame past the images",
         [](OutfitTables& t) {
             // Outfit 0 has one image and no frames. Setting F to 1 and inserting a frame that
             // shows image 1 points past that single image.
             std::vector<std::int16_t>& v = t.records[0].values;
             v[7] = 1;
             v.insert(v.begin() + 8, {1, 0, 0, 0});
         },
         "frame 0 shows image 1 of 1"},
        {"an outfit's palette unlike its spec's", [](OutfitTables& t) { t.records[0].values[0] = 1; },
         "outfit 0 lists image spec 0, which another outfit recolours differently"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one case's change from leaking into the next.
        OutfitTables t = good;
        c.change(t);
        try {
            bundle::checkOutfitTables(t);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
            // Every message names where the fault was written.
            EXPECT_NE(std::string(e.what()).find("o.txt:"), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// [SECTION] The sample bundle's sources

// The outfits the game names in defaultpkg/Ids.h keep their numbers and names in the
// sources: a renamed or moved one is refused, named by the game's name for it.
TEST_F(BundleOutfitsTest, TheOutfitsTheGameNamesKeepTheirNumbersAndNames) {
    // KROX_SOURCE_DIR must be defined when this test is compiled; it points at the source tree
    // holding the sample outfits.
    const fs::path sources = fs::path(KROX_SOURCE_DIR) / "data/outfits";
    // Each name gets a fresh copy of the sources in which only its first occurrence gets "Renamed"
    // appended. The other files are copied unchanged.
    for (const char* renamed : {"outfit 98 ButtonPattern", "sliced 85 MenuBackground"}) {
        fs::path copy = dir / "sources";
        fs::remove_all(copy);
        fs::create_directories(copy);
        bool found = false;
        for (const auto& entry : fs::directory_iterator(sources)) {
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::size_t at = text.find(renamed);
            if (at != std::string::npos) {
                text.replace(at, std::string(renamed).size(), std::string(renamed) + "Renamed");
                found = true;
            }
            std::ofstream(copy / entry.path().filename()) << text;
        }
        // Guards against the name no longer appearing in the sources, which would make the refusal
        // below meaningless.
        ASSERT_TRUE(found) << renamed;
        bundle::Outfits outfits;
        try {
            // Reading alone must refuse the renamed outfit, before any compile.
            outfits.readSources(copy.string());
            ADD_FAILURE() << renamed << ": accepted";
        } catch (const Error& e) {
            // The game's name is the last word, for example "ButtonPattern", which the message
            // must give as " as ButtonPattern (defaultpkg/Ids.h)".
            std::string name = std::string(renamed).substr(std::string(renamed).rfind(' ') + 1);
            EXPECT_NE(std::string(e.what()).find(" as " + name + " (defaultpkg/Ids.h)"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(BundleOutfitsTest, TheSampleSpritesCompileAndDecode) {
    bundle::Outfits outfits;
    outfits.readSources(std::string(KROX_SOURCE_DIR) + "/data/outfits");
    OutfitTables t = outfits.compile();
    ASSERT_EQ(t.records.size(), 112u);
    for (const OutfitTables::Png& png : t.pngs) {
        std::vector<std::uint8_t> bytes = png.bytes;
        // Every PNG must decode with the game's own decoder at the size the tables record.
        auto decoded = javax::microedition::lcdui::PngDecoder::decode(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded) << png.source << ": " << decoded.errorMessage;
        EXPECT_EQ(decoded.width, png.width) << png.source;
        EXPECT_EQ(decoded.height, png.height) << png.source;
    }
    // A few sizes the screens rely on.
    auto size = [&](int outfit, int image) {
        const std::vector<std::int16_t>& v = t.records[outfit].values;
        // The frames take 4 values each, so the specs start at 9 + 4 * F and `image` selects one
        // of them. With the 8 frames asserted for outfit 106, for example, its specs would start
        // at 41.
        const OutfitTables::Png& png = t.pngs[t.specs[v[9 + 4 * v[7] + image]].dataIndex];
        return std::make_pair(png.width, png.height);
    };
    EXPECT_EQ(size(85, 0), std::make_pair(240, 160));
    EXPECT_EQ(size(93, 0), std::make_pair(294, 140));
    EXPECT_EQ(size(96, 3), std::make_pair(24, 41));
    EXPECT_EQ(size(103, 3), std::make_pair(24, 18));
    EXPECT_EQ(size(105, 6), std::make_pair(12, 12));
    EXPECT_EQ(size(68, 41), std::make_pair(32, 32));
    EXPECT_EQ(t.records[106].values[2], 0x8A);
    EXPECT_EQ(t.records[106].values[7], 8);

    // Set KROX_KEEP_FRAMES to a directory to get a contact sheet of every compiled image written
    // there.
    if (const char* keep = std::getenv("KROX_KEEP_FRAMES")) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba = bundle::renderContactSheet(t, width, height);
        std::string error;
        EXPECT_TRUE(host::writePng(std::string(keep) + "/outfit-contact-sheet.png", width, height,
                                   rgba.data(), false, &error))
            << error;
    }
}

} // namespace
