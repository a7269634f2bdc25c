// The surface's life, batching, present rule and hand-over to the 3D renderer. The
// drawing operations are in OpenGLDrawing.cpp and OpenGLText.cpp.
//
// [SECTION] Statics
// [SECTION] Context and buffers
// [SECTION] Batching
// [SECTION] Present and hand-over
#include "com/velmora/m3g/OpenGL.h"

#include <cstdio>
#include <iterator>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/memory/Checks.h"
#include "platform/GLContext.h"

using namespace host::gl;

namespace com::velmora::m3g {

// [SECTION] Statics

host::GLContext* OpenGL::context = nullptr;
GLuint OpenGL::viewFramebuffer = 0;
GLuint OpenGL::viewRenderbuffer = 0;
GLuint OpenGL::depthRenderbuffer = 0;
GLint OpenGL::backingWidth = 0;
GLint OpenGL::backingHeight = 0;
OpenGL* OpenGL::instance = nullptr;
OpenGL* OpenGL::lastInstance = nullptr;
std::int32_t OpenGL::instanceCount = 0;
bool OpenGL::forceInit = false;
bool OpenGL::forceRelease = false;
std::string OpenGL::initError_;
bool OpenGL::scissorTestEnabled_ = false;
std::int32_t OpenGL::contextGLFlags_ = 0;
std::uint64_t OpenGL::changeStamp_ = 0;

namespace {

// The operations of FrameRepeat's log: the first word of each.
enum LoggedOp : std::uint32_t { kLoggedScissor = 1, kLoggedBatch = 2 };

// An 8-bit channel as the 16.16 value c / 255, so 255 is exactly 1.0.
GLfixed channelToFixed(std::uint32_t c) {
    return static_cast<GLfixed>((c * 65536u + 127u) / 255u);
}

} // namespace

// [SECTION] Context and buffers

OpenGL::OpenGL(void* frameBuffer, int width, int height, int bitsPerPixel, bool packed,
               javax::microedition::lcdui::Image* targetImage)
    : Graphics(frameBuffer, width, height, bitsPerPixel, packed), targetImage(targetImage),
      PresentCoverage(0), batchMode(kNoBatch), batchTexture(0), batchFloatCount(0), batchColorCount(0),
      batchColor(0), batchFlags(0), glFlags(kReloadScissor) {
    coverage.resize(width, height);
    init(this);
    // Blending, texturing and the colour array are context state: take over what an
    // earlier surface left set.
    glFlags |= contextGLFlags_;
    // Through the hand-over and back: 2D mode with the scissor loaded, and one full
    // canvas already counted, so the first flush presents.
    startRendering();
    endRendering();
}

OpenGL::~OpenGL() {
    if (!forceRelease)
        --instanceCount;
    if (instanceCount <= 0 || forceRelease) {
        deleteBuffers();
        instance = nullptr;
        lastInstance = nullptr;
        forceRelease = false;
        instanceCount = 0;
    }
    // A surface that outlives this one must not flush or report a destroyed one.
    if (lastInstance == this)
        lastInstance = nullptr;
    if (instance == this)
        instance = nullptr;
}

void OpenGL::sizeChanged() {
    forceInit = true;
}

void OpenGL::deleteBuffers() {
    ++changeStamp_;
    if (viewFramebuffer)
        glDeleteFramebuffersOES(1, &viewFramebuffer);
    if (viewRenderbuffer)
        glDeleteRenderbuffersOES(1, &viewRenderbuffer);
    if (depthRenderbuffer)
        glDeleteRenderbuffersOES(1, &depthRenderbuffer);
    viewFramebuffer = viewRenderbuffer = depthRenderbuffer = 0;
}

bool OpenGL::fail(const std::string& why) {
    initError_ = why;
    std::fprintf(stderr, "krox: the OpenGL screen surface cannot draw: %s\n", why.c_str());
    if (context)
        deleteBuffers();
    instance = nullptr;
    lastInstance = nullptr;
    return false;
}

bool OpenGL::init(OpenGL* surface) {
    if (forceInit && instanceCount != 0) {
        forceRelease = true;
        deleteBuffers();
        forceRelease = false;
        instance = nullptr;
        lastInstance = nullptr;
    }
    host::GLContext* current = host::GLContext::current();
    if (!current)
        return fail("no OpenGL ES context is installed");
    bool fresh = current != context;
    if (fresh) {
        // A context the cache knows nothing about.
        context = current;
        GL::reset();
        scissorTestEnabled_ = false;
        contextGLFlags_ = 0;
    }
    if (!context->makeCurrent())
        return fail("the OpenGL ES context cannot be made current");
    if (fresh) {
        // GL's defaults where the cache starts otherwise: no dithering, depth writes off.
        glDisable(GL_DITHER);
        glDepthMask(GL_FALSE);
    }

    ++instanceCount;
    if (instanceCount != 1 && !forceInit && viewRenderbuffer != 0)
        return true;
    ++changeStamp_;

    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffersOES(1, &viewFramebuffer);
    glGenRenderbuffersOES(1, &viewRenderbuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);
    if (!context->allocateDrawableStorage())
        return fail("the drawable refused colour storage of " + std::to_string(context->drawableWidth()) +
                    " x " + std::to_string(context->drawableHeight()));
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                 viewRenderbuffer);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &backingWidth);
    glGetRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &backingHeight);

    glGenRenderbuffersOES(1, &depthRenderbuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, depthRenderbuffer);
    glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, backingWidth, backingHeight);
    glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                 depthRenderbuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, viewFramebuffer);
    glBindRenderbufferOES(GL_RENDERBUFFER_OES, viewRenderbuffer);

    GLenum status = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES)
        return fail(std::string("the framebuffer of ") + std::to_string(backingWidth) + " x " +
                    std::to_string(backingHeight) + " is incomplete (" + framebufferStatusName(status) + ")");

    // Cleared whole: a scissor left from an earlier framebuffer must not cut it.
    if (scissorTestEnabled_)
        glDisable(GL_SCISSOR_TEST);
    glClearColorx(0, 0, 0, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST); // never disabled by the surface afterwards
    scissorTestEnabled_ = true;
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        return fail(std::string("setting up the framebuffer failed (") + errorName(error) + ")");

    initError_.clear();
    instance = surface;
    lastInstance = surface;
    forceInit = false;
    return true;
}

