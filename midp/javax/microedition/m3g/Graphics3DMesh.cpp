// Graphics3D's meshes: queueing a submesh, the mesh items of the queue, immediate
// rendering, and the drawing of one submesh on the OpenGL ES path. The drawing maps
// the appearance onto GL's fixed-function state and skips the whole appearance
// set-up while consecutive meshes share an Appearance, and an attribute's set-up
// while their Appearances share that attribute object; the camera, the node
// transform, the vertex buffer and the draw are per mesh. Every state value goes
// through the GL cache, the fog parameters, material colours, alpha reference and
// light switches included, so appearances that differ only in part issue only what
// differs; the blend function and the element buffer are issued as they come.
//
// [SECTION] Queue
// [SECTION] Drawing one submesh
#include <cstdint>

#include "com/velmora/m3g/GL.h"
#include "com/velmora/m3g/OpenGL.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/Mesh.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::GL;
using com::velmora::m3g::OpenGL;
using com::velmora::m3g::Utils;
using com::velmora::memory::Reference;

namespace javax::microedition::m3g {

namespace {

GLfixed fixed(float f) {
    return Utils::floatToIntShifted(f, 16);
}

// {red, green, blue << 8, alpha} of a colour word; alpha 0xFFFF unless taken from it.
void colorVector(std::int32_t color, bool withAlpha, GLfixed out[4]) {
    std::uint32_t c = static_cast<std::uint32_t>(color);
    out[0] = static_cast<GLfixed>((c >> 16 & 0xFF) << 8);
    out[1] = static_cast<GLfixed>((c >> 8 & 0xFF) << 8);
    out[2] = static_cast<GLfixed>((c & 0xFF) << 8);
    out[3] = withAlpha ? static_cast<GLfixed>((c >> 24 & 0xFF) << 8) : 0xFFFF;
}

} // namespace

// [SECTION] Queue

void Graphics3D::addRenderingItem(Mesh* mesh, std::int32_t submesh, Reference<Transform> transform,
                                  std::int32_t scope, SkinnedMesh* skinned) {
    RenderingItem* item = nextItem();
    Appearance* appearance = mesh->getAppearance(submesh);
    item->sprite = nullptr;
    item->mesh = mesh;
    item->submesh = submesh;
    item->transform = std::move(transform);
    item->skinnedMesh = skinned;
    item->scope = scope;
    item->layer = appearance->getLayer();
    item->blended =
        appearance->compositingMode && appearance->compositingMode->blending != CompositingMode::REPLACE;
    item->textureSerial = appearance->texture ? appearance->texture->serial : 0;
    item->vertexBuffer = mesh->vertexBuffer.get();
    item->indexBuffer = mesh->indexBuffers[submesh].get();
    item->appearance = appearance;
}

void Graphics3D::drawMeshItem(RenderingItem* item) {
    drawSubmesh(item->vertexBuffer, item->indexBuffer, item->appearance, item->transform.get(), item->scope,
                item->skinnedMesh);
}

void Graphics3D::render(Reference<VertexBuffer> vertices, Reference<IndexBuffer> indices,
                        Reference<Appearance> appearance, Reference<Transform> transform) {
    if (!canDraw())
        return;
    lastAppearance = nullptr;
    render(std::move(vertices), std::move(indices), std::move(appearance), std::move(transform), -1, nullptr);
}

// [SECTION] Drawing one submesh

void Graphics3D::render(Reference<VertexBuffer> vertices, Reference<IndexBuffer> indices,
                        Reference<Appearance> appearance, Reference<Transform> transform, std::int32_t scope,
                        SkinnedMesh* skinned) {
    drawSubmesh(vertices.get(), indices.get(), appearance.get(), transform.get(), scope, skinned);
}

void Graphics3D::drawSubmesh(VertexBuffer* vertices, IndexBuffer* indices, Appearance* app,
                             Transform* transform, std::int32_t scope, SkinnedMesh* skinned) {
    if (!vertices || !indices || !app)
        return;
    if (!OpenGL::instance) {
        renderSoftware(vertices, indices, app, transform, scope, skinned);
        return;
    }
    if (!graphicsTarget) // an image target draws nothing on this path
        return;
    bool same = app == lastAppearance;
    // An attribute object the previous appearance set up has its state in place:
    // nothing else changes the values it sets, and no attribute changes within a pass.
    Appearance* last = lastAppearance;
    if (projectionDirty)
        applyCameraGL();
    bool normalsWanted = setLightingGL(app, scope, same, last && last->material == app->material);

    // The node transform and the buffer's position scale and bias in one product.
    glPushMatrix();
    vertices->updateBuffer(this, skinned, normalsWanted, transform);

    if (!same) {
        if (!last || last->polygonMode != app->polygonMode)
            setPolygonModeGL(app->polygonMode.get());
        // The blend function and the depth offset are not cached: issued again.
        CompositingMode* mode = app->compositingMode.get();
        if (!last || last->compositingMode.get() != mode ||
            (mode && (mode->blending != CompositingMode::REPLACE || mode->depthOffsetFactor != 0 ||
                      mode->depthOffsetUnits != 0)))
            setCompositingModeGL(mode);
        if (!last || last->fog != app->fog)
            setFogGL(app->fog.get());
        Texture2D* texture = app->texture.get();
        if (texture != lastTexture) {
            GL::setActiveTexture(GL_TEXTURE0);
            if (texture) {
                GL::setTexture2D(true);
                texture->bindTexture();
            } else {
                GL::setTexture2D(false);
            }
            lastTexture = texture;
        }
        lastAppearance = app;
    }

    auto* strips = static_cast<TriangleStripArray*>(indices);
    // Strips read while no surface existed were never joined and uploaded.
    if (!strips->joinedStrip)
        strips->update();
    GLsizei count = strips->joinedStrip ? strips->joinedStrip->length : 0;
    if (count > 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, strips->glBufferName);
        glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_SHORT, nullptr);
    }
    glPopMatrix();
}

