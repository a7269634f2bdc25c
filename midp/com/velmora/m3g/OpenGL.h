#pragma once
// The screen: the Graphics that draws the game's 2D frame with OpenGL ES 1.1 into a
// framebuffer object and presents it. The game canvas creates one (GameCanvas); the
// 3D renderer binds the same surface for its passes (startRendering/endRendering).
//
// - 2D primitives are appended to a batch of client-side vertex, texture-coordinate
//   and colour arrays (4096 floats) and drawn with one glDrawArrays when the batch
//   has to close (another mode, texture or opacity, a full batch, a clip change).
//   A draw leaves enabled only the arrays it reads.
// - The landscape 480 x 320 canvas is drawn on the portrait 320 x 480 colour buffer
//   through a rotated projection; the clip becomes a rotated scissor rectangle.
// - Where the context skips unchanged frames (a window), a frame that repeats a
//   settled one is not drawn again (FrameRepeat).
// - flush presents only a frame whose primitives painted every canvas pixel since the
//   last flush (CoverageMask), so a half-painted frame never reaches the screen.
// - GL state goes through the cache of com::velmora::m3g::GL, shared with the 3D
//   renderer, so neither issues a state call whose value is already set.
//
// The surface draws on the installed host::GLContext; with none installed, or when
// the framebuffer cannot be completed, the surface is created inert (instance stays
// null, nothing is drawn or presented) and the reason is printed and kept in
// initError(). Degenerate arguments draw nothing; nothing is reported to callers.
//
// Text is drawn in the current font and colour through the platform's system-font
// text (FontUtils::draw) into a temporary texture per call. Images are drawn from
// their textures (Image::getTexture).

#include <cstddef>
#include <cstdint>
#include <string>

#include "com/velmora/m3g/CoverageMask.h"
#include "com/velmora/m3g/FrameRepeat.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "platform/gl.h"

namespace host {
class GLContext;
}
namespace javax::microedition::lcdui {
class Image;
}

namespace com::velmora::m3g {

class OpenGL : public javax::microedition::lcdui::Graphics {
public:
    static constexpr int kBatchFloats = 4096;
    static constexpr GLenum kNoBatch = 0xFFFFFFFF;

    // glFlags bits: what the surface has set in GL.
    static constexpr std::int32_t kBlendEnabled = 1;
    static constexpr std::int32_t kTexturing = 4;
    static constexpr std::int32_t kReloadScissor = 8;
    static constexpr std::int32_t kColorArray = 16;
    // batchFlags bits.
    static constexpr std::int32_t kBatchBlended = 1;
    static constexpr std::int32_t kBatchVertexColors = 2;

    // frameBuffer, width, height, bitsPerPixel and packed go to the Graphics base; the
    // target image is kept and never read.
    OpenGL(void* frameBuffer, int width, int height, int bitsPerPixel, bool packed,
           javax::microedition::lcdui::Image* targetImage);
    ~OpenGL() override;

    // Makes the context current and, unless live surfaces already share them, builds
    // the framebuffer with its colour and 16-bit depth renderbuffers. False when no
    // context is installed or the framebuffer is incomplete.
    static bool init(OpenGL* surface);
    // The next surface rebuilds the framebuffer for the drawable's current size.
    static void sizeChanged();
    // Why the last init failed; empty after a success.
    static const std::string& initError() { return initError_; }
    // Draws the pending batch of the active surface when it uses `texture`, which is
    // about to be deleted (GL::deleteTexture).
    static void textureDeleting(GLuint texture);
    // A texture is about to be created, uploaded or deleted: the active surface draws
    // what it held back, and no frame repeats across the change.
    static void texturesChanging();