// [SECTION] Batching

void OpenGL::setGLFlags(std::int32_t bits, bool on) {
    if (on)
        glFlags |= bits;
    else
        glFlags &= ~bits;
    contextGLFlags_ = glFlags & (kBlendEnabled | kTexturing | kColorArray);
}

void OpenGL::addVertexColor(std::uint32_t argb) {
    GLubyte* entry = colorArray + 4 * batchColorCount;
    entry[0] = static_cast<GLubyte>(argb >> 16);
    entry[1] = static_cast<GLubyte>(argb >> 8);
    entry[2] = static_cast<GLubyte>(argb);
    entry[3] = static_cast<GLubyte>(argb >> 24);
    ++batchColorCount;
}

void OpenGL::prepareBuffer(GLenum mode, GLuint texture, int count, std::uint32_t color, bool forceBlend,
                           bool perVertexColor) {
    KROX_ASSERT(count >= 0 && count <= kBatchFloats, "primitive larger than the vertex batch");
    bool blended = (color >> 24) != 0xFF || forceBlend;
    // Only translucent primitives share a batch: opaque ones keep the drawing order
    // exact without depth.
    bool joins = !(glFlags & kReloadScissor) && mode == batchMode && texture == batchTexture &&
                 batchFloatCount + count <= kBatchFloats && blended && (batchFlags & kBatchBlended);
    if (joins) {
        if (color != batchColor || perVertexColor)
            batchFlags |= kBatchVertexColors;
        if (batchFlags & kBatchVertexColors) {
            while (batchColorCount < batchFloatCount / 2)
                addVertexColor(batchColor);
        }
        batchColor = color;
        return;
    }

    drawBatch();
    if (glFlags & kReloadScissor) {
        glFlags &= ~kReloadScissor;
        loadScissor();
    }
    batchTexture = texture;
    batchMode = mode;
    batchColor = color;
    batchFlags = (blended ? kBatchBlended : 0) | (perVertexColor ? kBatchVertexColors : 0);
    batchColorCount = 0;
}

