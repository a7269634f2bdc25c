// The outfit file, the outfit records and the outfit-image kind of the loader, over
// small in-test "/outfits" and "/images" files, through the real Image (its kept
// pixels, no GL); and the sample bundle's sprites loaded whole.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "defaultpkg/AppZEBKROX.h"
#include "javax/microedition/lcdui/Image.h"
#include "platform/PngWriter.h"
#include "support/DatabaseFiles.h"
#include "support/VirtualPlatform.h"
#include "tools/bundle/Fonts.h"
#include "tools/bundle/Outfits.h"

using defaultpkg::AppZEBKROX;
using javax::microedition::lcdui::Image;
using Values = std::vector<std::int16_t>;

namespace {

constexpr std::int16_t OWN = 0x7FFF;

// An outfit record: palette, anchor 20, duration, no offsets or tiles, the frames
// (image reference, transform, dx, dy each) and the image specs.
Values record(std::int16_t palette, std::vector<std::int16_t> specs, std::int16_t duration = 0,
              std::vector<std::int16_t> frames = {}) {
    Values v = {palette, 20, duration, 0, 0, 0, 0, static_cast<std::int16_t>(frames.size() / 4)};
    v.insert(v.end(), frames.begin(), frames.end());
    v.push_back(static_cast<std::int16_t>(specs.size()));
    v.insert(v.end(), specs.begin(), specs.end());
    return v;
}

bundle::Palette palette(std::vector<std::uint32_t> colours) {
    bundle::Palette p;
    p.colours = std::move(colours);
    return p;
}

// A 3 x 1 palette PNG showing colours 0, 1 and 2 of its own palette.
std::vector<std::uint8_t> threeColourPng(std::vector<std::uint32_t> colours) {
    std::uint8_t indices[3] = {0, 1, 2};
    return host::encodePalettePng(3, 1, indices, colours);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::vector<std::uint32_t> kOwn = {0xFFFF0000, 0xFF00FF00, 0x80000080};
const std::vector<std::uint32_t> kOther = {0xFF0000FF, 0xFFFFFF00, 0x80FFFFFF}; // a second PNG's colours

class OutfitLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppZEBKROX::__clinit();
        // Table 6 gives every outfit group 0; the tests pick outfits through the list of
        // additional outfits.
        for (int t = 0; t < 6; ++t)
            database.addBaseTable({1}, {{0}});
        database.addBaseTable({1}, std::vector<std::vector<std::int32_t>>(112, {0}));
        database.install(platform);
        ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    }
    void TearDown() override { AppZEBKROX::__clfinalize(); }

    // Writes the two files; specs are (data index) in order.
    void install(std::vector<int> specDataIndices, std::vector<Values> records,
                 std::vector<bundle::Palette> palettes, std::vector<std::vector<std::uint8_t>> pngs) {
        bundle::OutfitTables t;
        for (int d : specDataIndices)
            t.specs.push_back({d, 0, ""});
        for (Values& v : records)
            t.records.push_back({v, "", ""});
        t.palettes = std::move(palettes);
        for (auto& png : pngs)
            t.pngs.push_back({png, "", 0, 0, {}, {}, {}});
        installFiles(bundle::packOutfitFile(t), bundle::packImageFile(t));
    }
    void installFiles(const std::vector<std::uint8_t>& outfits, const std::vector<std::uint8_t>& images) {
        platform.addResource("outfits", std::string(outfits.begin(), outfits.end()));
        platform.addResource("images", std::string(images.begin(), images.end()));
    }