bool Graphics3D::setLightingGL(Appearance* app, std::int32_t scope, bool same, bool sameMaterial) {
    Material* material = app->material.get();
    if (!material) {
        if (!same) {
            GL::setMaterialShininess(0);
            GL::setState(GL::kLightingState, false);
        }
        return false;
    }
    bool lit = false, normalsWanted = false;
    for (std::int32_t k = 0; k < kLightSlots; ++k) {
        Light* light = lights[k].get();
        bool counts = light && light->renderingEnabled && (light->scope & scope) != 0;
        if (counts) {
            lit = true;
            std::int32_t mode = light->getMode();
            normalsWanted = normalsWanted || (mode >= Light::DIRECTIONAL && mode <= Light::SPOT);
        }
        if (same)
            continue;
        if (counts) {
            light->enable(GL_LIGHT0 + k, lightTransforms[k]);
            GL::_lights |= 1u << k;
        } else {
            GL::disableLight(k);
        }
    }
    if (!same && !sameMaterial) {
        GL::setMaterialShininess(fixed(material->shininess));
        GLfixed color[4];
        colorVector(material->ambientColor, false, color);
        GL::setMaterialColor(GL_AMBIENT, color);
        colorVector(material->diffuseColor, true, color);
        GL::setMaterialColor(GL_DIFFUSE, color);
        colorVector(material->specularColor, false, color);
        GL::setMaterialColor(GL_SPECULAR, color);
        colorVector(material->emissiveColor, false, color);
        GL::setMaterialColor(GL_EMISSION, color);
        GL::setState(GL::kColorMaterialState, material->vertexColorTrackingEnabled);
    }
    if (!same)
        GL::setState(GL::kLightingState, lit);
    return normalsWanted;
}

