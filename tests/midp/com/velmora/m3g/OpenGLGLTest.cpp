// The surface's life, present rule, batching, state cache and hand-over to the 3D
// renderer, on the real headless context with the GL call recorder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OpenGLSurface.h"
#include "com/velmora/m3g/GL.h"
#include "java/lang/String.h"
#include "platform/GLContext.h"
#include "support/GLRecorder.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using krox::test::GLRecorder;

namespace {

// presents() reads the current context's present count, so each test compares it before and after
// a flush.
class OpenGLGLTest : public krox::test::SurfaceGLTest {
protected:
    std::uint64_t presents() const { return host::GLContext::current()->presentCount(); }
};

// [Present rule]

TEST_F(OpenGLGLTest, ANewSurfacePresentsAtItsFirstFlush) {
    // The fixture's surface is released before the new one is made, so the new surface starts from
    // nothing and must present at its first flush with nothing drawn.
    surface = nullptr;
    surface = new krox::test::TestSurface(pixels.data());
    std::uint64_t before = presents();
    surface->flush();
    EXPECT_EQ(presents(), before + 1);
}

TEST_F(OpenGLGLTest, OnlyFramesThatPaintEveryPixelArePresented) {
    struct Rect {
        int x, y, w, h;
    };
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        bool presented;
    };
    // Presenting goes by pixels painted, not by area added up. The overlapping halves add up to
    // 192000 against 153600 yet fail. The tiles span 7 + 236 + 237 = 480 columns, with the last
    // strip split 200 + 120 rows. The near-tiling leaves pixel (479, 319) unpainted, and the fill
    // beyond the canvas is counted only inside it.
    const Case cases[] = {
        {"one small fill", {{0, 0, 200, 100}}, false},
        {"the whole canvas", {{0, 0, 480, 320}}, true},
        // Two fills whose areas add up to more than the canvas, over the same half.
        {"overlapping halves", {{0, 0, 300, 320}, {0, 0, 300, 320}}, false},
        // Odd strips that tile the canvas exactly.
        {"tiles", {{0, 0, 7, 320}, {7, 0, 236, 320}, {243, 0, 237, 200}, {243, 200, 237, 120}}, true},
        {"tiles but one pixel", {{0, 0, 479, 320}, {479, 0, 1, 319}}, false},
        {"beyond the canvas", {{-50, -50, 600, 500}}, true},
    };
    for (const Case& c : cases) {
        // Flushing first starts each case on a new frame with coverage 0.
        surface->flush();
        std::uint64_t before = presents();
        surface->setColor(0x336699);
        for (const Rect& r : c.rects)
            surface->fillRect(r.x, r.y, r.w, r.h);
        surface->flush();
        EXPECT_EQ(presents(), before + (c.presented ? 1 : 0)) << c.name;
        // Every flush sets the coverage back to 0, whether or not the frame was presented.
        EXPECT_EQ(surface->PresentCoverage, 0) << c.name;
    }
}

TEST_F(OpenGLGLTest, CoverageCountsPaintedPixelsInsideTheClip) {
    surface->flush();
    // The clip limits the counted pixels to 100 x 100, even though the fill asks for the whole
    // canvas.
    surface->setClip(0, 0, 100, 100);
    surface->setColor(0xFFFFFF);
    surface->fillRect(0, 0, 480, 320);
    EXPECT_EQ(surface->PresentCoverage, 100 * 100);
    surface->drawLine(0, 0, 479, 319); // lines and text paint no area
    surface->drawString(Reference<java::lang::String>(new java::lang::String(u"text")), 0, 0, 0);
    EXPECT_EQ(surface->PresentCoverage, 100 * 100);
    surface->setClip(0, 0, 480, 320);
    // The two triangles split the canvas along its diagonal; the total must come to exactly
    // 153600, with no pixel counted twice and none missed.
    surface->fillTriangle(0, 0, 480, 0, 0, 320);
    surface->fillTriangle(480, 0, 480, 320, 0, 320); // the two halves of the canvas
    EXPECT_EQ(surface->PresentCoverage, 480 * 320);
}