    // Asks for these outfits and runs the image phase the way the loader does;
    // returns what the preparation counted.
    int load(std::vector<std::int32_t> outfits) {
        auto list = AppZEBKROX::Array<std::int32_t>::create(static_cast<std::int32_t>(outfits.size()));
        for (std::size_t i = 0; i < outfits.size(); ++i)
            list[static_cast<std::int32_t>(i)] = outfits[i];
        AppZEBKROX::_additionalOutfitsToLoad = list;
        int count = AppZEBKROX::_prepareOutfitResourceLoading();
        progressAtStart = AppZEBKROX::progressBar[1];
        for (int steps = 0; count > 0 && !AppZEBKROX::_loadNextImage(); ++steps) {
            if (steps == 10000) {
                ADD_FAILURE() << "the image phase does not end";
                break;
            }
        }
        EXPECT_EQ(AppZEBKROX::_resourceStream, nullptr);
        return count;
    }
    int progressMade() const { return AppZEBKROX::progressBar[1] - progressAtStart; }

    // The ARGB pixels of image k of an outfit; empty when it is not loaded.
    static std::vector<std::uint32_t> pixels(int outfit, int k) {
        AppZEBKROX::Ref<Image> image = AppZEBKROX::getOutfitImage(outfit, k);
        if (image == nullptr)
            return {};
        int w = image->getWidth(), h = image->getHeight();
        auto rgb = AppZEBKROX::Array<int>::create(w * h);
        image->getRGB(rgb, 0, w, 0, 0, w, h);
        return std::vector<std::uint32_t>(rgb->elements, rgb->elements + w * h);
    }
    // Colours as decoded: the palette's colour with the PNG's own alpha.
    static std::vector<std::uint32_t> decoded(const std::vector<std::uint32_t>& rgb,
                                              const std::vector<std::uint32_t>& alphaFrom = kOwn) {
        std::vector<std::uint32_t> out;
        for (std::size_t i = 0; i < rgb.size(); ++i)
            out.push_back((alphaFrom[i] & 0xFF000000u) | (rgb[i] & 0xFFFFFF));
        return out;
    }

    testing_support::VirtualPlatform platform;
    testing_support::DatabaseFiles database;
    int progressAtStart = 0;
};

// [SECTION] The outfit file

TEST_F(OutfitLoadingTest, RecordsSpecsAndPalettesAreReadAsWritten) {
    std::vector<Values> records;
    for (int n = 0; n < 40; ++n)
        records.push_back(record(OWN, {0}));
    records[1] = record(OWN, {0, 1, 2}, 0x85, {0, 0, 0, 0, 5, 2, -3, 4}); // frames refer to images 0 and 5
    records[2] = record(OWN, {1, 2, 0}, 0x05);
    records[4] = record(2, {3});
    records[9] = record(5, {3});
    std::vector<bundle::Palette> palettes;
    for (int p = 0; p < 6; ++p)
        palettes.push_back(palette({0xFF000000u + static_cast<std::uint32_t>(p), 0xFFFFFFFF, 0xFFFFFFFF}));
    palettes[1].colours[0] = 0x40000001; // a transparency chunk of 1 byte
    install({0, 0, 1, 1}, records, palettes, {threeColourPng(kOwn), threeColourPng(kOther)});
    AppZEBKROX::_initOutfitSupport();

    ASSERT_EQ(AppZEBKROX::_outfitImageSpecCount, 4);
    EXPECT_EQ(AppZEBKROX::_outfitImages->length, 4);
    EXPECT_EQ(AppZEBKROX::_outfitImagesToLoad->length, 4);
    const AppZEBKROX::Array<std::int16_t>& r1 = AppZEBKROX::_outfitsShortData[1];
    ASSERT_EQ(r1->length, 4 * 2 + 3 + 9);
    EXPECT_EQ(Values(r1->elements, r1->elements + r1->length), records[1]);
    EXPECT_EQ(r1[2], 0x85); // 50 ms a frame
    EXPECT_EQ(AppZEBKROX::_outfitsShortData[2][2], 0x05);
    EXPECT_EQ(AppZEBKROX::_imageSpecReferenceCount(1), 3);
    EXPECT_EQ(AppZEBKROX::_imageSpecReferenceCount(40), 0);
    for (int n = 40; n < 112; ++n)
        EXPECT_EQ(AppZEBKROX::_outfitsShortData[n], nullptr) << n;

    // Spec 3 is listed by outfit 4 (palette 2) and then outfit 9 (palette 5).
    const AppZEBKROX::Array<std::int8_t>& spec3 = AppZEBKROX::_outfitImageSpecs[3];
    EXPECT_EQ((spec3[0] << 8) | (spec3[1] & 0xFF), 5);
    EXPECT_EQ(AppZEBKROX::_outfitImageDataIndex(3), 1);
    EXPECT_EQ(AppZEBKROX::_outfitImageDataIndex(1), 0);

    ASSERT_EQ(AppZEBKROX::_palettes->length, 6);
    EXPECT_EQ(AppZEBKROX::_palettes[5]->length, 9);
    EXPECT_EQ(AppZEBKROX::_palettes[5][2], 5);
    EXPECT_EQ(AppZEBKROX::_trnsChunks[0], nullptr); // no transparency data
    ASSERT_NE(AppZEBKROX::_trnsChunks[1], nullptr);
    EXPECT_EQ(AppZEBKROX::_trnsChunks[1]->length, 1);
    EXPECT_EQ(AppZEBKROX::_trnsChunks[1][0], 0x40);

    // Images are picked by number modulo M, from the loaded slots.
    EXPECT_EQ(load({2}), 3);
    EXPECT_EQ(pixels(2, 0), decoded(kOwn)); // spec 1, of PNG 0
    EXPECT_EQ(pixels(2, 4), decoded(kOther, kOther));
    EXPECT_EQ(pixels(2, 5), decoded(kOwn));
    EXPECT_EQ(AppZEBKROX::getOutfitImage(2, -1), nullptr);
    EXPECT_EQ(AppZEBKROX::getOutfitImage(40, 0), nullptr);
    EXPECT_EQ(AppZEBKROX::getOutfitImage(112, 0), nullptr);
}

