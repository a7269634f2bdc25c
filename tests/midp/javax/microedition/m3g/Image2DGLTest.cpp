// Image2D on both paths: the stored bytes of every format and set form in the layout
// of the path active when they are written, and the background texture of
// bindAsTexture.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "com/velmora/m3g/OpenGL.h"
#include "javax/microedition/m3g/Image2D.h"
#include "support/GLRecorder.h"
#include "support/SmallSurfaceGLTest.h"

using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The tests run with whatever OpenGL::instance the base fixture leaves; onPath clears it for one
// write so that Image2D takes its software path.
class Image2DGLTest : public SmallSurfaceGLTest {
protected:
    // Runs `write` with the OpenGL ES path active or (gl false) with the software path.
    template <class F> void onPath(bool gl, F write) {
        // The saved instance is put back after write, so the next row and the next test see the GL
        // path again; setting it to null is what selects the software path.
        OpenGL* saved = OpenGL::instance;
        if (!gl)
            OpenGL::instance = nullptr;
        write();
        OpenGL::instance = saved;
    }
};

// Copies unsigned test bytes into a byte array of the Java kind; values above 0x7F keep their bit
// pattern and so become negative, e.g. 0xFF becomes -1.
ArrayReference<std::int8_t> bytes(const Bytes& b) {
    auto a = ArrayReference<std::int8_t>::create(std::int32_t(b.size()));
    for (std::size_t i = 0; i < b.size(); ++i)
        a[std::int32_t(i)] = std::int8_t(b[i]);
    return a;
}

// Reads back getBPP(format) x width x height bytes of the pixel buffer. The rows below expect 4
// bytes for a 1 x 1 RGB image, the fourth being 0xFF.
Bytes stored(const Image2D& image) {
    const std::size_t n =
        std::size_t(Image2D::getBPP(image.getFormat())) * image.getWidth() * image.getHeight();
    return Bytes(image.getPixels(), image.getPixels() + n);
}