void OpenGL::drawBatch() {
    if (batchFloatCount == 0)
        return;
    if (viewRenderbuffer == 0) { // an inert surface draws nothing
        batchFloatCount = 0;
        return;
    }
    // Vertices without a colour entry take the batch's colour.
    if (batchFlags & kBatchVertexColors) {
        while (batchColorCount < batchFloatCount / 2)
            addVertexColor(batchColor);
    }
    const Batch batch{batchMode,       batchTexture, batchFlags,    batchColor,
                      batchFloatCount, vertexArray,  texCoordArray, colorArray};
    batchFloatCount = 0;
    if (repeat_.logging()) {
        const std::uint32_t header[] = {kLoggedBatch,  batch.mode,
                                        batch.texture, static_cast<std::uint32_t>(batch.flags),
                                        batch.color,   static_cast<std::uint32_t>(batch.floatCount)};
        repeat_.add(header, std::size(header));
        repeat_.add(batch.vertices, batch.floatCount);
        if (batch.texture != 0)
            repeat_.add(batch.texCoords, batch.floatCount);
        if (batch.flags & kBatchVertexColors)
            repeat_.add(batch.colors, batch.floatCount / 2);
        if (endLoggedOp())
            return;
    }
    issueBatch(batch);
}

void OpenGL::issueBatch(const Batch& batch) {
    // Cached: no calls unless the 3D pass, another surface or a logged batch moved the
    // pointers. An array the batch does not read is off: GL may fetch every enabled
    // array, and one left pointing into the log would read memory the log moved or freed.
    GL::setVertexPointer(2, GL_FLOAT, 0, batch.vertices);
    if (batch.texture == 0) {
        setGLFlags(kTexturing, false);
        GL::setTexture2D(false);
        GL::setTexCoordArray(false);
    } else {
        setGLFlags(kTexturing, true);
        GL::setTexCoordArray(true);
        GL::setTexCoordPointer(2, GL_FLOAT, 0, batch.texCoords);
        GL::setTexture2D(true);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
    }

    if (batch.flags & kBatchVertexColors) {
        GL::setColorPointer(4, GL_UNSIGNED_BYTE, 0, batch.colors);
        if (!(glFlags & kColorArray)) {
            glEnableClientState(GL_COLOR_ARRAY);
            setGLFlags(kColorArray, true);
        }
    } else {
        if (glFlags & kColorArray) {
            glDisableClientState(GL_COLOR_ARRAY);
            setGLFlags(kColorArray, false);
        }
        GL::setColor(channelToFixed((batch.color >> 16) & 0xFF), channelToFixed((batch.color >> 8) & 0xFF),
                     channelToFixed(batch.color & 0xFF), channelToFixed(batch.color >> 24));
    }

    if ((batch.flags & kBatchBlended) != (glFlags & kBlendEnabled)) {
        if (batch.flags & kBatchBlended)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        setGLFlags(kBlendEnabled, (batch.flags & kBatchBlended) != 0);
    }

    glDrawArrays(batch.mode, 0, batch.floatCount / 2);
    if (batch.flags & kBatchVertexColors) {
        // GL leaves the current colour undefined after drawing with a colour array.
        GL::_colorRed = GL::_colorGreen = GL::_colorBlue = GL::_colorAlpha = -1;
    }
}

void OpenGL::loadScissor() {
    // The clip turned a quarter, in GL window coordinates (origin bottom left).
    int bottom = clipBottom, top = clipTop, right = clipRight, left = clipLeft;
    int w = bottom - top, h = right - left;
    const GLint x = backingWidth - bottom, y = backingHeight - right;
    if (repeat_.logging()) {
        const std::uint32_t words[] = {
            kLoggedScissor, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(w > 0 ? w : 0), static_cast<std::uint32_t>(h > 0 ? h : 0)};
        repeat_.add(words, std::size(words));
        if (endLoggedOp())
            return;
    }
    issueScissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
}

