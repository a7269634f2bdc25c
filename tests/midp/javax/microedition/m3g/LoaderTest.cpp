/*
 * Tests that Loader turns PNG and M3G input into object arrays: raw bytes, a slice of a larger
 * array, resources named on a VirtualPlatform, and external references inside M3G files. Fixtures
 * come from encodePng and m3gFile, and each expected pixel comes from libpng's decoding of the
 * same PNG bytes. On failure, Loader leaves a static errorKey and errorMessage. The tests read
 * them right after the failing call, before any later load can replace them.
 */
#include "javax/microedition/m3g/Loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Sprite3D.h"
#include "javax/microedition/m3g/World.h"
#include "support/M3GFixtures.h"
#include "support/PngFixtures.h"
#include "support/VirtualPlatform.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// A 5×3 PNG of colour type 6 (RGBA). argb holds libpng's decoding of the same bytes, so the
// Loader's pixels are checked against another decoder.
struct Png {
    Png() {
        PngSpec spec;
        spec.width = 5;
        spec.height = 3;
        spec.colourType = 6;
        file = encodePng(spec, randomSamples(spec, 9));
        argb = decodeWithLibpng(file.data(), file.size()).argb;
    }
    Bytes file;
    std::vector<std::uint32_t> argb;
};

// addResource takes a std::string, so the raw bytes are copied into one byte for byte.
std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

Loader::ObjectArray loadBytes(const Bytes& bytes) {
    return loadFile(bytes);
}

Loader::ObjectArray loadName(const char* name) {
    return Loader::load(String::fromUtf8(name));
}

// The pixels of an RGBA image on the software path: native 0xAARRGGBB words.
void expectPixels(const Image2D& image, const std::vector<std::uint32_t>& argb) {
    // The format and size are asserted first, so the loop below never reads past the pixel buffer.
    ASSERT_EQ(image.getFormat(), Image2D::RGBA);
    ASSERT_EQ(std::size_t(image.getWidth() * image.getHeight()), argb.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        std::uint32_t word;
        // memcpy reads each 4-byte pixel without assuming getPixels is aligned for a 32-bit load.
        std::memcpy(&word, image.getPixels() + 4 * i, 4);
        ASSERT_EQ(word, argb[i]) << i;
    }
}

TEST(Loader, PngBecomesOneImageWithItsPixels) {
    Png png;
    Loader::ObjectArray r = loadBytes(png.file);
    ASSERT_TRUE(r) << Loader::errorMessage();
    ASSERT_EQ(r->length, 1);
    ASSERT_TRUE(r[0]->instanceOf(Image2D::CLASS_ID));
    expectPixels(*static_cast<Image2D*>(r[0].get()), png.argb);
    // The same bytes at offset 10 of a larger array.
    Bytes padded(png.file.size() + 11, 0xEE);
    for (std::size_t i = 0; i < png.file.size(); ++i)
        padded[10 + i] = png.file[i];
    Loader::ObjectArray again = Loader::load(toArray(padded), 10, std::int32_t(png.file.size()));
    ASSERT_TRUE(again) << Loader::errorMessage();
    expectPixels(*static_cast<Image2D*>(again[0].get()), png.argb);
    // A range outside the data.
    EXPECT_FALSE(Loader::load(toArray(padded), 10, std::int32_t(padded.size())));
}

TEST(Loader, BundleResources) {
    testing_support::VirtualPlatform platform;
    Png png;
    platform.addResource("tex.png", text(png.file));
    // The world is the one root of this file, and its user ID of 5 is what the named load is
    // checked for.
    Bytes world = m3gFile({{{m3g::group({}, 4), m3g::world({2}, 0, 0, 5)}}});
    platform.addResource("scene.m3g", text(world));

    Loader::ObjectArray image = loadName("/tex.png");
    ASSERT_TRUE(image) << Loader::errorMessage();
    expectPixels(*static_cast<Image2D*>(image[0].get()), png.argb);
    Loader::ObjectArray scene = loadName("/scene.m3g");
    ASSERT_TRUE(scene) << Loader::errorMessage();
    EXPECT_EQ(scene[0]->getUserID(), 5);

    // An unknown bundle name fails with the key "missing", and the message names the resource.
    EXPECT_FALSE(loadName("/nothing.m3g"));
    EXPECT_STREQ(Loader::errorKey(), "missing");
    EXPECT_NE(Loader::errorMessage().find("nothing.m3g"), std::string::npos);
}