// Each row writes one pixel of a 1 x 1 image by one of the three set forms and gives the bytes
// expected on each path. One-channel and luminance-alpha formats come out alike on both paths. RGB
// and RGBA are stored R, G, B, A on the GL path and B, G, R, A on the software path, with RGB
// padded by an alpha of 0xFF. From ARGB words, 0x00FFFFFE gives (255 + 255 + 254) / 3 = 764 / 3 =
// 254, that is 0xFE.
TEST_F(Image2DGLTest, EachFormAndFormatInThePathsLayout) {
    enum Form { Ints, Rectangle, Palette };
    struct Row {
        int format;
        Form form;
        std::uint32_t argb; // Ints
        Bytes source;       // Rectangle: the pixel; Palette: index 1's entry after a dummy entry
        Bytes gl, software;
    };
    const std::vector<Row> rows = {
        {Image2D::ALPHA, Ints, 0x80102030, {}, {0x80}, {0x80}},
        {Image2D::ALPHA, Rectangle, 0, {0x7F}, {0x7F}, {0x7F}},
        {Image2D::ALPHA, Palette, 0, {0x22}, {0x22}, {0x22}},
        {Image2D::LUMINANCE, Ints, 0xFF102030, {}, {0x20}, {0x20}}, // the mean of 0x10, 0x20, 0x30
        {Image2D::LUMINANCE, Ints, 0x00FFFFFE, {}, {0xFE}, {0xFE}}, // the integer quotient
        {Image2D::LUMINANCE, Rectangle, 0, {5}, {5}, {5}},
        {Image2D::LUMINANCE, Palette, 0, {9}, {9}, {9}},
        {Image2D::LUMINANCE_ALPHA, Ints, 0x40102030, {}, {0x20, 0x40}, {0x20, 0x40}},
        {Image2D::LUMINANCE_ALPHA, Rectangle, 0, {1, 2}, {1, 2}, {1, 2}},
        {Image2D::LUMINANCE_ALPHA, Palette, 0, {3, 4}, {3, 4}, {3, 4}},
        {Image2D::RGB, Ints, 0x40102030, {}, {0x10, 0x20, 0x30, 0xFF}, {0x30, 0x20, 0x10, 0xFF}},
        {Image2D::RGB, Rectangle, 0, {0x10, 0x20, 0x30}, {0x10, 0x20, 0x30, 0xFF}, {0x30, 0x20, 0x10, 0xFF}},
        {Image2D::RGB,
         Palette,
         0,
         {0x30, 0x20, 0x10, 0x40},
         {0x10, 0x20, 0x30, 0xFF},
         {0x30, 0x20, 0x10, 0xFF}},
        {Image2D::RGBA, Ints, 0x40102030, {}, {0x10, 0x20, 0x30, 0x40}, {0x30, 0x20, 0x10, 0x40}},
        {Image2D::RGBA,
         Rectangle,
         0,
         {0x10, 0x20, 0x30, 0x40},
         {0x10, 0x20, 0x30, 0x40},
         {0x30, 0x20, 0x10, 0x40}},
        {Image2D::RGBA,
         Palette,
         0,
         {0x30, 0x20, 0x10, 0x40},
         {0x10, 0x20, 0x30, 0x40},
         {0x30, 0x20, 0x10, 0x40}},
    };
    // A fresh image for every row and path, so bytes written on one path are never read back as
    // the other's.
    for (const Row& row : rows)
        for (bool gl : {true, false}) {
            Reference<Image2D> image(new Image2D(row.format, 1, 1));
            onPath(gl, [&] {
                switch (row.form) {
                case Ints: {
                    // The int form takes one 0xAARRGGBB word per pixel; the cast keeps the bit
                    // pattern of words such as 0x80102030 that exceed INT32_MAX.
                    auto argb = ArrayReference<std::int32_t>::create(1);
                    argb[0] = std::int32_t(row.argb);
                    image->set(argb);
                    break;
                }
                case Rectangle:
                    // Rectangle form at x 0, y 0, 1 x 1, with source bytes in the format's channel
                    // order, R, G, B(, A) for the colour formats.
                    image->set(0, 0, 1, 1, bytes(row.source));
                    break;
                case Palette: {
                    // The palette starts with a dummy entry of the same size filled with 0xEE, so
                    // only a read of index 1 yields the expected bytes. Colour entries are given
                    // B, G, R, A, and the RGB row shows their fourth byte 0x40 replaced by 0xFF.
                    Bytes palette(row.source.size(), 0xEE);
                    palette.insert(palette.end(), row.source.begin(), row.source.end());
                    // The one-byte index array comes first, then the palette bytes.
                    image->set(bytes({1}), bytes(palette));
                    break;
                }
                }
            });
            EXPECT_EQ(stored(*image), gl ? row.gl : row.software)
                << "format " << row.format << " form " << row.form << (gl ? " GL" : " software");
        }
}

// x 2, y 1, width 3, height 2 on an 8 x 4 RGBA image: rows 1 and 2, columns 2-4, 12
// source bytes a row.
TEST_F(Image2DGLTest, RectangleWritesOnlyItsPixels) {
    // Pixels outside the rectangle keep the 0xFF that a new image is filled with. This test runs
    // on the fixture's path, where RGBA source bytes land in their given order.
    Reference<Image2D> image(new Image2D(Image2D::RGBA, 8, 4));
    Bytes source;
    for (int i = 0; i < 24; ++i)
        source.push_back(std::uint8_t(i));
    image->set(2, 1, 3, 2, bytes(source));
    const Bytes got = stored(*image);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 4; ++k) {
                const bool inside = y >= 1 && y <= 2 && x >= 2 && x <= 4;
                // The source offset is row y - 1 and column x - 2, at 12 bytes a source row. For
                // example, x 3, y 2, k 1 expects 12 + 4 + 1 = 17 at stored offset (2 x 8 + 3) x 4
                // + 1 = 77.
                const int expected = inside ? ((y - 1) * 12 + (x - 2) * 4 + k) : 0xFF;
                ASSERT_EQ(got[std::size_t((y * 8 + x) * 4 + k)], expected) << x << ", " << y << ", " << k;
            }
}