bool OpenGL::endLoggedOp() {
    switch (repeat_.endOp()) {
    case FrameRepeat::Step::Draw:
        return false;
    case FrameRepeat::Step::Held:
        return true;
    case FrameRepeat::Step::Release:
        issueLogged(repeat_.released());
        return true;
    }
    return false;
}

void OpenGL::issueScissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    GL::setScissor(x, y, w, h);
}

void OpenGL::issueLogged(std::span<const std::uint32_t> words) {
    std::size_t at = 0;
    while (at < words.size()) {
        if (words[at] == kLoggedScissor) {
            issueScissor(static_cast<GLint>(words[at + 1]), static_cast<GLint>(words[at + 2]),
                         static_cast<GLsizei>(words[at + 3]), static_cast<GLsizei>(words[at + 4]));
            at += 5;
            continue;
        }
        KROX_ASSERT(words[at] == kLoggedBatch, "an unknown operation in the frame log");
        // GL reads the arrays where the log keeps them.
        Batch batch{words[at + 1],
                    words[at + 2],
                    static_cast<std::int32_t>(words[at + 3]),
                    words[at + 4],
                    static_cast<std::int32_t>(words[at + 5]),
                    nullptr,
                    nullptr,
                    nullptr};
        at += 6;
        const auto count = static_cast<std::size_t>(batch.floatCount);
        batch.vertices = reinterpret_cast<const GLfloat*>(words.data() + at);
        at += count;
        if (batch.texture != 0) {
            batch.texCoords = reinterpret_cast<const GLfloat*>(words.data() + at);
            at += count;
        }
        if (batch.flags & kBatchVertexColors) {
            batch.colors = reinterpret_cast<const GLubyte*>(words.data() + at);
            at += count / 2;
        }
        issueBatch(batch);
    }
}

bool OpenGL::drawsFrom(const void* begin, std::size_t bytes) const {
    const auto at = reinterpret_cast<std::uintptr_t>(begin);
    auto inside = [at, bytes](const void* start, std::size_t size) {
        const auto from = reinterpret_cast<std::uintptr_t>(start);
        return at >= from && bytes <= size && at - from <= size - bytes;
    };
    const std::span<const std::uint32_t> log = repeat_.released();
    return inside(vertexArray, sizeof vertexArray) || inside(texCoordArray, sizeof texCoordArray) ||
           inside(colorArray, sizeof colorArray) || inside(log.data(), log.size_bytes());
}

void OpenGL::endRepeat() {
    releaseHeld();
    repeat_.spoil();
}

void OpenGL::releaseHeld() {
    if (repeat_.holding()) {
        repeat_.release();
        issueLogged(repeat_.released());
    }
}

void OpenGL::texturesChanging() {
    ++changeStamp_;
    if (lastInstance)
        lastInstance->endRepeat();
}

void OpenGL::activate() {
    if (lastInstance == this)
        return;
    if (lastInstance)
        lastInstance->flush();
    lastInstance = this;
    // Another surface drew on the shared framebuffer.
    endRepeat();
}

void OpenGL::coverRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    coverage.coverRect(x, y, x + w, y + h, clip());
    updatePresentCoverage();
}

void OpenGL::textureDeleting(GLuint texture) {
    OpenGL* surface = lastInstance;
    if (surface && surface->batchFloatCount > 0 && surface->batchTexture == texture)
        surface->closeBatch();
}

void OpenGL::setClip(int x, int y, int w, int h) {
    int left = clipLeft, top = clipTop, right = clipRight, bottom = clipBottom;
    Graphics::setClip(x, y, w, h);
    if (left != clipLeft || top != clipTop || right != clipRight || bottom != clipBottom)
        glFlags |= kReloadScissor;
}

void OpenGL::setColor(int rgb) {
    color = static_cast<int>(0xFF000000u | static_cast<std::uint32_t>(rgb));
}

void OpenGL::setARGBColor(int argbColor) {
    color = argbColor;
}

int OpenGL::surfaceWidth() {
    return backingWidth;
}
int OpenGL::surfaceHeight() {
    return backingHeight;
}

// [SECTION] Present and hand-over

