#pragma once
// The software rasteriser: static fill routines that scan-convert screen-space
// triangles and scaled image rectangles into a 32-bit ARGB colour buffer and a signed
// 16-bit depth buffer owned by the caller. Graphics3D uses them when no OpenGL surface
// exists. No instances, no state between calls, no allocation; every call writes only
// colour words and depth entries inside its clip rectangle (columns 0..clipWidth-1,
// rows 0..clipHeight-1 from the buffer origins), whatever its arguments.
//
// One control word, FillerFlags, selects the work:
//   bit 0 FILL_DEPTH_TEST   drop fragments behind the stored depth (polygons keep
//                           equal depths, rectangles only strictly nearer ones)
//   bit 1 FILL_DEPTH_STORE  store the depth of written fragments
//   bit 2 FILL_STORE        write the colour buffer (polygons; without it FillPolygon
//                           draws depth only and the textured fills draw nothing)
//   bit 3 FILL_BLEND        write through the blend function of the selector
//   bit 4 FILL_FOG          mix with the fog colour by the fog weight
//   bit 5 FILL_GOURAUD      interpolate the vertex colours (else one flat colour)
//   bit 6 FILL_PERSPECTIVE  perspective-correct texture coordinates
//   bit 7 FILL_MIPMAP       choose a mipmap level
//   bits 16-21              the blend selector: alpha test, colour and alpha write,
//                           blending mode (AlphaBlend.h)
// Each combination has its own span loop, generated from one template, so no flag is
// tested per pixel.
//
// Depth values are signed 16.16, larger = nearer; a polygon vertex's is
// depthOffset + 4096 * floor(2^30 / (wBias + max(clipZ, 4096))), the depth entry its
// integer part. Vertices are VertexBufferVertex records: colour, clipZ, screen x and
// y in sixteenths of a pixel, fog factor, s and t.

#include <cstdint>

#include "javax/microedition/m3g/Texture2D.h"
#include "javax/microedition/m3g/VertexBufferVertex.h"

namespace com::velmora::m3g {

using FillerFlags = unsigned int;

class Filler {
public:
    using Vertex = javax::microedition::m3g::VertexBufferVertex;
    using Texture = javax::microedition::m3g::Texture2D::Texture;
    using PixelSampler = javax::microedition::m3g::Texture2D::PixelSampler;

    static constexpr FillerFlags FILL_DEPTH_TEST = 0x1;
    static constexpr FillerFlags FILL_DEPTH_STORE = 0x2;
    static constexpr FillerFlags FILL_STORE = 0x4;
    static constexpr FillerFlags FILL_BLEND = 0x8;
    static constexpr FillerFlags FILL_FOG = 0x10;
    static constexpr FillerFlags FILL_GOURAUD = 0x20;
    static constexpr FillerFlags FILL_PERSPECTIVE = 0x40;
    static constexpr FillerFlags FILL_MIPMAP = 0x80;
    static constexpr FillerFlags FILL_ALPHA_TEST = 0x10000;
    static constexpr FillerFlags FILL_STORE_RGB = 0x20000;
    static constexpr FillerFlags FILL_STORE_ALPHA = 0x40000;
    static constexpr FillerFlags FILL_MODE = 7u << 19;
    static constexpr int FILL_MODE_SHIFT = 19;

    // Step of the last, shorter segment of a perspective span: 65536 / i rounded.
    static constexpr int DIVISION_TABLE_16[16] = {0,    65536, 32768, 21845, 16384, 13107, 10923, 9362,
                                                  8192, 7282,  6554,  5958,  5461,  5041,  4681,  4369};

    // The unit capacity of the multi-texture fill: one texture coordinate pair per
    // vertex record.
    static constexpr int MAX_TEXTURE_UNITS = 1;

    Filler() = delete;

    // The form of the textured fills' per-pixel work: Generic (the texture's sampler
    // inlined over batches of up to 16 pixels, through its span form), or Avx2 on
    // x86-64 processors that have it (RGB and RGBA textures in REPLACE and MODULATE
    // sampled eight pixels at a time), chosen at first use. A sampler that is not one
    // of the texture samplers (a test's) is called pixel by pixel in both. All give the
    // same pixels; tests run each in turn.
    enum class Variant { Generic, Avx2 };
    static Variant variant();
    // Fills with `v` from now on; false (and no change) when this processor cannot.
    static bool useVariant(Variant v);

