// The software path of Graphics3D: the renderer's own colour and depth buffers, the
// software clear through the rectangle filler, the fog table, the blit of the colour
// buffer on release, and the geometry pipeline that draws one submesh through the
// polygon fillers.
//
// The pipeline: the appearance becomes a FillerFlags word and the fills' parameters;
// the vertex buffer's integer transforms fill its VertexBuffer::Vertex records (eye
// space where lights need it, clip and screen space always; each kept until its
// transform or data changes), the records are lit per vertex (diffuse only), and the
// strips are walked triangle by triangle. A triangle that reaches behind the near
// plane, past the far plane or beyond the guard band (4096 pixels around the target,
// which keeps the fillers' 16.16 edges in range) is clipped in integer clip
// coordinates and drawn as a fan; the others go straight to the back-face test, the
// per-vertex fog and the fill. The fillers read screen positions in sixteenths of a
// pixel, clipZ with 12 fraction bits (0 on the near plane, far x 4096 on the far
// one), colour, fog and s, t in 16.16.
//
// [SECTION] Buffers, clear and fog
// [SECTION] Geometry pipeline
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/Utils.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Appearance.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Camera.h"
#include "javax/microedition/m3g/CompositingMode.h"
#include "javax/microedition/m3g/Fog.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Light.h"
#include "javax/microedition/m3g/Material.h"
#include "javax/microedition/m3g/PolygonMode.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/TriangleStripArray.h"
#include "javax/microedition/m3g/VertexBuffer.h"

using com::velmora::m3g::Filler;
using com::velmora::m3g::FillerFlags;
using com::velmora::m3g::Utils;