TEST_F(OutfitLoadingTest, AMalformedOrMissingFileLeavesNoOutfits) {
    auto good = [] {
        bundle::OutfitTables t;
        t.specs = {{0, 0, ""}, {0, 0, ""}, {1, 0, ""}};
        t.records = {{record(OWN, {0, 2}), "", ""}, {record(0, {1}), "", ""}};
        t.palettes = {palette({1, 2, 3})};
        t.pngs = {{threeColourPng(kOwn), "", 0, 0, {}, {}, {}},
                  {threeColourPng(kOther), "", 0, 0, {}, {}, {}}};
        return t;
    };
    using Tables = std::function<void(bundle::OutfitTables&)>;
    using Bytes = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* name;
        Tables tables;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"a spec skipping a PNG", [](auto& t) { t.specs[2].dataIndex = 2; }, nullptr,
         "image spec 2 has data index 2 after 0"},
        {"spec 0 not at PNG 0", [](auto& t) { t.specs[0].dataIndex = 1; }, nullptr,
         "image spec 0 has data index 1 after 0"},
        {"a spec index past the specs", [](auto& t) { t.records[0].values.back() = 3; }, nullptr,
         "outfit 0 lists image spec 3 of 3"},
        {"a palette index past the palettes", [](auto& t) { t.records[1].values[0] = 1; }, nullptr,
         "outfit 1 names palette 1 of 1"},
        {"cut in the specs", nullptr, [](auto& bytes) { bytes.resize(8); }, "it ends before its counts say"},
        {"cut in a record", nullptr, [](auto& bytes) { bytes.resize(20); }, "it ends before its counts say"},
        {"cut in the palettes", nullptr, [](auto& bytes) { bytes.pop_back(); },
         "it ends before its counts say"},
        {"a frame count past the end", nullptr, [](auto& bytes) { bytes[3 + 2 + 9 + 3 + 14] = 0x7F; },
         "it ends before its counts say"},
    };
    for (const Case& c : cases) {
        bundle::OutfitTables t = good();
        if (c.tables)
            c.tables(t);
        std::vector<std::uint8_t> bytes = bundle::packOutfitFile(t);
        if (c.bytes)
            c.bytes(bytes);
        installFiles(bytes, bundle::packImageFile(t));
        testing::internal::CaptureStderr();
        AppZEBKROX::_initOutfitSupport();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("/outfits is refused (" + c.message + ")"), std::string::npos)
            << c.name << ": " << err;
        EXPECT_EQ(AppZEBKROX::_outfitImageSpecCount, 0) << c.name;
        for (int n = 0; n < 112; ++n)
            ASSERT_EQ(AppZEBKROX::_outfitsShortData[n], nullptr) << c.name;
        EXPECT_EQ(load({0, 1}), 0) << c.name;
        EXPECT_EQ(AppZEBKROX::getOutfitImage(0, 0), nullptr) << c.name;
    }

    // Without the file: the same, with its own message.
    platform.files.remove(platform.files.bundleDirectory() + "/outfits");
    testing::internal::CaptureStderr();
    AppZEBKROX::_initOutfitSupport();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/outfits is missing"), std::string::npos);
    EXPECT_EQ(load({0}), 0);
    EXPECT_EQ(AppZEBKROX::_imageSpecReferenceCount(0), 0);
}