// A new image starts dirty with no texture name. The first bind creates and fills the texture and
// clears dirty. A later bind with another crop only resets the crop, and a set makes the next bind
// upload again.
TEST_F(Image2DGLTest, BindAsTextureUploadsOnlyWhileDirty) {
    Reference<Image2D> image(new Image2D(Image2D::RGB, 100, 60));
    EXPECT_TRUE(image->dirty);
    EXPECT_EQ(image->glTextureName, 0u);
    {
        GLRecorder recorder;
        image->bindAsTexture(0, 0, 100, 60);
        ASSERT_NE(image->glTextureName, 0u);
        EXPECT_FALSE(image->dirty);
        std::vector<std::string> names;
        for (const GLCall& call : recorder.calls())
            names.push_back(call.name);
        // The full call sequence of the first bind, compared by name only and in order; the
        // listing is printed on mismatch.
        EXPECT_EQ(names, (std::vector<std::string>{"glGenTextures", "glBindTexture", "glTexParameteriv",
                                                   "glTexEnvx", "glTexParameterx", "glTexParameterx",
                                                   "glTexParameterx", "glTexParameterx", "glPixelStorei",
                                                   "glTexImage2D", "glTexSubImage2D"}))
            << recorder.listing();
        // rfind(prefix, 0) == 0 checks that the recorded argument text starts with the prefix.
        // Storage is allocated at 128 x 64, larger than the 100 x 60 image, and the sub-image
        // upload then writes 100 x 60 at offset 0, 0.
        const std::string rgba = hex(GL_RGBA);
        EXPECT_EQ(
            recorder.calls()[9].arguments.rfind("0xDE1, 0, 6408, 128, 64, 0, " + rgba + ", 0x1401, ", 0), 0u)
            << recorder.calls()[9].text();
        EXPECT_EQ(recorder.calls()[10].arguments.rfind("0xDE1, 0, 0, 0, 100, 60, " + rgba + ", 0x1401, ", 0),
                  0u)
            << recorder.calls()[10].text();
        GLint crop[4] = {};
        // The crop is read back from the bound texture; the first bind crops to the whole image.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_CROP_RECT_OES, crop);
        EXPECT_EQ(std::vector<GLint>(crop, crop + 4), (std::vector<GLint>{0, 0, 100, 60}));
    }
    {
        GLRecorder recorder;
        image->bindAsTexture(10, 5, 20, 30);
        EXPECT_EQ(recorder.count("glTexImage2D") + recorder.count("glTexSubImage2D"), 0u)
            << recorder.listing();
        EXPECT_EQ(recorder.count("glGenTextures"), 0u);
        GLint crop[4] = {};
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_CROP_RECT_OES, crop);
        // The crop's y is counted from the other edge: height - y - crop height = 60 - 5 - 30 =
        // 25.
        EXPECT_EQ(std::vector<GLint>(crop, crop + 4), (std::vector<GLint>{10, 60 - 5 - 30, 20, 30}));
    }
    // Writing any pixel marks the image dirty again, so the next bind uploads once, through
    // glTexSubImage2D.
    image->set(0, 0, 1, 1, bytes({1, 2, 3}));
    EXPECT_TRUE(image->dirty);
    GLRecorder recorder;
    image->bindAsTexture(0, 0, 100, 60);
    EXPECT_EQ(recorder.count("glTexSubImage2D"), 1u);
    // Cleared so that only the calls made while releasing the image are counted; dropping the last
    // reference deletes its texture once.
    recorder.clear();
    image = nullptr;
    EXPECT_EQ(recorder.count("glDeleteTextures"), 1u);
}

} // namespace