namespace javax::microedition::m3g {

namespace {

// Entry i = round(65536 x e^(-i / 32)).
struct ExponentialFogTable {
    std::int32_t entries[256];
    ExponentialFogTable() {
        for (int i = 0; i < 256; ++i)
            entries[i] = static_cast<std::int32_t>(std::lround(65536.0 * std::exp(-i / 32.0)));
    }
};
const ExponentialFogTable kExponentialFog;

// Where the tiles of one axis go: `start` is the first tile's screen position and
// `step` the distance to the next (past the far edge for a single tile).
struct Tiles {
    std::int32_t start, size, step;
};

// The crop of `crop` .. `crop` + `cropSize` image pixels stretched over `screen`
// pixels; REPEAT tiles every image size, BORDER places the image once. With 12-bit
// fractions as the filler's callers use them.
Tiles tilesOf(std::int32_t crop, std::int32_t cropSize, std::int32_t imageSize, std::int32_t screen,
              bool repeat) {
    const std::int64_t scale = (std::int64_t(screen) << 12) / cropSize;
    Tiles t;
    t.size = static_cast<std::int32_t>((scale * imageSize) >> 12);
    t.start = static_cast<std::int32_t>(((std::int64_t(crop) * -screen * 4096) / cropSize) >> 12);
    if (repeat && t.size > 0) {
        // Back by whole tiles to the first one that reaches into the screen.
        if (t.start > 0)
            t.start -= ((t.start + t.size - 1) / t.size) * t.size;
        else if (t.start <= -t.size)
            t.start += ((-t.start) / t.size) * t.size;
        t.step = t.size;
    } else {
        t.step = 0x7FFFFFFF - t.size;
    }
    return t;
}

} // namespace

std::int32_t Graphics3D::exponentialFog(std::int32_t x) {
    const std::int32_t i = x >> 8;
    if (i < 0)
        return 65536;
    if (i >= 255)
        return 0;
    const std::int32_t* table = kExponentialFog.entries;
    return table[i] + (((table[i + 1] - table[i]) * (x & 0xFF)) >> 8);
}

void Graphics3D::bindSoftware() {
    bufferWidth = std::max(viewportWidth, 0);
    bufferHeight = std::max(viewportHeight, 0);
    colorStride = 4 * bufferWidth;
    depthStride = 2 * bufferWidth;
    pixelCount = bufferWidth * bufferHeight;
    if (pixelCount > depthCapacity) {
        delete[] depthBuffer;
        depthBuffer = new std::int16_t[static_cast<std::size_t>(pixelCount)]();
        depthCapacity = pixelCount;
    }
    if (graphicsTarget) {
        if (pixelCount > colorCapacity) {
            delete[] colorBuffer;
            colorBuffer = new std::uint32_t[static_cast<std::size_t>(pixelCount)]();
            colorCapacity = pixelCount;
        }
        targetPixels = colorBuffer;
    } else {
        targetPixels = reinterpret_cast<std::uint32_t*>(imageTarget->pixels);
        // Only 4-byte pixels can take the filler's words.
        if (Image2D::getBPP(imageTarget->getFormat()) != 4 || !imageTarget->pixels)
            targetPixels = nullptr;
    }
    projectionDirty = true;
}

void Graphics3D::releaseSoftware() {
    if (graphicsTarget && targetPixels && bufferWidth > 0 && bufferHeight > 0)
        graphicsTarget->blit(targetPixels, viewportX, viewportY, bufferWidth, bufferHeight);
    if (imageTarget) {
        for (Texture2D* t = imageTarget->textureUsers; t; t = t->nextUser)
            t->levelsDirty = true;
    }
    targetPixels = nullptr;
}

void Graphics3D::clearSoftware(Background* background) {
    if (!targetPixels && !depthBuffer)
        return;
    auto* pixels = reinterpret_cast<unsigned char*>(targetPixels);
    if (background && background->colorClearEnabled && targetPixels) {
        Image2D* image = background->image.get();
        const bool border =
            background->imageModeX == Background::BORDER || background->imageModeY == Background::BORDER;
        if (!image || border)
            std::fill(targetPixels, targetPixels + pixelCount,
                      static_cast<std::uint32_t>(background->color) & 0x00FFFFFFu);
        // The crop stretched over the target area; an empty crop draws no image.
        if (image && image->getWidth() > 0 && image->getHeight() > 0 && background->cropWidth > 0 &&
            background->cropHeight > 0 && bufferWidth > 0 && bufferHeight > 0) {
            const Tiles x = tilesOf(background->cropX, background->cropWidth, image->getWidth(), bufferWidth,
                                    background->imageModeX == Background::REPEAT);
            const Tiles y = tilesOf(background->cropY, background->cropHeight, image->getHeight(),
                                    bufferHeight, background->imageModeY == Background::REPEAT);
            if (x.size > 0 && y.size > 0)
                for (std::int64_t ty = y.start; ty < bufferHeight; ty += y.step)
                    for (std::int64_t tx = x.start; tx < bufferWidth; tx += x.step)
                        Filler::FillRectangle(pixels, reinterpret_cast<unsigned char*>(depthBuffer),
                                              colorStride, colorStride / 2, bufferWidth, bufferHeight,
                                              static_cast<int>(tx), static_cast<int>(ty), 0, 0, x.size,
                                              y.size, Filler::FILL_STORE_RGB | Filler::FILL_STORE_ALPHA,
                                              image, 0, 0, 0, 0, 0, image->getWidth(), image->getHeight());
        }
    }
    if (depthBuffer && depthBufferEnabled && (!background || background->depthClearEnabled))
        std::fill(depthBuffer, depthBuffer + depthCapacity, std::int16_t(0));
}

// [SECTION] Geometry pipeline

namespace {

using Vertex = VertexBuffer::Vertex;

// The guard band: triangles reaching further than this many pixels around the
// target are clipped, which keeps the fillers' 16.16 edges in range.
constexpr std::int64_t kGuardBand = 4096;
constexpr int kPlanes = 6;               // near, far and the four guard-band sides
constexpr int kMaxClipped = 3 + kPlanes; // a triangle gains at most one vertex per plane

// Signed distance of a record to one clip plane, inside where it is >= 0: the near
// and far planes on clipZ, the guard band on clipX and clipY against clipW (clipX /
// clipW is in sixteenths of a pixel).
std::int64_t planeDistance(const Vertex& v, int plane, std::int64_t width, std::int64_t height,
                           std::int32_t farZ) {
    const std::int64_t w = v[Vertex::clipW];
    switch (plane) {
    case 0:
        return v[Vertex::clipZ];
    case 1:
        return std::int64_t(farZ) - v[Vertex::clipZ];
    case 2:
        return v[Vertex::clipX] + 16 * kGuardBand * w;
    case 3:
        return 16 * (width + kGuardBand) * w - v[Vertex::clipX];
    case 4:
        return v[Vertex::clipY] + 16 * kGuardBand * w;
    default:
        return 16 * (height + kGuardBand) * w - v[Vertex::clipY];
    }
}

// c + t (p - c) with t in 24 fraction bits, narrowed with saturation.
std::int32_t mix(std::int32_t c, std::int32_t p, std::int64_t t) {
    const std::int64_t v = c + ((t * (std::int64_t(p) - c)) >> 24);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The point where the edge from c (distance dc) to p (distance dp, the other side)
// meets the plane: clip coordinates, texture coordinates of `units` units and the
// colour (channel by channel, with an 8-bit weight) interpolated, the screen position
// divided again.
void intersect(const Vertex& c, const Vertex& p, std::int64_t dc, std::int64_t dp, int units, Vertex& out) {
    // dc / (dc - dp) in [0, 1], in 24 fraction bits (the distances may pass 2^40).
    const std::int64_t t =
        static_cast<std::int64_t>(std::ldexp(static_cast<double>(dc) / static_cast<double>(dc - dp), 24));
    for (int k : {Vertex::clipX, Vertex::clipY, Vertex::clipZ, Vertex::clipW})
        out[k] = mix(c[k], p[k], t);
    for (int k = 0; k < units; ++k) {
        out[Vertex::s + k] = mix(c[Vertex::s + k], p[Vertex::s + k], t);
        out[Vertex::t + k] = mix(c[Vertex::t + k], p[Vertex::t + k], t);
    }
    const std::uint32_t w8 = static_cast<std::uint32_t>(t >> 16);
    const auto cc = static_cast<std::uint32_t>(c[Vertex::color]),
               pc = static_cast<std::uint32_t>(p[Vertex::color]);
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int32_t a = cc >> shift & 0xFF, b = pc >> shift & 0xFF;
        colour |= static_cast<std::uint32_t>(a + ((std::int32_t(w8) * (b - a)) >> 8)) << shift;
    }
    out[Vertex::color] = static_cast<std::int32_t>(colour);
    out[Vertex::fog] = 65536;
    const std::int32_t w = out[Vertex::clipW];
    out[Vertex::screenX] = w != 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                        std::int64_t(out[Vertex::clipX]) / w, INT32_MIN, INT32_MAX))
                                  : 0;
    out[Vertex::screenY] = w != 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                        std::int64_t(out[Vertex::clipY]) / w, INT32_MIN, INT32_MAX))
                                  : 0;
}

