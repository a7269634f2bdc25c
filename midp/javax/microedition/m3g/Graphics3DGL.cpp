// The OpenGL ES path of Graphics3D: target hand-over, clearing, the camera step and
// the drawing of one submesh. Every state change goes through the GL cache; the
// calls the cache does not cover (lights, materials, fog parameters, blend function,
// element buffer) are issued where the appearance changes.
//
// [SECTION] Target
// [SECTION] Clear
// [SECTION] Camera
#include <algorithm>
#include <cstdio>
#include <vector>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::m3g::Utils;

namespace javax::microedition::m3g {

namespace {

// Tiles of a REPEAT background image drawn each way at most: a tiny image cropped
// wide would otherwise cost a quad per pixel.
constexpr std::int64_t kMaxBackgroundTiles = 256;

} // namespace

// [SECTION] Target

void Graphics3D::bindGL(std::int32_t hints) {
    antialias = (hints & ANTIALIAS) != 0;
    if (imageTarget) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "krox: Graphics3D: an Image2D target draws nothing on the OpenGL ES path\n");
        }
        GL::setViewport(0, 0, viewportWidth, viewportHeight);
        return;
    }
    applyViewportGL();
    GL::setMultisample(antialias);
    GL::setDither((hints & DITHER) != 0);
    // A fragment passes the depth test when it is not behind the stored depth, as on
    // the software path: with GL's GL_LESS whatever lies in the last 1/65536 of the
    // 16-bit depth range (about the last unit before a far plane of 90 seen from a near
    // plane of 0.1) equals the cleared far depth and was dropped before the far plane.
    GL::setDepthFunc(GL_LEQUAL);
    // The cache's switches are trusted only within a pass: every one counts as off,
    // as the hand-over left them.
    GL::glState = 0;
}

