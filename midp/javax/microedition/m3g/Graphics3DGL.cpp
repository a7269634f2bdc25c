// The OpenGL ES path of Graphics3D: target hand-over, clearing, the camera step and
// the drawing of one submesh. Every state change goes through the GL cache; the
// calls the cache does not cover (lights, materials, fog parameters, blend function,
// element buffer) are issued where the appearance changes.
//
// [SECTION] Target
// [SECTION] Clear
// [SECTION] Camera
#include <cstdio>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::m3g::Utils;

namespace javax::microedition::m3g {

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

// The background image is drawn through the image's own texture, which comes with
// the texture work; until then the colour clear stands alone.
void Graphics3D::drawBackgroundImageGL(Background*) {}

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