void Graphics3D::setPolygonModeGL(PolygonMode* mode) {
    GL::setPerspectiveCorrection(mode && mode->perspectiveCorrectionEnabled ? GL_NICEST : GL_FASTEST);
    std::int32_t culling = mode ? mode->culling : PolygonMode::CULL_BACK;
    std::int32_t winding = mode ? mode->winding : PolygonMode::WINDING_CCW;
    if (culling == PolygonMode::CULL_NONE) {
        GL::setState(GL::kCullFaceState, false);
    } else {
        // GL's front faces stay counter-clockwise: clockwise winding culls the other side.
        bool back = (culling == PolygonMode::CULL_BACK) == (winding == PolygonMode::WINDING_CCW);
        GL::setCullFace(back ? GL_BACK : GL_FRONT);
        GL::setState(GL::kCullFaceState, true);
    }
    GL::setShadeModel(!mode || mode->shading == PolygonMode::SHADE_SMOOTH ? GL_SMOOTH : GL_FLAT);
    GL::setLightModel(GL_LIGHT_MODEL_TWO_SIDE, mode && mode->twoSidedLightingEnabled ? 1 : 0);
}

void Graphics3D::setCompositingModeGL(CompositingMode* mode) {
    if (!mode) {
        GL::setState(GL::kDepthTestState, depthBufferEnabled);
        GL::setDepthMask(depthBufferEnabled);
        GL::setColorMask(true, true, true, true);
        GL::setState(GL::kAlphaTestState, false);
        GL::setState(GL::kBlendState, false);
        GL::setState(GL::kPolygonOffsetFillState, false);
        return;
    }
    GL::setState(GL::kDepthTestState, mode->depthTestEnabled && depthBufferEnabled);
    GL::setDepthMask(mode->depthWriteEnabled && depthBufferEnabled);
    GL::setColorMask(mode->colorWriteEnabled, mode->colorWriteEnabled, mode->colorWriteEnabled,
                     mode->alphaWriteEnabled);
    if (mode->alphaThreshold != 0) {
        // 1.0 is 65535, not 65536; truncated.
        GL::setAlphaFunc(GL_GEQUAL, static_cast<GLclampx>(mode->alphaThreshold * 65535.0));
        GL::setState(GL::kAlphaTestState, true);
    } else {
        GL::setState(GL::kAlphaTestState, false);
    }
    GLenum source = 0, destination = 0;
    switch (mode->blending) {
    case CompositingMode::ALPHA:
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case CompositingMode::ALPHA_ADD:
        source = GL_SRC_ALPHA;
        destination = GL_ONE;
        break;
    case CompositingMode::MODULATE:
        source = GL_DST_COLOR;
        destination = GL_ZERO;
        break;
    case CompositingMode::MODULATE_X2:
        source = GL_DST_COLOR;
        destination = GL_SRC_COLOR;
        break;
    default: // REPLACE, and values no file should hold
        break;
    }
    if (source) {
        glBlendFunc(source, destination);
        GL::setState(GL::kBlendState, true);
    } else {
        GL::setState(GL::kBlendState, false);
    }
    if (mode->depthOffsetFactor != 0 || mode->depthOffsetUnits != 0) {
        glPolygonOffsetx(fixed(mode->depthOffsetFactor), fixed(mode->depthOffsetUnits));
        GL::setState(GL::kPolygonOffsetFillState, true);
    } else {
        GL::setState(GL::kPolygonOffsetFillState, false);
    }
}

void Graphics3D::setFogGL(Fog* fog) {
    if (!fog) {
        GL::setState(GL::kFogState, false);
        return;
    }
    GLfixed color[4];
    colorVector(fog->color, false, color);
    if (fog->mode == Fog::LINEAR) {
        GL::setFog(GL_FOG_MODE, GL_LINEAR);
        GL::setFog(GL_FOG_START, fixed(fog->nearDistance));
        GL::setFog(GL_FOG_END, fixed(fog->farDistance));
    } else {
        GL::setFog(GL_FOG_MODE, GL_EXP);
        GL::setFog(GL_FOG_DENSITY, fixed(fog->density));
    }
    GL::setFogColor(color);
    GL::setState(GL::kFogState, true);
}

} // namespace javax::microedition::m3g
