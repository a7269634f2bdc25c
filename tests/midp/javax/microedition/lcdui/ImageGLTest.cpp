// The texture of an image, read back through a framebuffer object.
#include "javax/microedition/lcdui/Image.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gl.h"
#include "support/HeadlessGL.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using javax::microedition::lcdui::Image;
using namespace host::gl;

namespace {

// The fixture from HeadlessGL supplies the GL context that these calls need.
class ImageGLTest : public krox::test::GLTest {};

// The RGBA bytes of a texture's level 0, w × h from the top-left corner.
std::vector<std::uint8_t> readTexture(GLuint texture, int w, int h) {
    // Saves the current framebuffer binding, so the caller's binding is restored afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffersOES(1, &framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    // Attaches the texture as the colour target, so glReadPixels reads its level 0.
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // If the framebuffer is incomplete, the zero-filled buffer is returned, so the pixel checks
    // fail rather than pass silently.
    if (glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES)
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    // The temporary framebuffer is deleted only after the previous binding is restored.
    glDeleteFramebuffersOES(1, &framebuffer);
    return pixels;
}

TEST_F(ImageGLTest, TextureHoldsThePixelsInItsTopLeftCorner) {
    ArrayReference<int> argb = ArrayReference<int>::create(6);
    // Alphas include 0x00 and 0x01, so the channel checks below show the colour bytes are stored
    // unpremultiplied.
    const std::uint32_t values[6] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0xFFD0E0F0, 0x01020304};
    for (int i = 0; i < 6; ++i)
        argb[i] = static_cast<int>(values[i]);
    Reference<Image> image(new Image(argb, 3, 2));
    GLuint texture = image->getTexture();
    ASSERT_NE(texture, 0u);
    // A second call returns the same texture name.
    EXPECT_EQ(image->getTexture(), texture) << "uploaded once";
    EXPECT_TRUE(glIsTexture(texture));

    // Texture rows go up from row 0, which is the image's top row.
    std::vector<std::uint8_t> got = readTexture(texture, 3, 2);
    for (int i = 0; i < 6; ++i) {
        std::uint32_t c = values[i];
        const std::uint8_t* p = got.data() + 4 * i;
        // Each texel's bytes are R, G, B, A, taken from the ARGB value.
        EXPECT_EQ(p[0], c >> 16 & 0xFF) << i;
        EXPECT_EQ(p[1], c >> 8 & 0xFF) << i;
        EXPECT_EQ(p[2], c & 0xFF) << i;
        EXPECT_EQ(p[3], c >> 24) << i;
    }
    // Dropping the only reference destroys the image.
    image = nullptr;
    EXPECT_FALSE(glIsTexture(texture)) << "the image deletes its texture";
    // The whole sequence must leave no GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