    // --- Graphics operations (slot order of the base) ---
    using Graphics::drawRegion;
    using Graphics::drawString;
    using Graphics::fillTriangle;
    using Graphics::setColor;

    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) override;
    void setARGBColor(int argbColor) override;
    void drawArc(int x, int y, int w, int h, int startAngle, int arcAngle) override;
    void drawChar(char16_t ch, int x, int y, int anchor) override;
    void drawChars(com::velmora::memory::ArrayReference<char16_t> chars, int offset, int length, int x, int y,
                   int anchor) override;
    void drawImage(com::velmora::memory::Reference<javax::microedition::lcdui::Image> image, int x, int y,
                   int anchor) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawRect(int x, int y, int w, int h) override;
    void drawRegion(com::velmora::memory::Reference<javax::microedition::lcdui::Image> image, int srcX,
                    int srcY, int w, int h, int transform, int x, int y, int anchor) override;
    void drawRGB(com::velmora::memory::ArrayReference<int> rgb, int offset, int scanLength, int x, int y,
                 int w, int h, bool processAlpha) override;
    void drawRoundRect(int x, int y, int w, int h, int arcW, int arcH) override;
    void drawSubstring(com::velmora::memory::Reference<java::lang::String> string, int offset, int length,
                       int x, int y, int anchor) override;
    void fillArc(int x, int y, int w, int h, int startAngle, int arcAngle) override;
    void fillRect(int x, int y, int w, int h) override;
    void fillRoundRect(int x, int y, int w, int h, int arcW, int arcH) override;
    void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
    void setClip(int x, int y, int w, int h) override;
    // Always opaque: the colour becomes 0xFF000000 | rgb.
    void setColor(int rgb) override;
    void drawRegion(com::velmora::memory::Reference<javax::microedition::lcdui::Image> image, int srcX,
                    int srcY, int w, int h, int transform, int x, int y, int anchor, int scaleX, int scaleY,
                    int angle, int alpha) override;
    void drawLight(int x, int y, int z, int radius, com::velmora::memory::ArrayReference<int> boxes,
                   int count) override;
    void fillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int c1, int c2,
                              int c3) override;
    void fillVerticalGradient(int x, int y, int w, int h, int top, int bottom) override;
    void fillHorizontalGradient(int x, int y, int w, int h, int left, int right) override;
    void drawTriangleStrip(com::velmora::memory::ArrayReference<int> xs,
                           com::velmora::memory::ArrayReference<int> ys, int offset, int count) override;
    void fillTriangleStrip(com::velmora::memory::ArrayReference<int> xs,
                           com::velmora::memory::ArrayReference<int> ys, int offset, int count) override;
    void drawLineStrip(com::velmora::memory::ArrayReference<int> xs,
                       com::velmora::memory::ArrayReference<int> ys, int offset, int count) override;
    // The portrait colour buffer's size (backingWidth, backingHeight).
    int surfaceWidth() override;
    int surfaceHeight() override;
    // Hands the surface to the 3D renderer: the pending batch is drawn, and the
    // client arrays, texturing and blending the surface enabled are off.
    void startRendering() override;
    // Takes it back and sets up 2D drawing again.
    void endRendering() override;
    // Draws the pending batch and presents the frame when it covered the canvas.
    void flush() override;

    // The funnel of the three text operations: UTF-16 units at chars[offset].
    virtual void drawSubstring(const char16_t* chars, int offset, int length, int x, int y, int anchor);

    // Whether [begin, begin + bytes) lies in the memory the surface draws its batches
    // from: its own arrays or this frame's log. At a 2D draw every client array GL has
    // enabled points there.
    bool drawsFrom(const void* begin, std::size_t bytes) const;

    // --- Fields ---
    javax::microedition::lcdui::Image* targetImage;
    // Canvas pixels painted since the last flush (each pixel once); the frame is
    // presented when this reaches the canvas area.
    std::int32_t PresentCoverage;
    GLenum batchMode;
    GLuint batchTexture;
    std::int32_t batchFloatCount;
    std::int32_t batchColorCount;
    std::uint32_t batchColor;
    std::int32_t batchFlags;
    std::int32_t glFlags;
    GLfloat vertexArray[kBatchFloats];
    GLfloat texCoordArray[kBatchFloats];
    GLubyte colorArray[kBatchFloats * 4];

    // --- Statics: the surfaces share one context and one framebuffer ---
    static host::GLContext* context;
    static GLuint viewFramebuffer;
    static GLuint viewRenderbuffer; // 0: no surface exists
    static GLuint depthRenderbuffer;
    static GLint backingWidth;
    static GLint backingHeight;
    static OpenGL* instance;     // non-null: the OpenGL path is in use
    static OpenGL* lastInstance; // the surface that last received 2D drawing
    static std::int32_t instanceCount;
    static bool forceInit;
    static bool forceRelease;