// Sutherland-Hodgman against every plane the polygon crosses (one pass per plane,
// previous vertex P and current C, starting with P the last); the count left.
int clipPolygon(Vertex* polygon, int count, std::int64_t width, std::int64_t height, std::int32_t farZ,
                int units) {
    Vertex out[kMaxClipped];
    for (int plane = 0; plane < kPlanes && count >= 3; ++plane) {
        std::int64_t distance[kMaxClipped];
        bool crosses = false;
        for (int i = 0; i < count; ++i) {
            distance[i] = planeDistance(polygon[i], plane, width, height, farZ);
            crosses = crosses || distance[i] < 0;
        }
        if (!crosses)
            continue;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const int previous = (i + count - 1) % count;
            const std::int64_t dp = distance[previous], dc = distance[i];
            if ((dp >= 0) != (dc >= 0) && n < kMaxClipped)
                intersect(polygon[i], polygon[previous], dc, dp, units, out[n++]);
            if (dc >= 0 && n < kMaxClipped)
                out[n++] = polygon[i];
        }
        std::copy(out, out + n, polygon);
        count = n;
    }
    return count;
}

// What the fills need of one submesh.
struct Pass {
    Graphics3D* g3d;
    FillerFlags flags;
    unsigned int alphaThreshold;
    unsigned int wBias;
    std::int32_t depthOffset;
    unsigned int fogColour;
    bool fog;
    bool exponential;
    std::int64_t fogScale;
    std::int32_t fogNearZ, fogFarZ, density12;
    std::int32_t culling;
    Texture2D* texture;
    int textureCount;
    std::int32_t farZ;