TEST_F(OpenGLGLTest, AThreeDPassCountsItsViewportAndFlushWithoutSurfaceDoesNothing) {
    surface->flush();
    std::uint64_t before = presents();
    // An empty 3D pass counts as painting its whole viewport, so the next flush presents.
    surface->startRendering();
    surface->endRendering();
    surface->flush();
    EXPECT_EQ(presents(), before + 1);

    Reference<krox::test::TestSurface> kept = surface;
    // kept holds the last reference; dropping it destroys the last surface, and the framebuffer
    // handle and both static instance pointers must then be cleared.
    surface = nullptr;
    kept = nullptr; // the last surface: the framebuffer goes
    EXPECT_EQ(OpenGL::viewRenderbuffer, 0u);
    EXPECT_EQ(OpenGL::instance, nullptr);
    EXPECT_EQ(OpenGL::lastInstance, nullptr);
}

// [Batching]

TEST_F(OpenGLGLTest, TranslucentPrimitivesShareOneDrawAndOpaqueOnesDoNot) {
    surface->flush();
    {
        // The recorder logs the GL calls made during its scope; two translucent fills in different
        // colours must share one draw, with per-vertex colours from one enabled colour array.
        GLRecorder recorder;
        surface->setARGBColor(static_cast<int>(0x80FF0000));
        surface->fillRect(0, 0, 10, 10);
        surface->setARGBColor(static_cast<int>(0x8000FF00));
        surface->fillRect(20, 0, 10, 10);
        // closeBatch forces the pending draw while the recorder is still watching.
        surface->closeBatch();
        EXPECT_EQ(recorder.count("glDrawArrays"), 1u) << recorder.listing();
        EXPECT_EQ(recorder.count("glEnableClientState"), 1u) << recorder.listing(); // the colour array
    }
    host::Frame f = frame();
    // 50% red over black gives about 0x80 red, within 1.
    EXPECT_TRUE(near(f, 5, 5, 0x800000, 1));
    EXPECT_TRUE(near(f, 25, 5, 0x008000, 1));
    {
        GLRecorder recorder;
        // Opaque fills in different colours are expected to give one draw each.
        surface->setColor(0xFF0000);
        surface->fillRect(0, 0, 10, 10);
        surface->setColor(0x00FF00);
        surface->fillRect(20, 0, 10, 10);
        surface->closeBatch();
        EXPECT_EQ(recorder.count("glDrawArrays"), 2u) << recorder.listing();
    }
}

TEST_F(OpenGLGLTest, AClipChangeDrawsThePendingBatchWithTheOldScissor) {
    surface->flush();
    surface->setARGBColor(static_cast<int>(0x80FFFFFF));
    surface->fillRect(0, 0, 100, 100);
    GLRecorder recorder;
    // Setting the clip it already has neither reloads the scissor nor closes the batch, so no draw
    // happens yet.
    surface->setClip(0, 0, 480, 320); // unchanged: nothing to reload
    surface->fillRect(0, 0, 100, 100);
    EXPECT_EQ(recorder.count("glDrawArrays"), 0u);
    // A real clip change must first draw the pending fills with the old scissor and only then call
    // glScissor.
    surface->setClip(0, 0, 50, 50);
    surface->fillRect(0, 0, 100, 100);
    ASSERT_EQ(recorder.count("glDrawArrays"), 1u);
    // The draw came first, then the new scissor.
    std::size_t draw = 0, scissor = 0;
    // The last index of each call is kept, so the order of the draw and the scissor can be
    // compared.
    for (std::size_t i = 0; i < recorder.calls().size(); ++i) {
        if (recorder.calls()[i].name == "glDrawArrays")
            draw = i;
        if (recorder.calls()[i].name == "glScissor")
            scissor = i;
    }
    EXPECT_LT(draw, scissor) << recorder.listing();
    surface->setClip(0, 0, 480, 320);
    host::Frame f = frame();
    // One 50% white layer over black gives 128, and a second gives 191 (0xBF); inside the small
    // clip a third layer gives 223 (0xDF).
    EXPECT_TRUE(near(f, 75, 75, 0xBFBFBF, 1)); // two layers of 50% white over black...
    EXPECT_TRUE(near(f, 25, 25, 0xDFDFDF, 1)); // ...and a third inside the small clip
}

// [State cache]

