// Texture2D on the OpenGL ES path: the calls of bindTexture (environment, filters,
// wrapping, one upload per level while dirty), and a quad textured through it that
// shows the image's texels.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "com/velmora/m3g/GL.h"
#include "javax/microedition/m3g/Loader.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "midp/com/velmora/m3g/OpenGLSurface.h"
#include "support/GLRecorder.h"
#include "support/M3GFixtures.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using namespace javax::microedition::m3g;
using namespace krox::test;

namespace {

using Texture2DGLTest = SurfaceGLTest;

// "glTexParameterx(0xDE1, pname, param)" as the recorder writes it.
std::string parameter(GLenum pname, GLenum value) {
    // Prints the target and pname in hex and the value in decimal, matching the text GLRecorder
    // produces.
    return "glTexParameterx(0xDE1, " + hex(pname) + ", " + std::to_string(value) + ")";
}

// Keeps the recorded calls of one name, in call order, as text.
std::vector<std::string> texts(const GLRecorder& recorder, const char* name) {
    std::vector<std::string> out;
    for (const GLCall& call : recorder.calls())
        if (call.name == name)
            out.push_back(call.text());
    return out;
}

TEST_F(Texture2DGLTest, FiltersAndWrapping) {
    struct Row {
        int level, image;
        GLenum min, mag; // 0: no filter calls
    };
    // Each row pairs a level filter and an image filter with the GL minifying and magnifying
    // filters expected. A level filter other than FILTER_BASE_LEVEL picks a MIPMAP minifier: for
    // example, a FILTER_LINEAR level with a FILTER_NEAREST image gives GL_NEAREST_MIPMAP_LINEAR.
    // The last row, with FILTER_BASE_LEVEL as image filter, expects no filter calls at all.
    const std::vector<Row> rows = {
        {Texture2D::FILTER_BASE_LEVEL, Texture2D::FILTER_LINEAR, GL_LINEAR, GL_LINEAR},
        {Texture2D::FILTER_BASE_LEVEL, Texture2D::FILTER_NEAREST, GL_NEAREST, GL_NEAREST},
        {Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {Texture2D::FILTER_LINEAR, Texture2D::FILTER_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
        {Texture2D::FILTER_NEAREST, Texture2D::FILTER_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {Texture2D::FILTER_NEAREST, Texture2D::FILTER_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {Texture2D::FILTER_NEAREST, Texture2D::FILTER_BASE_LEVEL, 0, 0},
    };
    for (const Row& row : rows) {
        Texture2D t(new Image2D(Image2D::RGBA, 2, 2));
        t.setFiltering(row.level, row.image);
        // WRAP_CLAMP is expected as GL_CLAMP_TO_EDGE on S and WRAP_REPEAT as GL_REPEAT on T, and
        // both come after the filter calls.
        t.setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT);
        // The recorder is made after setup, so its listing holds only what bindTexture calls.
        GLRecorder recorder;
        t.bindTexture();
        std::vector<std::string> expected;
        if (row.min)
            expected = {parameter(GL_TEXTURE_MIN_FILTER, row.min), parameter(GL_TEXTURE_MAG_FILTER, row.mag)};
        expected.push_back(parameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        expected.push_back(parameter(GL_TEXTURE_WRAP_T, GL_REPEAT));
        EXPECT_EQ(texts(recorder, "glTexParameterx"), expected) << row.level << ", " << row.image;
    }
}

TEST_F(Texture2DGLTest, EnvironmentAndUploads) {
    Texture2D t(new Image2D(Image2D::RGB, 4, 2));
    t.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_NEAREST);
    t.setBlending(Texture2D::FUNC_BLEND);
    t.setBlendColor(0xFF8000);
    // RGB adds 4, FUNC_BLEND adds 32 and repeat on both axes adds 3, as in the software sampler
    // table.
    EXPECT_EQ(t.samplerIndex, 4 + 32 + 3);
    {
        GLRecorder recorder;
        t.bindTexture();
        ASSERT_NE(t.glTextureName, 0u);
        // A texture with no GL name yet generates one first, then binds it to 0xDE1, the
        // GL_TEXTURE_2D target.
        EXPECT_EQ(recorder.calls().front().name, "glGenTextures");
        EXPECT_EQ(recorder.calls()[1].text(), "glBindTexture(0xDE1, " + hex(t.glTextureName) + ")");
        EXPECT_EQ(texts(recorder, "glTexEnvx"),
                  std::vector<std::string>{"glTexEnvx(0x2300, 0x2200, " + std::to_string(GL_BLEND) + ")"});
        EXPECT_EQ(recorder.count("glTexEnvxv"), 1u);
        GLfixed color[4] = {};
        glGetTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        // Blend colour 0xFF8000 reads back per channel as the byte shifted left by 8 (0xFF gives
        // 0xFF00 and 0x80 gives 0x8000), with alpha 0xFFFF. Each channel may differ by 2.
        const GLfixed expected[4] = {0xFF00, 0x8000, 0, 0xFFFF};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], expected[i], 2) << i;
        // Levels 4 x 2, 2 x 1, 1 x 1, each as GL_RGBA.
        std::vector<std::string> uploads = texts(recorder, "glTexImage2D");
        // A level filter other than FILTER_BASE_LEVEL uploads the whole chain. 0x1401 is
        // GL_UNSIGNED_BYTE. rfind at position 0 checks each text only as a prefix, which leaves
        // out the pixel pointer.
        ASSERT_EQ(uploads.size(), 3u) << recorder.listing();
        const std::string rgba = std::to_string(GL_RGBA), format = hex(GL_RGBA);
        const char* sizes[3] = {"4, 2", "2, 1", "1, 1"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(uploads[std::size_t(i)].rfind("glTexImage2D(0xDE1, " + std::to_string(i) + ", " + rgba +
                                                        ", " + sizes[i] + ", 0, " + format + ", 0x1401, ",
                                                    0),
                      0u)
                << uploads[std::size_t(i)];
        // 0xCF5 is GL_UNPACK_ALIGNMENT, which is set exactly once, to 1, during the bind.
        EXPECT_EQ(texts(recorder, "glPixelStorei"), std::vector<std::string>{"glPixelStorei(0xCF5, 1)"});
        EXPECT_FALSE(t.levelsDirty);
        // GL holds the smaller levels: the texture keeps only the image's.
        EXPECT_EQ(t.baseLevel->next, nullptr);
        EXPECT_EQ(t.levels[1], t.baseLevel);
    }
    {
        // Clean levels: no upload. setBlending calls nothing until the next bind.
        GLRecorder recorder;
        t.setBlending(Texture2D::FUNC_REPLACE);
        EXPECT_TRUE(recorder.calls().empty());
        t.bindTexture();
        EXPECT_EQ(recorder.count("glTexImage2D"), 0u);
        EXPECT_EQ(texts(recorder, "glTexEnvx"),
                  std::vector<std::string>{"glTexEnvx(0x2300, 0x2200, " + std::to_string(GL_REPLACE) + ")"});
        // The blend colour is not sent again on this bind.
        EXPECT_EQ(recorder.count("glTexEnvxv"), 0u);
    }
    // Rewriting the image uploads again.
    auto argb = ArrayReference<std::int32_t>::create(1);
    // Writing new pixels marks the levels dirty, so all three levels upload again on the next
    // bind.
    t.getImage()->set(argb);
    GLRecorder recorder;
    t.bindTexture();
    EXPECT_EQ(recorder.count("glTexImage2D"), 3u);
}

// The cube scene's checker (64 x 64, paletted RGBA, cells of 8 x 8 texels: white, red,
// transparent) read from a file, drawn on a 64 x 64 quad with nearest filtering and
// the alpha test: each pixel is its texel, or the clear colour where the texel is
// transparent.
TEST_F(Texture2DGLTest, TexturedQuadShowsTheTexels) {
    // Colours as ARGB words: opaque white, opaque red, and fully transparent.
    const std::uint32_t colors[3] = {0xFFFFFFFF, 0xFFFF0000, 0x00000000};
    Bytes palette, indices;
    for (std::uint32_t c : colors)
        palette.insert(palette.end(),
                       {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), std::uint8_t(c >> 24)});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            indices.push_back(std::uint8_t((x / 8 + y / 8) % 3));
    Bytes file = m3gFile({{{m3g::image(Image2D::RGBA, 64, 64, palette, indices),
                            m3g::texture(2, 0, Texture2D::FUNC_REPLACE)}}});
    Loader::ObjectArray roots = loadFile(file);
    ASSERT_TRUE(roots) << Loader::errorMessage();
    auto* texture = static_cast<Texture2D*>(roots[0].get());

    surface->startRendering();
    GL::glState = 0;
    GL::setViewport(0, 0, 64, 64);
    GL::setScissor(0, 0, 64, 64);
    // Opaque blue, which the check below writes as 0xFF0000FF for texels the alpha test drops.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GL::setActiveTexture(GL_TEXTURE0);
    GL::setClientActiveTexture(GL_TEXTURE0);
    GL::setTexture2D(true);
    texture->bindTexture();
    GL::setState(GL::kAlphaTestState, true);
    // Texels with alpha below one half fail the test, so the transparent cells keep the clear
    // colour.
    glAlphaFunc(GL_GEQUAL, 0.5f);
    // With identity matrices the strip spans clip space from -1 to 1 and covers the whole 64 x 64
    // viewport, with texture coordinates running 0 to 1 across it.
    static const GLfloat quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    GL::setState(GL::kVertexArrayState, true);
    GL::setVertexPointer(2, GL_FLOAT, 0, quad);
    GL::setTexCoordArray(true);
    GL::setTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The state set for the draw is turned back off before the surface ends rendering.
    GL::setTexCoordArray(false);
    GL::setTexture2D(false);
    GL::setState(GL::kAlphaTestState, false);
    GL::setState(GL::kVertexArrayState, false);
    surface->endRendering();

    // Rows come back bottom first: texture row t = 0 (the image's top row) lies at the
    // quad's bottom edge, so read-back row y is image row y.
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t texel = colors[(x / 8 + y / 8) % 3];
            // An alpha of 128 or more passes the test at 0.5, and anything lower expects the clear
            // colour.
            const std::uint32_t expected = (texel >> 24) >= 128 ? texel : 0xFF0000FF;
            const std::uint8_t* p = &rgba[std::size_t((y * 64 + x) * 4)];
            // Splits the ARGB word into the red, green and blue bytes that come first in each
            // read-back pixel.
            const int channels[3] = {int(expected >> 16 & 0xFF), int(expected >> 8 & 0xFF),
                                     int(expected & 0xFF)};
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - channels[k]) > 1) {
                    // All mismatches are counted, but only the first five are reported.
                    if (wrong++ < 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << k << " is "
                                      << int(p[k]) << ", expected " << channels[k];
                }
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