    std::int32_t fogOf(std::int32_t z) const {
        if (exponential)
            return Graphics3D::exponentialFog(static_cast<std::int32_t>((std::int64_t(z) * density12) >> 12));
        const std::int64_t f = ((std::int64_t(fogFarZ) - z) * fogScale) >> 14;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(f, 0, 65536));
    }

    // One triangle of screen records: the screen reject, the back-face test and the
    // fill; `frontIsPositive` is the strip's orientation flag.
    void fill(Vertex* p0, Vertex* p1, Vertex* p2, bool orientation) const {
        const int width = g3d->bufferWidth, height = g3d->bufferHeight;
        const int x0 = (*p0)[Vertex::screenX] >> 4, x1 = (*p1)[Vertex::screenX] >> 4,
                  x2 = (*p2)[Vertex::screenX] >> 4;
        const int y0 = (*p0)[Vertex::screenY] >> 4, y1 = (*p1)[Vertex::screenY] >> 4,
                  y2 = (*p2)[Vertex::screenY] >> 4;
        // Entirely left of, right of, above or below the target (signed comparisons).
        if ((x0 < 0 && x1 < 0 && x2 < 0) || (x0 >= width && x1 >= width && x2 >= width) ||
            (y0 < 0 && y1 < 0 && y2 < 0) || (y0 >= height && y1 >= height && y2 >= height))
            return;
        if ((*p0)[Vertex::clipW] == 0 || (*p1)[Vertex::clipW] == 0 || (*p2)[Vertex::clipW] == 0)
            return;
        if (culling != PolygonMode::CULL_NONE) {
            const std::int64_t area = std::int64_t(x1 - x0) * (y2 - y0) - std::int64_t(x2 - x0) * (y1 - y0);
            if ((area > 0) == orientation)
                return;
        }
        if (flags & Filler::FILL_FOG)
            for (Vertex* v : {p0, p1, p2})
                (*v)[Vertex::fog] = fogOf((*v)[Vertex::clipZ]);
        auto* colour = reinterpret_cast<unsigned char*>(g3d->targetPixels);
        auto* depth = reinterpret_cast<unsigned char*>(g3d->depthBuffer);
        const auto flat = static_cast<unsigned int>((*p2)[Vertex::color]);
        switch (textureCount) {
        case 0:
            Filler::FillPolygon(colour, depth, g3d->colorStride, g3d->depthStride, width, height, p0, p1, p2,
                                flags, alphaThreshold, wBias, depthOffset, fogColour, flat);
            break;
        case 1:
            Filler::FillPolygonTexture(colour, depth, g3d->colorStride, g3d->depthStride, width, height, p0,
                                       p1, p2, flags, texture, alphaThreshold, wBias, depthOffset, fogColour,
                                       flat);
            break;
        case -1:
            Filler::FillPolygonTextureReplace(colour, depth, g3d->colorStride, g3d->depthStride, width,
                                              height, p0, p1, p2, flags, texture, alphaThreshold, wBias,
                                              depthOffset, fogColour);
            break;
        default:
            break;
        }
    }
};

std::uint32_t blendMode(std::int32_t blending) {
    switch (blending) {
    case CompositingMode::ALPHA:
        return 1;
    case CompositingMode::ALPHA_ADD:
        return 2;
    case CompositingMode::MODULATE:
        return 3;
    case CompositingMode::MODULATE_X2:
        return 4;
    default:
        return 0;
    }
}

} // namespace

FillerFlags Graphics3D::softwareFlags(Appearance* appearance, bool depthBuffer, unsigned int& alphaThreshold,
                                      std::int32_t& depthOffset) {
    alphaThreshold = 0;
    depthOffset = 0;
    FillerFlags flags;
    const CompositingMode* c = appearance ? appearance->compositingMode.get() : nullptr;
    if (!c) {
        flags = 0x60004 | (depthBuffer ? 0x3 : 0);
    } else {
        flags = 0;
        if (depthBuffer && c->depthTestEnabled)
            flags |= Filler::FILL_DEPTH_TEST;
        if (depthBuffer && c->depthWriteEnabled)
            flags |= Filler::FILL_DEPTH_STORE;
        if (c->colorWriteEnabled || c->alphaWriteEnabled)
            flags |= Filler::FILL_STORE;
        if (c->colorWriteEnabled)
            flags |= Filler::FILL_STORE_RGB;
        if (c->alphaWriteEnabled)
            flags |= Filler::FILL_STORE_ALPHA;
        alphaThreshold = static_cast<unsigned int>(c->alphaThreshold * 255.0f);
        if (alphaThreshold != 0)
            flags |= Filler::FILL_ALPHA_TEST;
        const std::uint32_t mode = blendMode(c->blending);
        if (mode != 0 || alphaThreshold != 0 || c->colorWriteEnabled != c->alphaWriteEnabled)
            flags |= Filler::FILL_BLEND;
        flags |= mode << Filler::FILL_MODE_SHIFT;
        depthOffset = -Utils::floatToIntShifted(c->depthOffsetUnits, 16);
    }
    const PolygonMode* p = appearance ? appearance->polygonMode.get() : nullptr;
    if (!p || p->shading == PolygonMode::SHADE_SMOOTH)
        flags |= Filler::FILL_GOURAUD;
    // Neither colour nor alpha written: a depth-only pass.
    if (!(flags & Filler::FILL_STORE))
        flags &= Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;
    return flags;
}

