// The software path of Graphics3D: the renderer's own colour and depth buffers, the
// software clear through the rectangle filler, the fog table, the blit of the colour
// buffer on release, and the geometry pipeline that draws one submesh through the
// polygon fillers.
//
// The pipeline: the appearance becomes a FillerFlags word and the fills' parameters;
// the vertices are transformed once per call (in float) to eye space where lights
// need it and to the target's screen space, lit per vertex (diffuse only), and the
// strips are walked triangle by triangle. A triangle that reaches behind the near
// plane, past the far plane or beyond the guard band (4096 pixels around the target,
// which keeps the fillers' 16.16 edges in range) is clipped in homogeneous
// coordinates and drawn as a fan; the others go straight to the back-face test, the
// per-vertex fog and the fill. The fillers read VertexBuffer::Vertex records: screen
// positions in sixteenths of a pixel, clipZ with 12 fraction bits (0 on the near
// plane, far x 4096 on the far one), colour, fog and s, t in 16.16.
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

// A vertex after the screen transform: homogeneous target coordinates (x and y in
// pixels times w, z 0 on the near plane and far on the far one), colour channels and
// texture coordinates, all interpolated alike by the clipper.
struct ClipVertex {
    float x, y, z, w;
    float a, r, g, b;
    float s, t;
};

constexpr float kGuardBand = 4096;
constexpr int kMaxClipped = 3 + 6; // a triangle gains at most one vertex per plane

// Distance of v to one clip plane, inside where it is >= 0.
float planeDistance(const ClipVertex& v, int plane, float width, float height, float far) {
    switch (plane) {
    case 0:
        return v.z; // near
    case 1:
        return far - v.z;
    case 2:
        return v.x + kGuardBand * v.w;
    case 3:
        return (width + kGuardBand) * v.w - v.x;
    case 4:
        return v.y + kGuardBand * v.w;
    default:
        return (height + kGuardBand) * v.w - v.y;
    }
}

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(p.x, q.x), mix(p.y, q.y), mix(p.z, q.z), mix(p.w, q.w), mix(p.a, q.a),
            mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.s, q.s), mix(p.t, q.t)};
}

// Sutherland-Hodgman against every plane the polygon crosses; the count left.
int clipPolygon(ClipVertex* polygon, int count, float width, float height, float far) {
    ClipVertex out[kMaxClipped];
    for (int plane = 0; plane < 6 && count >= 3; ++plane) {
        bool crosses = false;
        for (int i = 0; i < count; ++i)
            crosses = crosses || planeDistance(polygon[i], plane, width, height, far) < 0;
        if (!crosses)
            continue;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& p = polygon[(i + count - 1) % count];
            const ClipVertex& c = polygon[i];
            const float dp = planeDistance(p, plane, width, height, far);
            const float dc = planeDistance(c, plane, width, height, far);
            if ((dp >= 0) != (dc >= 0) && n < kMaxClipped)
                out[n++] = lerp(c, p, dc / (dc - dp));
            if (dc >= 0 && n < kMaxClipped)
                out[n++] = c;
        }
        std::copy(out, out + n, polygon);
        count = n;
    }
    return count;
}

std::int32_t channel(float c) {
    return c >= 0 ? static_cast<std::int32_t>(std::min(c, 255.0f) + 0.5f) : 0; // NaN gives 0
}