TEST_F(OpenGLGLTest, ATypicalFrameIssuesNoStateCallThatChangesNothing) {
    ArrayReference<int> rgb = ArrayReference<int>::create(16);
    Reference<java::lang::String> label(new java::lang::String(u"Main menu"));
    // One frame mixes clip changes, opaque and translucent fills, gradients, text, lines, an RGB
    // block, an arc and a 3D pass, so many state switches occur within it.
    auto drawFrame = [&] {
        surface->setClip(0, 0, 480, 320);
        surface->setColor(0x102030);
        surface->fillRect(0, 0, 480, 320);
        surface->fillVerticalGradient(0, 0, 480, 40, static_cast<int>(0xFF203040),
                                      static_cast<int>(0xFF000000));
        for (int item = 0; item < 6; ++item) {
            surface->setClip(40, 50 + item * 40, 400, 36);
            surface->setColor(item % 2 ? 0x445566 : 0x556677);
            surface->fillRect(40, 50 + item * 40, 400, 36);
            surface->setARGBColor(static_cast<int>(0x40FFFFFF));
            surface->fillTriangle(40, 50 + item * 40, 440, 50 + item * 40, 40, 86 + item * 40);
            surface->setColor(0xFFFFFF);
            surface->drawString(label, 240, 60 + item * 40,
                                javax::microedition::lcdui::Graphics::HCENTER |
                                    javax::microedition::lcdui::Graphics::TOP);
            surface->drawLine(40, 86 + item * 40, 440, 86 + item * 40);
        }
        surface->setClip(0, 0, 480, 320);
        surface->drawRGB(rgb, 0, 4, 0, 0, 4, 4, true);
        surface->fillArc(440, 280, 30, 30, 0, 360);
        surface->startRendering(); // a 3D pass in the middle of the frame
        surface->endRendering();
        surface->setColor(0xFF0000);
        surface->fillRect(0, 300, 100, 20);
        surface->flush();
    };
    // The first frame is left out of the recording because it may change what the constructor set
    // up.
    drawFrame(); // the first frame may set what the constructor left
    GLRecorder recorder;
    drawFrame();
    drawFrame();
    // Requiring more than 20 draws shows that the frames really drew, so an empty redundant list
    // means something.
    EXPECT_GT(recorder.count("glDrawArrays"), 20u);
    // redundantCalls lists the state calls that set a value already in effect.
    EXPECT_TRUE(recorder.redundantCalls().empty()) << recorder.listing();
}

// [Hand-over]