void OpenGL::flush() {
    if (viewRenderbuffer == 0)
        return;
    closeBatch();
    bool pixelsUnchanged = false;
    if (coverage.complete() && context) {
        bool presented;
        if (repeat_.wholeFrameHeld()) {
            // The framebuffer holds this frame already.
            presented = context->presentRepeat(viewFramebuffer);
            pixelsUnchanged = true;
        } else {
            releaseHeld(); // a frame that stopped short of the last one
            presented = context->present(viewFramebuffer);
            pixelsUnchanged = context->lastFrameRepeated();
        }
        if (!presented) {
            static bool reported = false;
            if (!reported)
                std::fprintf(stderr, "krox: presenting the frame failed\n");
            reported = true;
        }
    } else {
        // Not presented: the next frame paints over what this one left.
        endRepeat();
    }
    repeat_.endFrame(pixelsUnchanged, changeStamp_);
    coverage.clear();
    PresentCoverage = 0;
    repeat_.beginFrame(context && context->skipsUnchangedFrames(), changeStamp_);
}

void OpenGL::startRendering() {
    if (viewRenderbuffer == 0) // an inert surface issues no GL calls
        return;
    closeBatch();
    endRepeat();
    glDisableClientState(GL_VERTEX_ARRAY);
    GL::setTexCoordArray(false);
    if (glFlags & kTexturing) {
        GL::setTexture2D(false);
        setGLFlags(kTexturing, false);
    }
    if (glFlags & kBlendEnabled) {
        glDisable(GL_BLEND);
        setGLFlags(kBlendEnabled, false);
    }
    if (glFlags & kColorArray) {
        glDisableClientState(GL_COLOR_ARRAY);
        setGLFlags(kColorArray, false);
    }
    activate();
    // The 3D pass paints its viewport, the clip.
    coverage.coverRect(clipLeft, clipTop, clipRight, clipBottom, clip());
    updatePresentCoverage();
}

void OpenGL::restoreAfter3D() {
    // Every switch the pass left on goes off: 2D draws unlit, unfogged, without depth,
    // culling or alpha test, and sets blending and the arrays it uses itself below.
    // A pass that drew with the colour array left GL's current colour undefined.
    if (GL::glState & GL::kColorArrayState)
        GL::forgetColor();
    for (std::int32_t bit = 1; bit <= GL::kAllStates; bit <<= 1) {
        if (GL::glState & bit)
            GL::setState(bit, false);
    }
    // Gradients need smooth shading, and every primitive needs the colour written.
    GL::setShadeModel(GL_SMOOTH);
    GL::setColorMask(true, true, true, true);
    if (GL::_arrayBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::_arrayBuffer = 0;
        GL::pointersStale();
    }
    // 2D textures only unit 0; other units must not modulate it.
    for (int unit = 1; unit < GL::kTextureUnitCount; ++unit) {
        if (GL::_textureUnits[unit].texture2D) {
            GL::setActiveTexture(GL_TEXTURE0 + unit);
            GL::setTexture2D(false);
        }
        if (GL::_textureUnits[unit].texCoordArray) {
            GL::setClientActiveTexture(GL_TEXTURE0 + unit);
            GL::setTexCoordArray(false);
        }
    }
    GL::setActiveTexture(GL_TEXTURE0);
    GL::setClientActiveTexture(GL_TEXTURE0);
}

void OpenGL::endRendering() {
    if (viewRenderbuffer == 0)
        return;
    GL::setViewport(0, 0, backingWidth, backingHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, static_cast<GLfloat>(backingWidth), static_cast<GLfloat>(backingHeight), 0, -1000, 1000);
    // Landscape (x, y) lands on portrait (backingWidth - y - 0.375, x + 0.375).
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 0, 0, 1);
    glTranslatef(0, static_cast<GLfloat>(-backingWidth), 0);
    glTranslatef(0.375f, 0.375f, 0);
    restoreAfter3D();
    glEnableClientState(GL_VERTEX_ARRAY);
    GL::setVertexPointer(2, GL_FLOAT, 0, vertexArray);
    GL::setTexCoordPointer(2, GL_FLOAT, 0, texCoordArray);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL::setColorPointer(4, GL_UNSIGNED_BYTE, 0, colorArray);
}

} // namespace com::velmora::m3g
