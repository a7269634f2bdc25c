// The software path of Graphics3D: the renderer's own colour and depth buffers, the
// software clear through the rectangle filler, the fog table and the blit of the
// colour buffer on release. The geometry pipeline's drawing of one submesh comes with
// the vertex buffers; until then a mesh draws nothing on this path.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "com/velmora/m3g/Filler.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "javax/microedition/m3g/Background.h"
#include "javax/microedition/m3g/Graphics3D.h"
#include "javax/microedition/m3g/Image2D.h"
#include "javax/microedition/m3g/Texture2D.h"

using com::velmora::m3g::Filler;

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

void Graphics3D::renderSoftware(VertexBuffer*, IndexBuffer*, Appearance*, Transform*, std::int32_t,
                                SkinnedMesh*) {}

} // namespace javax::microedition::m3g