TEST_F(OutfitLoadingTest, OutfitsPastTheSlotsAreIgnoredAndReported) {
    std::vector<Values> records(114, record(OWN, {0}));
    records[113] = record(OWN, {0, 0, 0}); // read past, never kept
    install({0}, records, {palette({0xFF000000, 0xFF000000, 0xFF000000})}, {threeColourPng(kOwn)});
    testing::internal::CaptureStderr();
    AppZEBKROX::_initOutfitSupport();
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("/outfits holds 114 outfits; those past 112 are ignored"),
        std::string::npos);
    EXPECT_EQ(AppZEBKROX::_outfitsShortData->length, 112);
    EXPECT_NE(AppZEBKROX::_outfitsShortData[111], nullptr);
    EXPECT_EQ(AppZEBKROX::_palettes->length, 1); // the palettes after the extra records were found
    EXPECT_EQ(load({111}), 1);
    EXPECT_EQ(pixels(111, 0), decoded(kOwn));
}

// [SECTION] The image pass

TEST_F(OutfitLoadingTest, SpecsOfOnePngAreRecolouredFromItsOwnColoursEachTime) {
    std::vector<bundle::Palette> palettes(4, palette({0xFF101010, 0xFF202020, 0xFF303030}));
    palettes[3] = palette({0xFF0000FF, 0xFF00FFFF, 0xFFFFFFFF});
    // PNG 0: specs 0 (palette 3) and 1 (own colours). PNG 1: specs 2 (own), 3 (palette
    // 3), 4 (own): the third starts from the PNG's own colours, not the recoloured ones.
    install({0, 0, 1, 1, 1},
            {record(3, {0}), record(OWN, {1}), record(OWN, {2}), record(3, {3}), record(OWN, {4})}, palettes,
            {threeColourPng(kOwn), threeColourPng(kOther)});
    AppZEBKROX::_initOutfitSupport();
    EXPECT_EQ(load({0, 1, 2, 3, 4}), 5);
    EXPECT_EQ(progressMade(), 5);
    EXPECT_EQ(pixels(0, 0), decoded(palettes[3].colours));
    EXPECT_EQ(pixels(1, 0), decoded(kOwn));
    EXPECT_EQ(pixels(2, 0), decoded(kOther, kOther));
    EXPECT_EQ(pixels(3, 0), decoded(palettes[3].colours, kOther));
    EXPECT_EQ(pixels(4, 0), decoded(kOther, kOther));

    // The recoloured PLTE chunk carries the CRC of its type and new data, big-endian.
    // resourceBuffer still holds PNG 1 as spec 4 left it; recolour it again.
    std::vector<std::uint8_t> png(AppZEBKROX::resourceBuffer->elements,
                                  AppZEBKROX::resourceBuffer->elements + AppZEBKROX::_pngImageSizeCache);
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "PLTE");
    AppZEBKROX::_readNextChunk(true, 33, AppZEBKROX::_palettes[3]);
    const std::uint8_t* chunk =
        reinterpret_cast<const std::uint8_t*>(AppZEBKROX::resourceBuffer->elements) + 33;
    EXPECT_EQ(std::vector<std::uint8_t>(chunk + 8, chunk + 17),
              (std::vector<std::uint8_t>{0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    uLong crc = crc32(0, chunk + 4, 4 + 9);
    EXPECT_EQ(
        std::vector<std::uint8_t>(chunk + 17, chunk + 21),
        (std::vector<std::uint8_t>{static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
                                   static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)}));
}

TEST_F(OutfitLoadingTest, LoadedImagesStayAndUnwantedPngsAreSkipped) {
    std::vector<bundle::Palette> palettes = {palette({0xFF0000FF, 0xFF00FFFF, 0xFFFFFFFF})};
    // PNG 0: specs 0 and 1 (palette 0 and own); PNG 1: spec 2; PNG 2: spec 3.
    const std::vector<std::uint32_t> third = {0xFF123456, 0xFF654321, 0x80ABCDEF};
    install({0, 0, 1, 2}, {record(0, {0}), record(OWN, {1}), record(OWN, {2}), record(OWN, {3})}, palettes,
            {threeColourPng(kOwn), threeColourPng(kOther), threeColourPng(third)});
    AppZEBKROX::_initOutfitSupport();

    EXPECT_EQ(load({0, 3}), 2); // PNG 1 is skipped by its length
    EXPECT_EQ(pixels(0, 0), decoded(palettes[0].colours));
    EXPECT_EQ(pixels(3, 0), decoded(third, third));
    AppZEBKROX::Ref<Image> kept = AppZEBKROX::getOutfitImage(0, 0);

    // Spec 0 is still loaded and not read again; spec 1, of the same PNG, comes from the
    // stream with the PNG's own colours. Spec 3 is no longer wanted and is released.
    EXPECT_EQ(load({0, 1}), 1);
    EXPECT_EQ(progressMade(), 1);
    EXPECT_EQ(AppZEBKROX::getOutfitImage(0, 0), kept);
    EXPECT_EQ(pixels(1, 0), decoded(kOwn));
    EXPECT_EQ(AppZEBKROX::getOutfitImage(3, 0), nullptr);

    // Nothing new wanted: the image file is not opened.
    platform.files.remove(platform.files.bundleDirectory() + "/images");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load({0, 1}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(OutfitLoadingTest, BadImagesLeaveOnlyTheirSlotsEmpty) {
    // PNG 0 is an RGBA image that spec 0 wants recoloured; PNG 1 does not decode; PNG 2
    // is fine, recoloured by a palette shorter than its own.
    std::uint8_t rgba[4] = {1, 2, 3, 255};
    std::vector<std::uint8_t> notPalette = host::encodePng(1, 1, rgba, true);
    std::vector<std::uint8_t> broken = threeColourPng(kOwn);
    broken[broken.size() - 20] ^= 0xFF; // inside the deflate data
    std::vector<bundle::Palette> palettes = {palette({0xFF0000FF, 0xFF00FFFF})};
    install({0, 1, 1, 2}, {record(0, {0}), record(OWN, {1, 2}), record(0, {3})}, palettes,
            {notPalette, broken, threeColourPng(kOther)});
    AppZEBKROX::_initOutfitSupport();

    testing::internal::CaptureStderr();
    EXPECT_EQ(load({0, 1, 2}), 4);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(progressMade(), 4);
    EXPECT_EQ(pixels(0, 0), (std::vector<std::uint32_t>{0xFF010203})); // its own colours
    EXPECT_NE(err.find("image 0 of /images has no palette to recolour: spec 0 keeps its own colours"),
              std::string::npos)
        << err;
    EXPECT_EQ(AppZEBKROX::getOutfitImage(1, 0), nullptr);
    EXPECT_EQ(AppZEBKROX::getOutfitImage(1, 1), nullptr); // the second spec reuses the bytes, not the stream
    EXPECT_NE(err.find("image 1 of /images (spec 1) does not decode"), std::string::npos) << err;
    EXPECT_NE(err.find("image 1 of /images (spec 2) does not decode"), std::string::npos) << err;
    // Two colours replaced, the third keeps the PNG's own.
    EXPECT_EQ(pixels(2, 0), decoded({0xFF0000FF, 0xFF00FFFF, kOther[2]}, kOther));
    EXPECT_NE(err.find("a palette of 2 colours recolours image 2 of /images, which has 3"), std::string::npos)
        << err;
}

TEST_F(OutfitLoadingTest, AnImageFileCutShortOrMissingEndsThePassCleanly) {
    install({0, 1, 2}, {record(OWN, {0}), record(OWN, {1}), record(OWN, {2})}, {},
            {threeColourPng(kOwn), threeColourPng(kOther), threeColourPng(kOwn)});
    AppZEBKROX::_initOutfitSupport();
    std::string images = readAll(platform.files.bundleDirectory() + "/images");

    // Cut inside PNG 1: PNG 0 loads, 1 and 2 stay empty, every unit is counted.
    platform.addResource("images", images.substr(0, images.size() - 2 - threeColourPng(kOwn).size() - 40));
    testing::internal::CaptureStderr();
    EXPECT_EQ(load({0, 1, 2}), 3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(progressMade(), 3);
    EXPECT_EQ(pixels(0, 0), decoded(kOwn));
    EXPECT_EQ(AppZEBKROX::getOutfitImage(1, 0), nullptr);
    EXPECT_EQ(AppZEBKROX::getOutfitImage(2, 0), nullptr);
    EXPECT_NE(err.find("/images ends inside image 1"), std::string::npos) << err;

    // Cut while skipping PNG 0, which nobody wants.
    platform.addResource("images", images.substr(0, 20));
    testing::internal::CaptureStderr();
    EXPECT_EQ(load({1}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/images ends inside image 0"), std::string::npos);
    EXPECT_EQ(progressMade(), 1);

    platform.files.remove(platform.files.bundleDirectory() + "/images");
    testing::internal::CaptureStderr();
    EXPECT_EQ(load({1, 2}), 2);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(progressMade(), 2);
    EXPECT_NE(err.find("/images is missing"), std::string::npos) << err;
    EXPECT_EQ(err.find("/images is missing"), err.rfind("/images is missing")) << "reported once";
}

TEST_F(OutfitLoadingTest, AlreadyLoadedImageDataLooksBackOverTheSpecsOfOnePng) {
    install({0, 0, 0, 1}, {record(OWN, {0, 1, 2, 3})}, {}, {threeColourPng(kOwn), threeColourPng(kOther)});
    AppZEBKROX::_initOutfitSupport();
    AppZEBKROX::_outfitImages[0] = AppZEBKROX::Ref<Image>(new Image(AppZEBKROX::Array<int>::create(1), 1, 1));
    AppZEBKROX::_hasCachedImageData = true;
    EXPECT_TRUE(AppZEBKROX::_hasAlreadyLoadedImageData(0, 2));  // spec 1 empty, spec 0 loaded
    EXPECT_FALSE(AppZEBKROX::_hasAlreadyLoadedImageData(1, 3)); // spec 2 belongs to PNG 0
    EXPECT_FALSE(AppZEBKROX::_hasAlreadyLoadedImageData(0, 0));
    AppZEBKROX::_hasCachedImageData = false;
    EXPECT_FALSE(AppZEBKROX::_hasAlreadyLoadedImageData(0, 2));
}

// [SECTION] CRC-32

TEST_F(OutfitLoadingTest, CrcIsTheStandardCrc32) {
    const std::string check = "123456789";
    auto bytes = AppZEBKROX::Array<std::int8_t>::create(static_cast<std::int32_t>(check.size()) + 2);
    for (std::size_t i = 0; i < check.size(); ++i)
        bytes[static_cast<std::int32_t>(i) + 1] = static_cast<std::int8_t>(check[i]);
    EXPECT_EQ(AppZEBKROX::calculateCRC(bytes, 1, 9), 0xCBF43926);
    EXPECT_EQ(AppZEBKROX::calculateCRC(bytes, 1, 0), 0);
    std::mt19937 random(3);
    for (int n : {1, 7, 1000}) {
        auto data = AppZEBKROX::Array<std::int8_t>::create(n);
        for (int i = 0; i < n; ++i)
            data[i] = static_cast<std::int8_t>(random());
        EXPECT_EQ(AppZEBKROX::calculateCRC(data, 0, n),
                  static_cast<std::int64_t>(crc32(0, reinterpret_cast<const Bytef*>(data->elements), n)));
    }
    auto list = [](std::vector<std::int32_t> v) {
        auto a = AppZEBKROX::Array<std::int32_t>::create(static_cast<std::int32_t>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
            a[static_cast<std::int32_t>(i)] = v[i];
        return a;
    };
    const Bytef one[4] = {0, 0, 0, 1}, minusOne[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(AppZEBKROX::calculateChecknum(list({1})), static_cast<std::int64_t>(crc32(0, one, 4)));
    EXPECT_EQ(AppZEBKROX::calculateChecknum(list({-1})), static_cast<std::int64_t>(crc32(0, minusOne, 4)));
    EXPECT_EQ(std::vector<std::int8_t>(AppZEBKROX::resourceBuffer->elements,
                                       AppZEBKROX::resourceBuffer->elements + 4),
              (std::vector<std::int8_t>{-1, -1, -1, -1}));
    EXPECT_EQ(AppZEBKROX::calculateChecknum(list({})), 0);
}

// [SECTION] The sample bundle

TEST_F(OutfitLoadingTest, AGroup4LoadBringsInEveryImageOfTheSampleBundleAtItsSize) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(KROX_BINARY_DIR) / "shell" / "bundle";
    for (const char* name : {"outfits", "images", "dbmeta", "db", "dbgame"})
        platform.addResource(name, readAll((built / name).string()));
    AppZEBKROX::releaseDatabase();
    ASSERT_TRUE(AppZEBKROX::_initializeDatabase());
    bundle::Outfits sources;
    sources.readSources(std::string(KROX_SOURCE_DIR) + "/data/outfits");
    bundle::handOverSheets(bundle::compileFonts(std::string(KROX_SOURCE_DIR) + "/data/fonts.txt"), sources);
    bundle::OutfitTables tables = sources.compile();

    testing::internal::CaptureStderr();
    AppZEBKROX::_initOutfitSupport();
    // Every outfit is in group 4, which a load of the group brings in whole.
    AppZEBKROX::_resourceGroupsToLoadLoader = AppZEBKROX::readResourceGroupFromDatabase(4);
    int count = load({});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(count, static_cast<int>(tables.specs.size()));
    EXPECT_EQ(progressMade(), count);
    for (int n = 0; n < 112; ++n) {
        const Values& v = tables.records[n].values;
        int images = v[8 + 4 * v[7]];
        ASSERT_EQ(AppZEBKROX::_imageSpecReferenceCount(n), images) << n;
        for (int m = 0; m < images; ++m) {
            const bundle::OutfitTables::Png& png = tables.pngs[tables.specs[v[9 + 4 * v[7] + m]].dataIndex];
            AppZEBKROX::Ref<Image> image = AppZEBKROX::getOutfitImage(n, m);
            ASSERT_NE(image, nullptr) << "outfit " << n << " image " << m;
            EXPECT_EQ(image->getWidth(), png.width) << "outfit " << n << " image " << m;
            EXPECT_EQ(image->getHeight(), png.height) << "outfit " << n << " image " << m;
        }
    }
    // The green menu button is the blue one's PNG in the other palette.
    EXPECT_NE(pixels(81, 0), pixels(94, 0));
    EXPECT_EQ(pixels(81, 0).size(), pixels(94, 0).size());
}

} // namespace