    // One triangle without texture: flat `colour` or Gouraud, depth test and store,
    // fog towards `fogColour` (its alpha unused), blending through the selector's
    // function. `alphaThreshold` goes to the blend functions; `wBias` is added to
    // each vertex's clipZ before the reciprocal; `depthOffset` (16.16) to every depth
    // value. flags & 0xFFFF of 1 to 3 draw depth only; values without a loop (no bit,
    // FILL_STORE clear with any of bits 3-5, bits 6 or 7 set) draw nothing.
    static void FillPolygon(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                            int depthStride, int clipWidth, int clipHeight, Vertex* vertex0, Vertex* vertex1,
                            Vertex* vertex2, FillerFlags flags, unsigned int alphaThreshold,
                            unsigned int wBias, int depthOffset, unsigned int fogColour, unsigned int colour);

    // What FillRectangle reads of an Image2D: the format (ALPHA 96, LUMINANCE 97,
    // LUMINANCE_ALPHA 98, RGB 99, RGBA 100), the size and the pixel bytes, rows of
    // width x bytes-per-pixel bytes without padding (RGB and RGBA as native 0xAARRGGBB
    // words, LUMINANCE_ALPHA as luminance then alpha).
    struct Image {
        int format;
        int width;
        int height;
        const unsigned char* pixels;
    };

    // A crop of `image` scaled onto the destination rectangle destX, destY, destWidth
    // x destHeight (clipped), at one depth derived from depthW (0: depth 0, else
    // depthOffset + 4096 * floor(2^30 / max(depthW, 4096))), with the fog weight
    // fogFactor >> 8. The crop (cropX, cropY, cropWidth, cropHeight) may reach beyond
    // the image, whose part alone is drawn; a negative size mirrors that axis, the crop
    // then running from its origin back (x 16, width -16: columns 15 down to 0). The
    // depth test passes only strictly nearer rectangles. A partial write mask always
    // goes through the blend function; FILL_STORE and FILL_GOURAUD play no part. A
    // null image, an empty rectangle or crop, a crop side of 32768 or more, or an
    // unknown format draws nothing.
    static void FillRectangle(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                              int depthStride, int clipWidth, int clipHeight, int destX, int destY,
                              int depthW, int fogFactor, int destWidth, int destHeight, FillerFlags flags,
                              const Image* image, unsigned int alphaThreshold, int depthOffset,
                              unsigned int fogColour, int cropX, int cropY, int cropWidth, int cropHeight);

    // One triangle through a texture, given by its 16 level slots (slot k the level
    // whose smaller side is 1024 >> k, the others the base level) and its sampler:
    // each pixel's flat or Gouraud fragment goes to `sampler` with the pixel's s and t
    // (1.0 = 1 << 20), then fog and the write as in FillPolygon. Affine coordinates
    // with one level per triangle, or with FILL_PERSPECTIVE exact coordinates every 16
    // pixels and (FILL_MIPMAP) a level per pixel. Without FILL_STORE, or with null
    // slots or sampler, nothing is drawn.
    static void FillPolygonTexture(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                                   int depthStride, int clipWidth, int clipHeight, Vertex* vertex0,
                                   Vertex* vertex1, Vertex* vertex2, FillerFlags flags,
                                   Texture* const* levels, PixelSampler sampler, unsigned int alphaThreshold,
                                   unsigned int wBias, int depthOffset, unsigned int fogColour,
                                   unsigned int colour);

    // The same for an RGBA texture in REPLACE mode repeating on both axes: the texel is
    // the fragment, read from the level's words directly; FILL_GOURAUD is ignored.
    static void FillPolygonTextureReplace(unsigned char* colourBuffer, unsigned char* depthBuffer,
                                          int colourStride, int depthStride, int clipWidth, int clipHeight,
                                          Vertex* vertex0, Vertex* vertex1, Vertex* vertex2,
                                          FillerFlags flags, Texture* const* levels,
                                          unsigned int alphaThreshold, unsigned int wBias, int depthOffset,
                                          unsigned int fogColour);