TEST_F(OpenGLGLTest, HandOverLeavesTheStateThe3DRendererExpects) {
    surface->setARGBColor(static_cast<int>(0x80FF0000));
    surface->fillRect(0, 0, 10, 10);
    surface->setARGBColor(static_cast<int>(0x8000FF00));
    surface->fillRect(10, 0, 10, 10); // a colour-array batch: blending and colour array on
    ArrayReference<int> rgb = ArrayReference<int>::create(16);
    surface->drawRGB(rgb, 0, 4, 0, 20, 4, 4, true); // drawn at once: texture coordinates on
    // startRendering must draw the pending batch and switch off 2D's client arrays, blending and
    // texturing, leaving only the scissor test on.
    surface->startRendering();
    EXPECT_EQ(surface->batchFloatCount, 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    surface->endRendering();
}

TEST_F(OpenGLGLTest, TakingTheSurfaceBackRestoresWhatA3DPassLeft) {
    surface->flush();
    surface->startRendering();
    // What a 3D pass may leave: the colour array of a mesh with vertex colours, its
    // own vertex pointer, and a stale current colour.
    static const GLubyte meshColors[4 * 3] = {};
    static const GLfloat meshVertices[3 * 3] = {};
    // The cache setters record the pointers, while the colour array is enabled directly and its
    // bit is set by hand, so that the cache matches GL.
    GL::setColorPointer(4, GL_UNSIGNED_BYTE, 0, meshColors);
    glEnableClientState(GL_COLOR_ARRAY);
    GL::glState |= GL::kColorArrayState;
    GL::setVertexPointer(3, GL_FLOAT, 0, meshVertices);
    GL::setColor(0, 0, 0x10000, 0x10000);
    // endRendering must switch the colour array off, clear its bit and point the vertex array back
    // at the surface's own buffer; otherwise the next 2D draw would read the mesh's arrays.
    surface->endRendering();
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(GL::glState & GL::kColorArrayState, 0);
    EXPECT_EQ(GL::_vertexPointerPointer, surface->vertexArray);

    // The fill must come out orange despite the colour that was set during the pass.
    surface->setColor(0xFF8000);
    surface->fillRect(0, 0, 50, 50);
    host::Frame f = frame();
    EXPECT_TRUE(near(f, 25, 25, 0xFF8000));
}

// A stand-in 3D pass leaves one piece of state on; the 2D drawn after it must look
// as if there had been no pass.
TEST_F(OpenGLGLTest, EveryStateA3DPassLeavesOnIsUndoneFor2D) {
    // leave turns on one piece of state through the cache; tidy puts back values the cache does
    // not track, which endRendering therefore cannot reset.
    struct Case {
        const char* name;
        void (*leave)();
        void (*tidy)(); // GL values outside the cache, back to their defaults
        bool gradient;  // drawn as a red-to-blue gradient rather than an orange fill
    };
    const Case cases[] = {
        {"lighting", [] { GL::setState(GL::kLightingState, true); }, [] {}, false},
        {"flat shading", [] { GL::setShadeModel(GL_FLAT); }, [] {}, true},
        {"colour mask", [] { GL::setColorMask(false, false, false, false); }, [] {}, false},
        {"culling",
         [] {
             // Culling both faces would discard every triangle, so the fill would vanish if
             // culling stayed on.
             GL::setCullFace(GL_FRONT_AND_BACK);
             GL::setState(GL::kCullFaceState, true);
         },
         [] { GL::setCullFace(GL_BACK); }, false},
        {"fog",
         [] {
             // Linear fog that ends before z = 0: everything takes the fog colour.
             const GLfixed blue[4] = {0, 0, 0x10000, 0x10000};
             glFogxv(GL_FOG_COLOR, blue);
             glFogx(GL_FOG_MODE, GL_LINEAR);
             glFogx(GL_FOG_START, -2 * 0x10000);
             glFogx(GL_FOG_END, -0x10000);
             GL::setState(GL::kFogState, true);
         },
         [] {
             glFogx(GL_FOG_MODE, GL_EXP);
             glFogx(GL_FOG_START, 0);
             glFogx(GL_FOG_END, 0x10000);
         },
         false},
        {"depth test",
         [] {
             // A depth buffer nearer than anything 2D draws.
             GL::setDepthMask(true);
             glClearDepthf(0);
             glClear(GL_DEPTH_BUFFER_BIT);
             GL::setState(GL::kDepthTestState, true);
         },
         [] {
             glClearDepthf(1);
             glClear(GL_DEPTH_BUFFER_BIT);
             GL::setDepthMask(false);
         },
         false},
        {"alpha test",
         [] {
             // GL_NEVER rejects every fragment while the alpha test is on.
             glAlphaFunc(GL_NEVER, 0);
             GL::setState(GL::kAlphaTestState, true);
         },
         [] { glAlphaFunc(GL_ALWAYS, 0); }, false},
        {"normal array and colour material",
         [] {
             GL::setState(GL::kNormalArrayState, true);
             GL::setState(GL::kColorMaterialState, true);
             GL::setState(GL::kLightingState, true);
         },
         [] {}, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a black frame that has been flushed, with no batch pending.
        surface->setColor(0x000000);
        surface->fillRect(0, 0, 480, 320);
        surface->flush();
        surface->startRendering();
        c.leave();
        surface->endRendering();
        // Whatever the pass switched on, endRendering must leave every cached state bit off.
        EXPECT_EQ(GL::glState, 0) << c.name;
        if (c.gradient) {
            surface->fillVerticalGradient(0, 0, 100, 100, static_cast<int>(0xFFFF0000),
                                          static_cast<int>(0xFF0000FF));
        } else {
            surface->setColor(0xFF8000);
            surface->fillRect(0, 0, 100, 100);
        }
        host::Frame f = frame();
        surface->flush();
        if (c.gradient) {
            // The gradient must still blend from red at the top to blue at the bottom, about
            // 0x7F007F halfway, within 8; flat shading would break this.
            EXPECT_TRUE(near(f, 50, 2, 0xF90005, 8)) << c.name;
            EXPECT_TRUE(near(f, 50, 50, 0x7F007F, 8)) << c.name;
            EXPECT_TRUE(near(f, 50, 97, 0x0500F9, 8)) << c.name;
        } else {
            EXPECT_TRUE(near(f, 50, 50, 0xFF8000)) << c.name;
        }
        // Tidying comes after the check, so that the state was still left over when the 2D drawing
        // happened.
        c.tidy();
    }
}

TEST_F(OpenGLGLTest, EverySwitchRecordedInGlStateIsOffAfterThePass) {
    // Walks each single bit up to kAllStates, skipping any bit that is not part of the mask.
    for (std::int32_t bit = 1; bit <= GL::kAllStates; bit <<= 1) {
        if (!(GL::kAllStates & bit))
            continue;
        surface->startRendering();
        GL::setState(bit, true);
        // stateCapability gives the GL enum for the bit, which confirms that setState really
        // enabled it.
        EXPECT_TRUE(glIsEnabled(GL::stateCapability(bit))) << std::hex << bit;
        surface->endRendering();
        // The vertex array is 2D's own and comes back on.
        bool expected = bit == GL::kVertexArrayState;
        EXPECT_EQ(glIsEnabled(GL::stateCapability(bit)) != GL_FALSE, expected) << std::hex << bit;
        EXPECT_EQ(GL::glState, 0) << std::hex << bit;
    }
}

TEST_F(OpenGLGLTest, AColourArrayDrawIn3DMakesTheNext2DColourBeIssued) {
    surface->setColor(0xFF8000);
    surface->fillRect(0, 0, 100, 100);
    // After this flush the colour cache holds orange, so without invalidation the next orange fill
    // would skip glColor.
    surface->flush(); // the cache holds orange
    surface->startRendering();
    static const GLubyte meshColors[4 * 3] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    static const GLfloat meshVertices[2 * 3] = {};
    GL::setState(GL::kVertexArrayState, true);
    GL::setVertexPointer(2, GL_FLOAT, 0, meshVertices);
    GL::setColorPointer(4, GL_UNSIGNED_BYTE, 0, meshColors);
    GL::setState(GL::kColorArrayState, true);
    // In OpenGL ES 1.x the current colour is undefined after a draw with the colour array enabled.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    surface->endRendering();
    // endRendering marks the cached red as unknown (-1), so the next fill must issue its colour
    // again, exactly once.
    EXPECT_EQ(GL::_colorRed, -1);
    GLRecorder recorder;
    surface->fillRect(0, 0, 100, 100);
    host::Frame f = frame();
    EXPECT_EQ(recorder.count("glColor4x"), 1u) << recorder.listing();
    EXPECT_TRUE(near(f, 50, 50, 0xFF8000));
}

// [Client arrays]

// The recorder's check of the client arrays at each draw, on planted state: the first
// eight vertices of `memory` are live, and each case's draw reads the first four
// unless the case draws otherwise.
TEST_F(OpenGLGLTest, TheArrayCheckFindsEachEnabledArrayOutsideLiveMemory) {
    surface->flush();
    surface->startRendering();
    static GLfloat memory[64] = {};
    // Only the first 16 floats count as live, that is 8 vertices of 2 floats; elsewhere starts at
    // float 32.
    static GLfloat* const live = memory;           // 8 vertices of 2 floats
    static GLfloat* const elsewhere = memory + 32; // allocated, but not live
    // Index 8 is one past the last live vertex.
    static const GLubyte pastTheLive[] = {0, 1, 8};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    GL::setArrayBuffer(buffer);
    // The buffer holds a copy of the live floats; a vertex pointer into a buffer object is an
    // offset rather than client memory, so that case must raise no fault.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(GLfloat), live, GL_STATIC_DRAW);
    GL::setArrayBuffer(0);
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* fault; // what the one fault names; null: none
    };
    const Case cases[] = {
        {"only the vertex array, live", [] {}, nullptr},
        {"vertices in a buffer object",
         [&] {
             GL::setArrayBuffer(buffer);
             GL::setVertexPointer(2, GL_FLOAT, 0, nullptr);
             GL::setArrayBuffer(0);
         },
         nullptr},
        {"the colour array elsewhere",
         [] {
             GL::setColorPointer(4, GL_FLOAT, 0, elsewhere);
             GL::setState(GL::kColorArrayState, true);
         },
         "the colour array"},
        {"the normal array elsewhere",
         [] {
             GL::setNormalPointer(GL_FLOAT, 0, elsewhere);
             GL::setState(GL::kNormalArrayState, true);
         },
         "the normal array"},
        {"texture coordinates elsewhere",
         [] {
             GL::setTexCoordPointer(2, GL_FLOAT, 0, elsewhere);
             GL::setTexCoordArray(true);
         },
         "the texture-coordinate array of unit 0"},
        {"texture coordinates of the second unit elsewhere",
         [] {
             GL::setClientActiveTexture(GL_TEXTURE1);
             GL::setTexCoordPointer(2, GL_FLOAT, 0, elsewhere);
             GL::setTexCoordArray(true);
             GL::setClientActiveTexture(GL_TEXTURE0);
         },
         "the texture-coordinate array of unit 1"},
        {"vertices past the live ones", [] { glDrawArrays(GL_TRIANGLES, 6, 3); }, "the vertex array"},
        {"indices past the live vertices",
         [] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, pastTheLive); }, "the vertex array"},
    };
    for (const Case& c : cases) {
        GLRecorder recorder;
        // An array passes only if its byte range lies within the 64 bytes of live: drawing 4
        // vertices reads 32 bytes, while drawing from vertex 6 for 3 vertices reaches vertex 8,
        // past the end.
        recorder.checkArrays([](const void* begin, std::size_t bytes) {
            const auto at = reinterpret_cast<std::uintptr_t>(begin);
            const auto from = reinterpret_cast<std::uintptr_t>(live);
            return at >= from && at - from + bytes <= 16 * sizeof(GLfloat);
        });
        // Every case starts with only the vertex array on, pointing at live memory, so each plant
        // changes exactly one thing.
        for (std::int32_t bit : {GL::kNormalArrayState, GL::kColorArrayState})
            GL::setState(bit, false);
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
            GL::setClientActiveTexture(unit);
            GL::setTexCoordArray(false);
        }
        GL::setState(GL::kVertexArrayState, true);
        GL::setVertexPointer(2, GL_FLOAT, 0, live);
        c.plant();
        // Some plants draw for themselves; the rest are checked with a draw of the first four
        // vertices.
        if (recorder.count("glDrawArrays") + recorder.count("glDrawElements") == 0)
            glDrawArrays(GL_TRIANGLES, 0, 4);
        if (!c.fault) {
            EXPECT_EQ(recorder.arrayFaults(), std::vector<std::string>{}) << c.name;
        } else {
            // Exactly one fault is expected, and it must name the planted array.
            ASSERT_EQ(recorder.arrayFaults().size(), 1u) << c.name;
            EXPECT_NE(recorder.arrayFaults()[0].find(c.fault), std::string::npos)
                << c.name << ": " << recorder.arrayFaults()[0];
        }
    }
    glDeleteBuffers(1, &buffer);
    surface->endRendering();
}

TEST(OpenGLWithoutContextGLTest, WithNoContextTheSurfaceIsInertAndSaysWhy) {
    host::GLContext* installed = host::GLContext::current();
    // Removing the current context lets the constructor be tested without one; the old context is
    // put back at the end so later tests still have it.
    host::GLContext::install(nullptr);
    std::vector<std::uint32_t> pixels(480 * 320);
    {
        // Without a context the surface leaves no instance behind and explains why in initError,
        // while its draws and flush do nothing.
        Reference<OpenGL> surface(new OpenGL(pixels.data(), 480, 320, 24, true, nullptr));
        EXPECT_EQ(OpenGL::instance, nullptr);
        EXPECT_NE(OpenGL::initError().find("no OpenGL ES context"), std::string::npos) << OpenGL::initError();
        surface->setColor(0xFFFFFF);
        surface->fillRect(0, 0, 480, 320);
        surface->drawString(Reference<java::lang::String>(new java::lang::String(u"x")), 0, 0, 0);
        surface->flush(); // nothing drawn, nothing presented, no crash
    }
    // Only EXPECT checks come before this line, so the context is always restored.
    host::GLContext::install(installed);
}

} // namespace
