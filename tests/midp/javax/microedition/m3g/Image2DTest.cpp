// Image2D on the software path (no GL surface): construction, the file reads with
// their mended faults, the texture-user list and the copy. The per-path byte layouts
// are in Image2DGLTest.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Image.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "support/M3GFixtures.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

// Records a failure with the loader's message when loading returned null. It then yields the first
// root as an Image2D, or null when there is none.
Image2D* imageOf(const Loader::ObjectArray& roots) {
    EXPECT_TRUE(roots) << Loader::errorMessage();
    return roots && roots->length > 0 ? static_cast<Image2D*>(roots[0].get()) : nullptr;
}

// Copies getBPP(format) x width x height bytes out of the pixel buffer.
std::vector<std::uint8_t> bytesOf(const Image2D& image) {
    const std::size_t n =
        std::size_t(Image2D::getBPP(image.getFormat())) * image.getWidth() * image.getHeight();
    return std::vector<std::uint8_t>(image.getPixels(), image.getPixels() + n);
}

TEST(Image2D, FromAnLcduiImage) {
    // Requires that no OpenGL instance exists, so these checks see the software layout.
    ASSERT_EQ(com::velmora::m3g::OpenGL::instance, nullptr);
    auto pixels = ArrayReference<int>::create(2);
    pixels[0] = int(0x80102030);
    pixels[1] = int(0xFF405060);
    Reference<javax::microedition::lcdui::Image> lcdui(new javax::microedition::lcdui::Image(pixels, 2, 1));
    Image2D rgba(Image2D::RGBA, lcdui);
    // An RGBA image made from an lcdui image keeps each pixel as the same 32-bit ARGB word.
    // Comparing whole words keeps the check independent of byte order.
    std::uint32_t words[2];
    std::memcpy(words, rgba.getPixels(), 8);
    EXPECT_EQ(words[0], 0x80102030u);
    EXPECT_EQ(words[1], 0xFF405060u);
    Image2D luminance(Image2D::LUMINANCE_ALPHA, lcdui);
    // Luminance is the mean of R, G and B, and alpha comes from the top byte. So 0x80102030 gives
    // 0x20, 0x80 and 0xFF405060 gives 0x50, 0xFF.
    EXPECT_EQ(bytesOf(luminance), (std::vector<std::uint8_t>{0x20, 0x80, 0x50, 0xFF}));

    // A null source gives an image of the given format with width 0 and no pixel buffer.
    Image2D empty(Image2D::ALPHA, Reference<java::lang::Object>());
    EXPECT_EQ(empty.getFormat(), Image2D::ALPHA);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getPixels(), nullptr);
}

#if KROX_CHECKS
// Built only when KROX_CHECKS is on. Passing an object other than an lcdui image ends the process
// with a message containing this text.
TEST(Image2DDeathTest, FromAnObjectThatIsNoLcduiImage) {
    EXPECT_DEATH(Image2D(Image2D::RGBA, java::lang::String::fromUtf8("not an image")), "no lcdui Image");
}
#endif

// Paletted and unpaletted files of the same pixels give the same bytes, per format.
TEST(Image2D, PalettedAndPlainReadsAgree) {
    // Each row describes one 2 x 2 image twice, once as palette plus indices and once as plain
    // pixels, along with the bytes both reads must store.
    struct Row {
        int format;
        Bytes palette;
        Bytes indices;
        Bytes plain;
        std::vector<std::uint8_t> stored; // software path
    };
    // Colour palette entries take four bytes even for RGB, whose plain pixels take three. In the
    // RGB row, index 1 selects 0x60, 0x50, 0x40, 0x77, and the stored pixel has 0x77 replaced by
    // 0xFF.
    const std::vector<Row> rows = {
        {Image2D::ALPHA, {0x10, 0xF0}, {1, 0, 0, 1}, {0xF0, 0x10, 0x10, 0xF0}, {0xF0, 0x10, 0x10, 0xF0}},
        {Image2D::LUMINANCE, {7, 9, 11}, {2, 1, 0, 2}, {11, 9, 7, 11}, {11, 9, 7, 11}},
        {Image2D::LUMINANCE_ALPHA,
         {1, 2, 3, 4},
         {1, 1, 0, 1},
         {3, 4, 3, 4, 1, 2, 3, 4},
         {3, 4, 3, 4, 1, 2, 3, 4}},
        // Palette entries B, G, R, A; plain pixels R, G, B(, A); stored words B, G, R, A.
        {Image2D::RGB,
         {0x30, 0x20, 0x10, 0x00, 0x60, 0x50, 0x40, 0x77},
         {0, 1, 1, 0},
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x40, 0x50, 0x60, 0x10, 0x20, 0x30},
         {0x30, 0x20, 0x10, 0xFF, 0x60, 0x50, 0x40, 0xFF, 0x60, 0x50, 0x40, 0xFF, 0x30, 0x20, 0x10, 0xFF}},
        {Image2D::RGBA,
         {0x30, 0x20, 0x10, 0x80, 0x60, 0x50, 0x40, 0x77},
         {1, 0, 0, 0},
         {0x40, 0x50, 0x60, 0x77, 0x10, 0x20, 0x30, 0x80, 0x10, 0x20, 0x30, 0x80, 0x10, 0x20, 0x30, 0x80},
         {0x60, 0x50, 0x40, 0x77, 0x30, 0x20, 0x10, 0x80, 0x30, 0x20, 0x10, 0x80, 0x30, 0x20, 0x10, 0x80}},
    };
    for (const Row& row : rows) {
        Loader::ObjectArray paletted =
            loadFile(m3gFile({{{m3g::image(row.format, 2, 2, row.palette, row.indices)}}}));
        Loader::ObjectArray plain = loadFile(m3gFile({{{m3g::image(row.format, 2, 2, {}, row.plain)}}}));
        ASSERT_TRUE(imageOf(paletted) && imageOf(plain)) << row.format;
        EXPECT_EQ(bytesOf(*imageOf(paletted)), row.stored) << row.format;
        EXPECT_EQ(bytesOf(*imageOf(plain)), row.stored) << row.format;
        // An image read from a file without the mutable flag is not mutable.
        EXPECT_FALSE(imageOf(plain)->isMutable);
    }
}