TEST(Loader, ExternalReferencesResolveAsBundleNames) {
    testing_support::VirtualPlatform platform;
    Png png;
    platform.addResource("tex.png", text(png.file));
    // 2: the PNG, 3: a background on it, 4: a sprite on it, 5: a world.
    Bytes file = m3gFile({{{m3g::background(0xFF000000, 2, 32, 33, 0, 0, 5, 3),
                            m3g::sprite(2, 0, true, 1, 1, 2, 2), m3g::world({4}, 0, 3)}}},
                         {"/tex.png"});
    // The sprite's crop is set to 2×2 in the file, and the test shows it is kept after the image
    // resolves.
    Loader::ObjectArray r = loadBytes(file);
    ASSERT_TRUE(r) << Loader::errorMessage();
    // The external reference first, then the world; the background and sprite are referred to.
    ASSERT_EQ(r->length, 2);
    ASSERT_TRUE(r[0]->instanceOf(Image2D::CLASS_ID));
    auto* world = static_cast<World*>(r[1].get());
    ASSERT_TRUE(world->getBackground());
    EXPECT_EQ(world->getBackground()->getImage().get(), r[0].get());
    auto* sprite = static_cast<Sprite3D*>(world->getChild(0));
    EXPECT_EQ(sprite->getImage().get(), r[0].get());
    EXPECT_EQ(sprite->cropWidth, 2); // the file's crop, not the image's size
    expectPixels(*sprite->getImage(), png.argb);
}

TEST(Loader, RejectsBadExternalReferences) {
    testing_support::VirtualPlatform platform;
    Png png;
    platform.addResource("tex.png", text(png.file));
    platform.addResource("empty.m3g", text(m3gFile({})));
    platform.addResource("broken.m3g", text(Bytes(40, 1)));
    platform.addResource("a.m3g", text(m3gFile({}, {"b.m3g"})));
    platform.addResource("b.m3g", text(m3gFile({}, {"/a.m3g"})));
    // A chain of references n0 -> n1 -> ... -> n6 -> tex.png.
    for (int i = 0; i < 7; ++i) {
        std::string next = i == 6 ? "tex.png" : "n" + std::to_string(i + 1) + ".m3g";
        platform.addResource("n" + std::to_string(i) + ".m3g", text(m3gFile({}, {next})));
    }
    // Each row wraps uri as the sole external reference of an otherwise empty M3G file. loads says
    // whether that succeeds, and inMessage must appear in the error text. The n4 row loads but the
    // n3 row fails, which puts the nesting limit at four files below the top.
    const struct {
        std::string uri;
        bool loads;
        const char* inMessage;
    } rows[] = {
        {"tex.png", true, ""},
        {"http://example.com/tex.png", false, "not a plain bundle name"},
        {"../tex.png", false, "not a plain bundle name"},
        {"textures/tex.png", false, "not a plain bundle name"},
        {"..", false, "not a plain bundle name"},
        {"", false, "not a plain bundle name"},
        {"missing.png", false, "no such resource"},
        {"empty.m3g", false, "gives no object"},
        {"broken.m3g", false, "identifier"},
        {"a.m3g", false, "a cycle"},
        {"n4.m3g", true, ""}, // n4, n5, n6 and the PNG: four files nested below the top
        {"n3.m3g", false, "nests deeper than 4"},
    };
    for (auto& row : rows) {
        Loader::ObjectArray r = loadBytes(m3gFile({}, {row.uri}));
        EXPECT_EQ(bool(r), row.loads) << row.uri << ": " << Loader::errorMessage();
        if (row.loads) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->length, 1);
            continue;
        }
        // Every failure below the top, including an unreadable nested file, is reported under the
        // single key "reference". The nested cause shows only in the message.
        EXPECT_STREQ(Loader::errorKey(), "reference") << row.uri;
        EXPECT_NE(Loader::errorMessage().find(row.inMessage), std::string::npos)
            << row.uri << ": " << Loader::errorMessage();
    }
    // A cycle through a named top-level load.
    EXPECT_FALSE(loadName("a.m3g"));
    EXPECT_NE(Loader::errorMessage().find("a cycle"), std::string::npos) << Loader::errorMessage();
}

} // namespace
