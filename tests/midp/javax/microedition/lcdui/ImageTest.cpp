/*
 * Tests Image built from ARGB arrays and from PNG bytes, checking texture sizing, the alpha flag,
 * region reads through getRGB, and createImage from a byte range, an InputStream and a bundle
 * resource. Sample encodes one RGBA PNG and keeps libpng's decode of it, so each createImage path
 * is compared pixel for pixel with an independent decoder. rgbOf reads an image back packed row by
 * row so results compare directly. Bad arguments, truncated streams and a wrong signature must
 * give a null Image.
 */
#include "javax/microedition/lcdui/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/DataInputStream.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "platform/Files.h"
#include "platform/GLContext.h"
#include "support/PngFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::io::ByteArrayInputStream;
using java::lang::String;
using javax::microedition::lcdui::Image;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds an int array from unsigned ARGB literals, so values with the top bit set, such as
// 0xFF123456, can be written directly.
ArrayReference<int> argbArray(std::initializer_list<std::uint32_t> values) {
    ArrayReference<int> a = ArrayReference<int>::create(static_cast<int>(values.size()));
    int i = 0;
    for (std::uint32_t v : values)
        a[i++] = static_cast<int>(v);
    return a;
}

// Copies bytes into a Java byte array with before padding bytes ahead and after behind;
// byteArray(file, 7, 3) has length size + 10 with the PNG starting at index 7.
ArrayReference<std::int8_t> byteArray(const Bytes& bytes, int before = 0, int after = 0) {
    ArrayReference<std::int8_t> a =
        ArrayReference<std::int8_t>::create(static_cast<int>(bytes.size()) + before + after);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        a[before + static_cast<int>(i)] = static_cast<std::int8_t>(bytes[i]);
    return a;
}

// A 5 × 3 RGBA test image and its pixels as libpng reads them.
struct Sample {
    Sample() {
        krox::test::PngSpec spec;
        spec.width = 5;
        spec.height = 3;
        spec.colourType = 6;
        spec.idatSize = 16; // several IDAT chunks
        file = krox::test::encodePng(spec, krox::test::randomSamples(spec, 4));
        // The expected pixels are libpng's reading of the same bytes, not values computed by the
        // code under test.
        argb = krox::test::decodeWithLibpng(file.data(), file.size()).argb;
    }
    Bytes file;
    std::vector<std::uint32_t> argb;
};