    // The fragment through the samplers of `textureCount` units in order (unit k's
    // slots levels[k], sampler samplers[k], coordinates the vertex's pair k). The
    // vertex record has one pair, so a count other than 1 draws nothing; with one unit
    // this is FillPolygonTexture.
    static void FillPolygonMultiTexture(unsigned char* colourBuffer, unsigned char* depthBuffer,
                                        int colourStride, int depthStride, int clipWidth, int clipHeight,
                                        Vertex* vertex0, Vertex* vertex1, Vertex* vertex2, FillerFlags flags,
                                        int textureCount, Texture* const* const* levels,
                                        const PixelSampler* samplers, unsigned int alphaThreshold,
                                        unsigned int wBias, int depthOffset, unsigned int fogColour,
                                        unsigned int colour);

    // The forms the renderer calls, on its Image2D and Texture2D: what the fills read
    // of them is the image's format, size and pixels, and the texture's 16 level slots
    // (`levels`) and sampler (`getPixelSampler()`). A null image or texture draws
    // nothing.
    template <class Image2D>
    requires requires(Image2D& image) { image.getWidth(); }
    static void FillRectangle(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                              int depthStride, int clipWidth, int clipHeight, int destX, int destY,
                              int depthW, int fogFactor, int destWidth, int destHeight, FillerFlags flags,
                              Image2D* image, unsigned int alphaThreshold, int depthOffset,
                              unsigned int fogColour, int cropX, int cropY, int cropWidth, int cropHeight) {
        if (!image)
            return;
        const Image view{image->format, image->getWidth(), image->getHeight(), image->pixels};
        FillRectangle(colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight, destX,
                      destY, depthW, fogFactor, destWidth, destHeight, flags, &view, alphaThreshold,
                      depthOffset, fogColour, cropX, cropY, cropWidth, cropHeight);
    }

    template <class Texture2D>
    requires requires(Texture2D& texture) { texture.levels; }
    static void FillPolygonTexture(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                                   int depthStride, int clipWidth, int clipHeight, Vertex* vertex0,
                                   Vertex* vertex1, Vertex* vertex2, FillerFlags flags, Texture2D* texture,
                                   unsigned int alphaThreshold, unsigned int wBias, int depthOffset,
                                   unsigned int fogColour, unsigned int colour) {
        if (!texture)
            return;
        FillPolygonTexture(colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                           vertex0, vertex1, vertex2, flags, texture->levels, texture->getPixelSampler(),
                           alphaThreshold, wBias, depthOffset, fogColour, colour);
    }

    template <class Texture2D>
    requires requires(Texture2D& texture) { texture.levels; }
    static void FillPolygonTextureReplace(unsigned char* colourBuffer, unsigned char* depthBuffer,
                                          int colourStride, int depthStride, int clipWidth, int clipHeight,
                                          Vertex* vertex0, Vertex* vertex1, Vertex* vertex2,
                                          FillerFlags flags, Texture2D* texture, unsigned int alphaThreshold,
                                          unsigned int wBias, int depthOffset, unsigned int fogColour) {
        if (!texture)
            return;
        FillPolygonTextureReplace(colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                                  vertex0, vertex1, vertex2, flags, texture->levels, alphaThreshold, wBias,
                                  depthOffset, fogColour);
    }

    template <class Texture2D>
    requires requires(Texture2D& texture) { texture.levels; }
    static void FillPolygonMultiTexture(unsigned char* colourBuffer, unsigned char* depthBuffer,
                                        int colourStride, int depthStride, int clipWidth, int clipHeight,
                                        Vertex* vertex0, Vertex* vertex1, Vertex* vertex2, FillerFlags flags,
                                        int textureCount, Texture2D** textures, unsigned int alphaThreshold,
                                        unsigned int wBias, int depthOffset, unsigned int fogColour,
                                        unsigned int colour) {
        if (textureCount != MAX_TEXTURE_UNITS || !textures)
            return;
        Texture* const* levels[MAX_TEXTURE_UNITS];
        PixelSampler samplers[MAX_TEXTURE_UNITS];
        for (int k = 0; k < MAX_TEXTURE_UNITS; ++k) {
            if (!textures[k])
                return;
            levels[k] = textures[k]->levels;
            samplers[k] = textures[k]->getPixelSampler();
        }
        FillPolygonMultiTexture(colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                                vertex0, vertex1, vertex2, flags, textureCount, levels, samplers,
                                alphaThreshold, wBias, depthOffset, fogColour, colour);
    }
};

} // namespace com::velmora::m3g