protected:
    // Makes room for `count` floats of a primitive and closes the batch when the
    // primitive cannot join it; kNoBatch with no floats just closes it.
    void prepareBuffer(GLenum mode, GLuint texture, int count, std::uint32_t color, bool forceBlend,
                       bool perVertexColor);
    void closeBatch() { prepareBuffer(kNoBatch, 0, 0, 0, false, false); }
    // Flushes the previously active surface when this one takes over.
    void activate();

    // Vertex writers at the batch's end; they advance batchFloatCount.
    void addVertex(float x, float y) {
        vertexArray[batchFloatCount] = x;
        vertexArray[batchFloatCount + 1] = y;
        batchFloatCount += 2;
    }
    void addVertex(float x, float y, float s, float t) {
        texCoordArray[batchFloatCount] = s;
        texCoordArray[batchFloatCount + 1] = t;
        addVertex(x, y);
    }
    void addVertexColor(std::uint32_t argb);

    // Coverage of what was painted, clipped to the current clip.
    CoverageMask::Clip clip() const { return {clipLeft, clipTop, clipRight, clipBottom}; }
    void coverRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h);
    void coverConvex(const float* xy, int n) { coverage.coverConvex(xy, n, clip()); }
    void updatePresentCoverage() { PresentCoverage = coverage.covered(); }

private:
    // A batch to draw: its arrays are the surface's own or those of a logged batch.
    struct Batch {
        GLenum mode;
        GLuint texture;
        std::int32_t flags;
        std::uint32_t color;
        std::int32_t floatCount;
        const GLfloat* vertices;
        const GLfloat* texCoords;
        const GLubyte* colors; // one RGBA entry per vertex, with kBatchVertexColors
    };

    void drawBatch();
    void issueBatch(const Batch& batch);
    // The scissor of the current clip's GL call.
    void issueScissor(GLint x, GLint y, GLsizei w, GLsizei h);
    // Ends a logged operation: true when it is not to be drawn here, being held back
    // or drawn from the log with the operations released before it.
    bool endLoggedOp();
    // Draws logged operations (FrameRepeat::released()).
    void issueLogged(std::span<const std::uint32_t> words);
    // Draws what was held back; the rest of the frame is drawn as it comes.
    void releaseHeld();
    // For drawing outside the log: releaseHeld, and the frame settles nothing.
    void endRepeat();
    void setGLFlags(std::int32_t bits, bool on);
    void loadScissor();
    void restoreAfter3D();
    void writeTriangleStrip(const int* xs, const int* ys, int count, GLenum mode, int overlap);
    // The body of both gradient fills: `first` to `second`, top to bottom when
    // vertical, else left to right.
    void fillGradientRect(int x, int y, int w, int h, int first, int second, bool vertical);
    // Draws texels (0, 0)-(w, h) of a textureWidth x textureHeight texture as a quad at
    // (left, top) in a batch of its own, then deletes the texture: the path of text runs
    // and RGB blocks, which upload a texture per call.
    void drawTemporaryTexture(GLuint texture, std::int64_t left, std::int64_t top, int w, int h,
                              int textureWidth, int textureHeight, bool blend);
    void addRegionQuad(javax::microedition::lcdui::Image& image, int srcX, int srcY, int w, int h,
                       int transform, const float corners[8]);
    static bool fail(const std::string& why);
    static void deleteBuffers();

    CoverageMask coverage;
    FrameRepeat repeat_;

    // Counts texture changes and framebuffer rebuilds (FrameRepeat's stamp).
    static std::uint64_t changeStamp_;
    static std::string initError_;
    static bool scissorTestEnabled_;
    // The blend, texturing and colour-array bits of glFlags as the context holds them.
    static std::int32_t contextGLFlags_;
};

} // namespace com::velmora::m3g