void Graphics3D::releaseGL() {
    if (imageTarget)
        return;
    GL::setArrayBuffer(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GL::setPerspectiveCorrection(GL_FASTEST);
    GL::setState(GL::kCullFaceState, false);
    GL::setShadeModel(GL_SMOOTH);
    GL::setLightModel(GL_LIGHT_MODEL_TWO_SIDE, 0);
    GL::setDepthMask(false);
    GL::setColorMask(true, true, true, true);
    GL::setState(GL::kAlphaTestState, false);
    GL::setState(GL::kBlendState, false);
    GL::setState(GL::kPolygonOffsetFillState, false);
    GL::setState(GL::kFogState, false);
    GL::setState(GL::kDepthTestState, false);
    GL::setTexture2D(false);
    lastTexture = nullptr;
    lastAppearance = nullptr;
}

void Graphics3D::applyViewportGL() {
    std::int32_t surfaceWidth = OpenGL::backingWidth, surfaceHeight = OpenGL::backingHeight;
    std::int32_t x = viewportX, y = viewportY;
    if (graphicsTarget) {
        x += graphicsTarget->getTranslateX();
        y += graphicsTarget->getTranslateY();
    }
    Viewport v = portraitViewport(x, y, viewportWidth, viewportHeight, surfaceWidth, surfaceHeight);
    GL::setViewport(v.x, v.y, v.width, v.height);
}

// [SECTION] Clear

void Graphics3D::clearGL(Background* background) {
    if (imageTarget)
        return;
    GLbitfield mask = 0;
    Image2D* image = background ? background->image.get() : nullptr;
    if (background && background->colorClearEnabled) {
        if (!image || background->imageModeX == Background::BORDER ||
            background->imageModeY == Background::BORDER) {
            std::uint32_t c = static_cast<std::uint32_t>(background->color);
            glClearColorx(static_cast<GLfixed>((c >> 16 & 0xFF) << 8),
                          static_cast<GLfixed>((c >> 8 & 0xFF) << 8), static_cast<GLfixed>((c & 0xFF) << 8),
                          0xFFFF);
            mask |= GL_COLOR_BUFFER_BIT;
        }
    }
    if (depthBufferEnabled && (!background || background->depthClearEnabled))
        mask |= GL_DEPTH_BUFFER_BIT;
    GL::setDepthMask(true);
    if (mask)
        glClear(mask);
    if (image && background->colorClearEnabled)
        drawBackgroundImageGL(background);
}

void Graphics3D::drawBackgroundImageGL(Background* background) {
    Image2D* image = background->image.get();
    std::int32_t cropX = background->cropX, cropY = background->cropY;
    std::int32_t cropWidth = background->cropWidth, cropHeight = background->cropHeight;
    std::int32_t width = image->getWidth(), height = image->getHeight();
    if (cropWidth <= 0 || cropHeight <= 0 || width <= 0 || height <= 0 || viewportWidth <= 0 ||
        viewportHeight <= 0)
        return;
    // Every switch through the cache: the meshes after trust it.
    for (std::int32_t bit :
         {GL::kDepthTestState, GL::kAlphaTestState, GL::kBlendState, GL::kFogState, GL::kLightingState,
          GL::kCullFaceState, GL::kPolygonOffsetFillState, GL::kNormalArrayState, GL::kColorArrayState})
        GL::setState(bit, false);
    GL::setDepthMask(false);
    GL::setColorMask(true, true, true, true);
    GL::setActiveTexture(GL_TEXTURE0);
    GL::setTexture2D(true);
    image->bindAsTexture(cropX, cropY, cropWidth, cropHeight);
    lastTexture = nullptr;
    lastAppearance = nullptr;

    // The viewport is the crop rectangle: landscape quads in the camera's turn, in
    // normalised device coordinates of the viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glRotatef(-90, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    projectionDirty = true;

    // The texture holds the image in the corner of a power-of-two square; REPEAT is
    // drawn tile by tile, BORDER as the one tile of the image itself.
    float textureWidth = 1, textureHeight = 1;
    while (textureWidth < width)
        textureWidth *= 2;
    while (textureHeight < height)
        textureHeight *= 2;
    auto tiles = [](std::int32_t crop, std::int32_t size, std::int32_t side, bool repeat, std::int64_t& first,
                    std::int64_t& last) {
        if (!repeat) {
            first = last = 0;
            return;
        }
        auto floorDiv = [](std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        first = floorDiv(crop, side);
        last = floorDiv(static_cast<std::int64_t>(crop) + size - 1, side);
        last = std::min(last, first + kMaxBackgroundTiles - 1);
    };
    std::int64_t firstX, lastX, firstY, lastY;
    tiles(cropX, cropWidth, width, background->imageModeX == Background::REPEAT, firstX, lastX);
    tiles(cropY, cropHeight, height, background->imageModeY == Background::REPEAT, firstY, lastY);

    std::vector<GLfloat> xy, st;
    for (std::int64_t ty = firstY; ty <= lastY; ++ty) {
        std::int64_t y0 = std::max<std::int64_t>(cropY, ty * height);
        std::int64_t y1 =
            std::min<std::int64_t>(static_cast<std::int64_t>(cropY) + cropHeight, (ty + 1) * height);
        if (y0 >= y1)
            continue;
        for (std::int64_t tx = firstX; tx <= lastX; ++tx) {
            std::int64_t x0 = std::max<std::int64_t>(cropX, tx * width);
            std::int64_t x1 =
                std::min<std::int64_t>(static_cast<std::int64_t>(cropX) + cropWidth, (tx + 1) * width);
            if (x0 >= x1)
                continue;
            // Device x runs right, y up; image rows run down.
            auto deviceX = [&](std::int64_t x) {
                return 2.0f * static_cast<float>(x - cropX) / cropWidth - 1.0f;
            };
            auto deviceY = [&](std::int64_t y) {
                return 1.0f - 2.0f * static_cast<float>(y - cropY) / cropHeight;
            };
            float left = deviceX(x0), right = deviceX(x1), top = deviceY(y0), bottom = deviceY(y1);
            float s0 = static_cast<float>(x0 - tx * width) / textureWidth;
            float s1 = static_cast<float>(x1 - tx * width) / textureWidth;
            float t0 = static_cast<float>(y0 - ty * height) / textureHeight;
            float t1 = static_cast<float>(y1 - ty * height) / textureHeight;
            xy.insert(xy.end(),
                      {left, top, left, bottom, right, top, right, top, left, bottom, right, bottom});
            st.insert(st.end(), {s0, t0, s0, t1, s1, t0, s1, t0, s0, t1, s1, t1});
        }
    }
    if (xy.empty())
        return;
    GL::setArrayBuffer(0);
    GL::setState(GL::kVertexArrayState, true);
    GL::setVertexPointer(2, GL_FLOAT, 0, xy.data());
    GL::setClientActiveTexture(GL_TEXTURE0);
    GL::setTexCoordArray(true);
    GL::setTexCoordPointer(2, GL_FLOAT, 0, st.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(xy.size() / 2));
}

// [SECTION] Camera

void Graphics3D::applyCameraGL() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The landscape scene turned onto the portrait surface.
    glRotatef(-90, 0, 0, 1);
    transformGL(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    transformGL(view);
    glDepthRangex(Utils::floatToIntShifted(depthRangeNear, 16), Utils::floatToIntShifted(depthRangeFar, 16));
    applyViewportGL();
    projectionDirty = false;
}

void Graphics3D::transformGL(const Transform& transform) {
    glMultMatrixf(transform.matrix);
}

} // namespace javax::microedition::m3g