// The fill record of a clip vertex (w > 0).
void toRecord(const ClipVertex& v, Vertex& out) {
    const float invW = 1.0f / v.w;
    out[Vertex::color] =
        static_cast<int>(std::uint32_t(channel(v.a)) << 24 | std::uint32_t(channel(v.r)) << 16 |
                         std::uint32_t(channel(v.g)) << 8 | std::uint32_t(channel(v.b)));
    auto fixedOf = [](double f) {
        return f == f ? static_cast<int>(std::clamp(f, -2147483520.0, 2147483520.0)) : 0;
    };
    out[Vertex::clipX] = fixedOf(double(v.x) * 16);
    out[Vertex::clipY] = fixedOf(double(v.y) * 16);
    out[Vertex::clipZ] = fixedOf(double(v.z) * 4096);
    out[Vertex::clipW] = fixedOf(double(v.w) * 65536);
    out[Vertex::screenX] = fixedOf(double(v.x) * invW * 16);
    out[Vertex::screenY] = fixedOf(double(v.y) * invW * 16);
    out[Vertex::s] = fixedOf(double(v.s) * 65536);
    out[Vertex::t] = fixedOf(double(v.t) * 65536);
    out[Vertex::fog] = 65536;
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
    float far;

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
    pass.far = camera->getFar();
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
    bool wantEye = false;
    if ((pass.flags & Filler::FILL_STORE_RGB) && material) {
        for (std::int32_t i = 0; i < kLightSlots; ++i) {
            Light* light = lights[i].get();
            if (!light || !light->isRenderingEnabled() || !(light->getScope() & scope))
                continue;
            lit[litCount++] = i;
            wantEye = wantEye || light->getMode() != Light::AMBIENT;
        }
    }
    if (!(pass.flags & Filler::FILL_STORE))
        pass.flags &= Filler::FILL_DEPTH_TEST | Filler::FILL_DEPTH_STORE;

    // Mesh-space positions (and normals where lights need them).
    static std::vector<float> mesh;   // x, y, z per vertex
    static std::vector<float> normal; // x, y, z per vertex, mesh space
    static std::vector<InterleavedVertex> skinnedVertices;
    mesh.resize(std::size_t(n) * 3);
    const bool wantNormals = wantEye && vb->normals;
    normal.assign(wantNormals ? std::size_t(n) * 3 : 0, 0.0f);
    if (skinned) {
        skinnedVertices.resize(std::size_t(n));
        vb->skin(*skinned, wantNormals, skinnedVertices.data());
        for (std::int32_t v = 0; v < n; ++v) {
            const InterleavedVertex& s = skinnedVertices[std::size_t(v)];
            mesh[3 * v] = s.x / 65536.0f, mesh[3 * v + 1] = s.y / 65536.0f, mesh[3 * v + 2] = s.z / 65536.0f;
            if (wantNormals)
                for (int k = 0; k < 3; ++k)
                    normal[std::size_t(3 * v + k)] = s.normal[k];
        }
    } else {
        Transform p;
        vb->positionTransform(p);
        const VertexArray& positions = *vb->positions;
        const int c = std::min(positions.getComponentCount(), 3);
        for (std::int32_t v = 0; v < n; ++v) {
            float x = float(positions.get(v, 0)), y = float(positions.get(v, 1)),
                  z = c > 2 ? float(positions.get(v, 2)) : 0;
            p.transform(x, y, z);
            mesh[3 * v] = x, mesh[3 * v + 1] = y, mesh[3 * v + 2] = z;
            if (wantNormals)
                for (int k = 0; k < std::min(vb->normals->getComponentCount(), 3); ++k)
                    normal[std::size_t(3 * v + k)] = float(vb->normals->get(v, k));
        }
    }

    // Screen transform, colours and texture coordinates.
    Transform screen(worldToScreen);
    if (transform)
        screen.mulLeft(*transform);
    static std::vector<ClipVertex> clip;
    clip.resize(std::size_t(n));
    const bool colorsWanted = !material || material->vertexColorTrackingEnabled;
    const VertexArray* colors = vb->colors.get();
    const VertexArray* texCoords = pass.texture ? vb->texCoords.get() : nullptr;
    const float texScale = vb->texCoordScale;
    const float biasS = vb->texCoordBias ? vb->texCoordBias[0] : 0,
                biasT = vb->texCoordBias ? vb->texCoordBias[1] : 0;
    for (std::int32_t v = 0; v < n; ++v) {
        const float* m = &mesh[std::size_t(3 * v)];
        const float* e = screen.matrix;
        ClipVertex& out = clip[std::size_t(v)];
        out.x = e[0] * m[0] + e[4] * m[1] + e[8] * m[2] + e[12];
        out.y = e[1] * m[0] + e[5] * m[1] + e[9] * m[2] + e[13];
        out.z = e[2] * m[0] + e[6] * m[1] + e[10] * m[2] + e[14];
        out.w = e[3] * m[0] + e[7] * m[1] + e[11] * m[2] + e[15];
        std::uint32_t argb = static_cast<std::uint32_t>(vb->getDefaultColor());
        if (colors) {
            const int cc = colors->getComponentCount();
            auto byte = [&](int k) { return std::uint32_t(colors->get(v, k)) & 0xFF; };
            argb = (cc >= 4 ? byte(3) : 0xFFu) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
        }
        if (material) {
            // Emissive, with the diffuse alpha (or the vertex alpha when tracking).
            const auto emissive = static_cast<std::uint32_t>(material->emissiveColor);
            const std::uint32_t alpha =
                colorsWanted ? argb >> 24 : static_cast<std::uint32_t>(material->diffuseColor) >> 24;
            out.a = float(alpha);
            out.r = float(emissive >> 16 & 0xFF), out.g = float(emissive >> 8 & 0xFF),
            out.b = float(emissive & 0xFF);
        } else {
            out.a = float(argb >> 24), out.r = float(argb >> 16 & 0xFF), out.g = float(argb >> 8 & 0xFF),
            out.b = float(argb & 0xFF);
        }
        out.s = out.t = 0;
        if (texCoords) {
            out.s = float(texCoords->get(v, 0)) * texScale + biasS;
            out.t = float(texCoords->get(v, 1)) * texScale + biasT;
        }
        if (litCount == 0 || !material)
            continue;
        // Per-vertex diffuse lighting in eye space.
        Transform modelview(view);
        if (transform)
            modelview.mulLeft(*transform);
        float px = m[0], py = m[1], pz = m[2];
        modelview.transform(px, py, pz);
        float nx = 0, ny = 0, nz = 0;
        if (wantNormals) {
            nx = normal[std::size_t(3 * v)], ny = normal[std::size_t(3 * v + 1)],
            nz = normal[std::size_t(3 * v + 2)];
            modelview.transformNormal(nx, ny, nz);
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (length > 0)
                nx /= length, ny /= length, nz /= length;
        }
        const auto diffuse = colorsWanted ? argb : static_cast<std::uint32_t>(material->diffuseColor);
        const auto ambient = colorsWanted ? argb : static_cast<std::uint32_t>(material->ambientColor);
        for (std::int32_t k = 0; k < litCount; ++k) {
            const Light& light = *lights[lit[k]];
            const float lr = light.scaledRed / 255.0f, lg = light.scaledGreen / 255.0f,
                        lb = light.scaledBlue / 255.0f;
            if (light.getMode() == Light::AMBIENT) {
                out.r += lr * float(ambient >> 16 & 0xFF), out.g += lg * float(ambient >> 8 & 0xFF);
                out.b += lb * float(ambient & 0xFF);
                continue;
            }
            Transform toEye(view);
            toEye.mulLeft(lightTransforms[lit[k]]);
            float factor;
            if (light.getMode() == Light::DIRECTIONAL) {
                float dx = 0, dy = 0, dz = 1; // towards the light: its +z axis
                toEye.transformNormal(dx, dy, dz);
                const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
                factor = length > 0 ? (nx * dx + ny * dy + nz * dz) / length : 0;
            } else {
                // OMNI and SPOT (no cone): towards the light's origin, attenuated. A
                // vertex at the light takes its full diffuse term.
                const float lx = toEye.matrix[12] - px, ly = toEye.matrix[13] - py,
                            lz = toEye.matrix[14] - pz;
                const float d = std::sqrt(lx * lx + ly * ly + lz * lz);
                const float att = light.constantAttenuation + light.linearAttenuation * d +
                                  light.quadraticAttenuation * d * d;
                factor = d > 0 ? (nx * lx + ny * ly + nz * lz) / d : 1;
                factor = att > 0 ? factor / att : 0;
            }
            if (factor <= 0)
                continue;
            out.r += factor * lr * float(diffuse >> 16 & 0xFF);
            out.g += factor * lg * float(diffuse >> 8 & 0xFF);
            out.b += factor * lb * float(diffuse & 0xFF);
        }
    }

    // The strips, triangle by triangle.
    static std::vector<Vertex> records;
    static std::vector<std::uint8_t> recorded;
    records.resize(std::size_t(n));
    recorded.assign(std::size_t(n), 0);
    auto record = [&](std::int32_t v) -> Vertex* {
        if (!recorded[std::size_t(v)]) {
            recorded[std::size_t(v)] = 1;
            if (clip[std::size_t(v)].w > 0)
                toRecord(clip[std::size_t(v)], records[std::size_t(v)]);
        }
        return &records[std::size_t(v)];
    };
    const float farPlane = pass.far;
    const float width = float(bufferWidth), height = float(bufferHeight);
    auto inside = [&](const ClipVertex& v) {
        for (int plane = 0; plane < 6; ++plane)
            if (planeDistance(v, plane, width, height, farPlane) < 0)
                return false;
        return v.w > 0;
    };
    auto triangle = [&](std::int32_t i0, std::int32_t i1, std::int32_t i2, bool orientation) {
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n)
            return;
        const ClipVertex& a = clip[std::size_t(i0)];
        const ClipVertex& b = clip[std::size_t(i1)];
        const ClipVertex& c = clip[std::size_t(i2)];
        if (inside(a) && inside(b) && inside(c)) {
            Vertex p0 = *record(i0), p1 = *record(i1), p2 = *record(i2);
            pass.fill(&p0, &p1, &p2, orientation);
            return;
        }
        ClipVertex polygon[kMaxClipped] = {a, b, c};
        const int count = clipPolygon(polygon, 3, width, height, farPlane);
        if (count < 3)
            return;
        Vertex fan[kMaxClipped];
        for (int i = 0; i < count; ++i) {
            if (polygon[i].w <= 0)
                return;
            toRecord(polygon[i], fan[i]);
        }
        for (int i = 2; i < count; ++i) {
            Vertex p0 = fan[0], p1 = fan[i - 1], p2 = fan[i];
            pass.fill(&p0, &p1, &p2, orientation);
        }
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