// Reads the whole image with scanlength equal to its width, so pixels come out packed row by row
// as unsigned ARGB.
std::vector<std::uint32_t> rgbOf(Image& image) {
    ArrayReference<int> out = ArrayReference<int>::create(image.getWidth() * image.getHeight());
    image.getRGB(out, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
    std::vector<std::uint32_t> v;
    for (int i = 0; i < out->length; ++i)
        v.push_back(static_cast<std::uint32_t>(out[i]));
    return v;
}

TEST(ImageTest, TextureSizeScalesAndAlpha) {
    Reference<Image> odd(new Image(ArrayReference<int>::create(15), 3, 5));
    EXPECT_EQ(odd->getWidth(), 3);
    EXPECT_EQ(odd->getHeight(), 5);
    // The expected scales are one over the power-of-two texture size: width 3 rounds to 4, giving
    // 0.25, and height 5 rounds to 8, giving 0.125.
    EXPECT_EQ(odd->getTextureScaleX(), 0.25f);
    EXPECT_EQ(odd->getTextureScaleY(), 0.125f);
    EXPECT_TRUE(odd->hasAlpha()); // all pixels 0: transparent
    Reference<Image> one(new Image(argbArray({0xFF123456}), 1, 1));
    EXPECT_EQ(one->getTextureScaleX(), 1.0f);
    EXPECT_EQ(one->getTextureScaleY(), 1.0f);
    EXPECT_FALSE(one->hasAlpha());
    Reference<Image> some(new Image(argbArray({0xFF000000, 0xFEFFFFFF}), 2, 1));
    // One pixel with alpha 0xFE is enough for hasAlpha; the single 0xFF pixel above gives false.
    EXPECT_TRUE(some->hasAlpha());
    // textureSize rounds up to a power of two, with 0 giving 1 and 65 giving 128.
    EXPECT_EQ(Image::textureSize(0), 1);
    EXPECT_EQ(Image::textureSize(64), 64);
    EXPECT_EQ(Image::textureSize(65), 128);
    EXPECT_EQ(one->getGraphics(), nullptr);
    // Without a current GL context the texture must be 0; with one the texture is left unchecked.
    if (!host::GLContext::current()) {
        EXPECT_EQ(one->getTexture(), 0u) << "no GL context: no texture";
    }
}

TEST(ImageTest, GetRGBReturnsThePixels) {
    Reference<Image> image(new Image(argbArray({1, 2, 3, 4, 5, 6}), 3, 2));
    ArrayReference<int> out = ArrayReference<int>::create(10);
    // Offset 1, scanlength 4, region x 1, y 0, 2 × 2: pixels 2 and 3 land at indices 1 and 2,
    // pixels 5 and 6 at 5 and 6, and every other slot keeps 0.
    image->getRGB(out, 1, 4, 1, 0, 2, 2); // a 2 × 2 region into rows 4 apart
    EXPECT_EQ((std::vector<int>(out->elements, out->elements + 10)),
              (std::vector<int>{0, 2, 3, 0, 0, 5, 6, 0, 0, 0}));
#ifdef KROX_CHECKS
    // These run only when KROX_CHECKS is defined: x 2 plus width 2 passes the image width of 3,
    // and offset 9 plus a row stride of 3 plus width 3 needs 15 slots of the 10.
    EXPECT_DEATH(image->getRGB(out, 0, 3, 2, 0, 2, 1), "outside the image");
    EXPECT_DEATH(image->getRGB(out, 9, 3, 0, 0, 3, 2), "outside the array");
#endif
}

TEST(ImageTest, CreateFromBytesStreamsAndResources) {
    Sample sample;
    Reference<Image> fromBytes =
        Image::createImage(byteArray(sample.file, 7, 3), 7, static_cast<int>(sample.file.size()));
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->getWidth(), 5);
    EXPECT_EQ(rgbOf(*fromBytes), sample.argb);

    Reference<Image> fromStream = Image::createImage(
        Reference<java::io::InputStream>(new ByteArrayInputStream(byteArray(sample.file))));
    ASSERT_TRUE(fromStream);
    EXPECT_EQ(rgbOf(*fromStream), sample.argb);

    host::TempFiles files;
    // Installs temporary files as the host file layer so the resource path finds sample.png in the
    // bundle directory; install(nullptr) at the end removes it.
    host::Files::install(&files);
    std::ofstream(files.bundleDirectory() + "/sample.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(sample.file.data()),
               static_cast<std::streamsize>(sample.file.size()));
    Reference<Image> fromResource = Image::createImage(Reference<String>(new String(u"/sample.png")));
    ASSERT_TRUE(fromResource);
    EXPECT_EQ(rgbOf(*fromResource), sample.argb);
    EXPECT_FALSE(Image::createImage(Reference<String>(new String(u"/missing.png"))));
    host::Files::install(nullptr);
}

TEST(ImageTest, BadInputGivesNull) {
    Sample sample;
    ArrayReference<std::int8_t> bytes = byteArray(sample.file);
    int size = bytes->length;
    EXPECT_FALSE(Image::createImage(bytes, -1, size));
    // Offset 1 starts one byte into the signature, so the data is refused.
    EXPECT_FALSE(Image::createImage(bytes, 1, size));
    EXPECT_FALSE(Image::createImage(bytes, 0, -5));
    EXPECT_FALSE(Image::createImage(ArrayReference<std::int8_t>(), 0, 0));
    EXPECT_FALSE(Image::createImage(Reference<java::io::InputStream>()));
    EXPECT_FALSE(Image::createImage(Reference<String>()));

    // Every truncation through the stream path: refused or whole, never a crash.
    for (int cut = 0; cut < size; ++cut) {
        Reference<Image> image =
            Image::createImage(Reference<java::io::InputStream>(new ByteArrayInputStream(bytes, 0, cut)));
        if (image) {
            EXPECT_EQ(rgbOf(*image), sample.argb) << cut;
        }
    }
    // A chunk promising 2 GB after the header costs nothing: the data simply ends.
    Bytes huge(sample.file.begin(), sample.file.begin() + 33);
    huge.insert(huge.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 1, 2, 3});
    EXPECT_FALSE(
        Image::createImage(Reference<java::io::InputStream>(new ByteArrayInputStream(byteArray(huge)))));
    // Not a PNG signature.
    Bytes wrong = sample.file;
    // The altered second signature byte must be refused by the stream path and the byte-array path
    // alike.
    wrong[1] = 'Q';
    EXPECT_FALSE(
        Image::createImage(Reference<java::io::InputStream>(new ByteArrayInputStream(byteArray(wrong)))));
    EXPECT_FALSE(Image::createImage(byteArray(wrong), 0, static_cast<int>(wrong.size())));
}

} // namespace