std::int32_t Graphics3D::softwareTexture(Appearance* appearance, FillerFlags& flags) {
    const Texture2D* texture = appearance ? appearance->texture.get() : nullptr;
    if (!texture || !texture->baseLevel)
        return 0;
    const PolygonMode* polygonMode = appearance->polygonMode.get();
    if (polygonMode && polygonMode->perspectiveCorrectionEnabled)
        flags |= Filler::FILL_PERSPECTIVE;
    if (texture->levelFilter != Texture2D::FILTER_BASE_LEVEL)
        flags |= Filler::FILL_MIPMAP;
    if (texture->blending != Texture2D::FUNC_REPLACE ||
        (texture->format != Image2D::LUMINANCE_ALPHA && texture->format != Image2D::RGBA))
        return 1;
    // The texel is the fragment: no colour to interpolate.
    flags &= ~Filler::FILL_GOURAUD;
    const bool repeats = texture->wrapS == Texture2D::WRAP_REPEAT && texture->wrapT == Texture2D::WRAP_REPEAT;
    return texture->format == Image2D::RGBA && repeats ? -1 : 1;
}

void Graphics3D::renderSoftware(VertexBuffer* vb, IndexBuffer* ib, Appearance* app, Transform* transform,
                                std::int32_t scope, SkinnedMesh* skinned) {
    if (!camera || !targetPixels || !ib->instanceOf(TriangleStripArray::CLASS_ID) || bufferWidth <= 0 ||
        bufferHeight <= 0)
        return;
    auto* strips = static_cast<TriangleStripArray*>(ib);
    const std::int32_t n = vb->getVertexCount();
    if (n <= 0 || !vb->positions || vb->positions->getComponentCount() < 2)
        return;
    if (projectionDirty)
        updateScreenMatrix();

    Pass pass{};
    pass.g3d = this;
    pass.farZ = Utils::floatToIntShifted(camera->getFar(), 12);
    pass.wBias = static_cast<unsigned int>(camera->getDepthOffset());
    // Culling in counter-clockwise terms.
    const PolygonMode* polygonMode = app->polygonMode.get();
    pass.culling = polygonMode ? polygonMode->culling : PolygonMode::CULL_BACK;
    if (pass.culling != PolygonMode::CULL_NONE && polygonMode &&
        polygonMode->winding == PolygonMode::WINDING_CW)
        pass.culling =
            pass.culling == PolygonMode::CULL_FRONT ? PolygonMode::CULL_BACK : PolygonMode::CULL_FRONT;

    pass.flags = softwareFlags(app, depthBufferEnabled, pass.alphaThreshold, pass.depthOffset);

    // Fog.
    if (const Fog* fog = app->fog.get()) {
        const float near = camera->getNear(), far = camera->getFar();
        pass.exponential = fog->getMode() == Fog::EXPONENTIAL;
        pass.density12 = Utils::floatToIntShifted(fog->getDensity(), 12);
        pass.fogNearZ = Utils::floatToIntShifted(far * (fog->getNearDistance() - near) / (far - near), 12);
        pass.fogFarZ = Utils::floatToIntShifted(far * (fog->getFarDistance() - near) / (far - near), 12);
        pass.fogColour = static_cast<unsigned int>(fog->getColor());
        if (pass.fogNearZ != pass.fogFarZ) {
            pass.fogScale = std::int64_t(0x40000000) / (std::int64_t(pass.fogFarZ) - pass.fogNearZ);
            pass.flags |= Filler::FILL_FOG;
        } else if (pass.exponential) {
            pass.flags |= Filler::FILL_FOG;
        }
    }

    // Texture.
    pass.texture = app->texture.get();
    pass.textureCount = softwareTexture(app, pass.flags);
    if (pass.textureCount == 0) {
        pass.texture = nullptr;
    } else {
        pass.texture->updateMipmaps();
        // A combination without a sampler draws nothing textured.
        if (pass.textureCount == 1 && !pass.texture->getPixelSampler())
            return;
    }

    // Lights, when colour is written and a Material lights the mesh.
    const Material* material = app->material.get();
    std::int32_t lit[kLightSlots];
    std::int32_t litCount = 0;
    if ((pass.flags & Filler::FILL_STORE_RGB) && material) {
        for (std::int32_t i = 0; i < kLightSlots; ++i) {
            Light* light = lights[i].get();
            if (!light || !light->isRenderingEnabled() || !(light->getScope() & scope))
                continue;
            lit[litCount++] = i;
        }
    }
    if (!(pass.flags & Filler::FILL_STORE))
        pass.flags &= Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;

    // Eye space where lights need it: normals for every light but AMBIENT, positions
    // for OMNI and SPOT.
    bool wantNormals = false, wantEyePositions = false;
    for (std::int32_t k = 0; k < litCount; ++k) {
        const std::int32_t mode = lights[lit[k]]->getMode();
        wantNormals = wantNormals || mode != Light::AMBIENT;
        wantEyePositions = wantEyePositions || (mode != Light::AMBIENT && mode != Light::DIRECTIONAL);
    }
    Transform modelview(view);
    if (transform)
        modelview.mulLeft(*transform);
    if (wantNormals || wantEyePositions)
        vb->transformToView(modelview, wantEyePositions, wantNormals && vb->normals, skinned);

    // Screen space, colours, the lighting seeds and texture coordinates.
    Transform screen(worldToScreen);
    if (transform)
        screen.mulLeft(*transform);
    const bool colorsWanted = !material || material->vertexColorTrackingEnabled;
    const unsigned int baseColor =
        material ? (static_cast<std::uint32_t>(material->diffuseColor) & 0xFF000000u) |
                       (static_cast<std::uint32_t>(material->emissiveColor) & 0x00FFFFFFu)
                 : 0;
    const int units[1] = {0};
    vb->transformToScreen(screen, std::abs(pass.textureCount), units, colorsWanted, material != nullptr,
                          baseColor, skinned);
    const std::int32_t count = std::min(vb->builtVertexCount, n);
    Vertex* records = vb->vertices;

    if (material) {
        // Per-vertex diffuse lighting onto the 8.8 accumulators, in float from the
        // records' eye space (positions with 8 fraction bits, normals of length 256).
        for (std::int32_t k = 0; k < litCount; ++k) {
            const Light& light = *lights[lit[k]];
            const float lr = light.scaledRed / 255.0f, lg = light.scaledGreen / 255.0f,
                        lb = light.scaledBlue / 255.0f;
            const std::int32_t mode = light.getMode();
            Transform toEye(view);
            toEye.mulLeft(lightTransforms[lit[k]]);
            float dx = 0, dy = 0, dz = 1; // towards a directional light: its +z axis
            toEye.transformNormal(dx, dy, dz);
            const float dLength = std::sqrt(dx * dx + dy * dy + dz * dz);
            for (std::int32_t v = 0; v < count; ++v) {
                Vertex& r = records[v];
                const auto argb = static_cast<std::uint32_t>(r[Vertex::color]);
                float factor = 1;
                std::uint32_t source;
                if (mode == Light::AMBIENT) {
                    source = colorsWanted ? argb : static_cast<std::uint32_t>(material->ambientColor);
                } else {
                    source = colorsWanted ? argb : static_cast<std::uint32_t>(material->diffuseColor);
                    const float nx = r[Vertex::eyeNormalX] / 256.0f, ny = r[Vertex::eyeNormalY] / 256.0f,
                                nz = r[Vertex::eyeNormalZ] / 256.0f;
                    if (!vb->normals) {
                        factor = 0;
                    } else if (mode == Light::DIRECTIONAL) {
                        factor = dLength > 0 ? (nx * dx + ny * dy + nz * dz) / dLength : 0;
                    } else {
                        // OMNI and SPOT (no cone): towards the light's origin,
                        // attenuated. A vertex at the light takes its full diffuse term.
                        const float lx = toEye.matrix[12] - r[Vertex::eyeX] / 256.0f,
                                    ly = toEye.matrix[13] - r[Vertex::eyeY] / 256.0f,
                                    lz = toEye.matrix[14] - r[Vertex::eyeZ] / 256.0f;
                        const float d = std::sqrt(lx * lx + ly * ly + lz * lz);
                        const float att = light.constantAttenuation + light.linearAttenuation * d +
                                          light.quadraticAttenuation * d * d;
                        factor = d > 0 ? (nx * lx + ny * ly + nz * lz) / d : 1;
                        factor = att > 0 ? factor / att : 0;
                    }
                    if (!(factor > 0))
                        continue;
                }
                auto add = [&](int index, float scale, int shift) {
                    const float gain = 256.0f * factor * scale * float(source >> shift & 0xFF);
                    r[index] = Utils::toIntSaturated(double(r[index]) + double(gain) + 0.5);
                };
                add(Vertex::litRed, lr, 16);
                add(Vertex::litGreen, lg, 8);
                add(Vertex::litBlue, lb, 0);
            }
        }
        for (std::int32_t v = 0; v < count; ++v) {
            Vertex& r = records[v];
            auto channel = [&](int index) {
                return static_cast<std::uint32_t>(std::clamp(r[index] >> 8, 0, 255));
            };
            const std::uint32_t alpha = static_cast<std::uint32_t>(r[Vertex::litAlpha] >> 8) & 0xFF;
            r[Vertex::color] =
                static_cast<std::int32_t>(alpha << 24 | channel(Vertex::litRed) << 16 |
                                          channel(Vertex::litGreen) << 8 | channel(Vertex::litBlue));
        }
        // The records now hold lit colours: the vertex colours are read again next time.
        vb->colorsDirty = true;
    }

    // The strips, triangle by triangle.
    const std::int64_t width = bufferWidth, height = bufferHeight;
    const int unitCount = std::abs(pass.textureCount);
    auto inside = [&](const Vertex& v) {
        const std::int32_t x = v[Vertex::screenX] >> 4, y = v[Vertex::screenY] >> 4;
        return v[Vertex::clipZ] >= 0 && v[Vertex::clipZ] <= pass.farZ && v[Vertex::clipW] > 0 &&
               x >= -kGuardBand && x < width + kGuardBand && y >= -kGuardBand && y < height + kGuardBand;
    };
    auto triangle = [&](std::int32_t i0, std::int32_t i1, std::int32_t i2, bool orientation) {
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count)
            return;
        Vertex* a = &records[i0];
        Vertex* b = &records[i1];
        Vertex* c = &records[i2];
        if (inside(*a) && inside(*b) && inside(*c)) {
            pass.fill(a, b, c, orientation);
            return;
        }
        Vertex polygon[kMaxClipped] = {*a, *b, *c};
        const int clipped = clipPolygon(polygon, 3, width, height, pass.farZ, unitCount);
        if (clipped < 3)
            return;
        for (int i = 0; i < clipped; ++i)
            if (polygon[i][Vertex::clipW] <= 0)
                return;
        for (int i = 2; i < clipped; ++i)
            pass.fill(&polygon[0], &polygon[i - 1], &polygon[i], orientation);
    };
    std::int32_t source = 0;
    const bool frontPositive = pass.culling == PolygonMode::CULL_BACK;
    for (std::int32_t strip = 0; strip < strips->getStripCount(); ++strip) {
        const std::int32_t length = strips->stripLengths[strip];
        auto index = [&](std::int32_t k) -> std::int32_t {
            if (!strips->isExplicit())
                return strips->firstIndex + k;
            return k < strips->indices->length ? strips->indices[k] : -1;
        };
        bool orientation = frontPositive;
        for (std::int32_t k = 2; k < length; ++k) {
            triangle(index(source + k - 2), index(source + k - 1), index(source + k), orientation);
            orientation = !orientation;
        }
        source += std::max(length, 0);
    }
}

} // namespace javax::microedition::m3g