TEST(Image2D, MutableFileImageIsOpaqueWhiteWithinTheBudget) {
    // A mutable file image given no pixels is filled with 0xFF: 4 x 2 pixels at 4 bytes each is 32
    // bytes.
    Loader::ObjectArray roots = loadFile(m3gFile({{{m3g::image(Image2D::RGB, 4, 2, {}, {}, true)}}}));
    Image2D* image = imageOf(roots);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isMutable);
    EXPECT_EQ(bytesOf(*image), std::vector<std::uint8_t>(32, 0xFF));

    // 2048 x 2048 RGBA is 16 MiB of pixels: refused before it is made.
    Loader::setMemoryBudget(8 << 20);
    // 8 << 20 is 8 MiB, half of what the image needs, so the load returns null with the error key
    // budget.
    EXPECT_FALSE(loadFile(m3gFile({{{m3g::image(Image2D::RGBA, 2048, 2048, {}, {}, true)}}})));
    EXPECT_STREQ(Loader::errorKey(), "budget");
    // The budget is static Loader state, so it is set back to 0 before the test ends.
    Loader::setMemoryBudget(0);
}

TEST(Image2D, TextureUsersAndRewrites) {
    Reference<Image2D> image(new Image2D(Image2D::LUMINANCE, 2, 2));
    // A new image is filled with 0xFF.
    EXPECT_EQ(bytesOf(*image), std::vector<std::uint8_t>(4, 0xFF));
    // Users form a list headed by textureUsers and linked through nextUser, in the order the
    // textures took the image: a, then b. Later, c is appended after b.
    Reference<Texture2D> a(new Texture2D(image)), b(new Texture2D(image)), c(new Texture2D());
    EXPECT_EQ(image->textureUsers, a.get());
    EXPECT_EQ(a->nextUser, b.get());
    image->removeTexture(c.get()); // not a user: nothing changes
    EXPECT_EQ(image->textureUsers, a.get());
    EXPECT_EQ(a->nextUser, b.get());

    a->levelsDirty = b->levelsDirty = false;
    auto bytes = ArrayReference<std::int8_t>::create(1);
    bytes[0] = 5;
    // Pixel 1, 1 of the 2 x 2 image is byte 1 x 2 + 1 = 3; the write also marks the levels of
    // every user dirty.
    image->set(1, 1, 1, 1, bytes);
    EXPECT_TRUE(a->levelsDirty && b->levelsDirty);
    EXPECT_EQ(bytesOf(*image), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 5}));

    // A texture leaving the image unlinks itself.
    a = nullptr;
    EXPECT_EQ(image->textureUsers, b.get());
    c->setImage(image);
    EXPECT_EQ(b->nextUser, c.get());
}

// The copy owns a separate pixel buffer with the same bytes and format. It starts with no texture
// users and no GL texture name, and it is dirty.
TEST(Image2D, DuplicateCopiesThePixels) {
    auto bytes = ArrayReference<std::int8_t>::create(8);
    for (int i = 0; i < 8; ++i)
        bytes[i] = std::int8_t(i + 1);
    Reference<Image2D> image(new Image2D(Image2D::LUMINANCE_ALPHA, 4, 1, bytes));
    Reference<Texture2D> user(new Texture2D(image));
    Reference<Object3D> copy = image->duplicate();
    auto* c = static_cast<Image2D*>(copy.get());
    EXPECT_NE(c->getPixels(), image->getPixels());
    EXPECT_EQ(bytesOf(*c), bytesOf(*image));
    EXPECT_EQ(c->getFormat(), Image2D::LUMINANCE_ALPHA);
    EXPECT_EQ(c->textureUsers, nullptr);
    EXPECT_EQ(c->glTextureName, 0u);
    EXPECT_TRUE(c->dirty);
}

} // namespace
