// Image rectangles: a crop of an image scaled onto a destination rectangle at one
// depth, for backgrounds and sprites. One loop per image format and per value of
// flags & 0x1B (depth test, depth store, blend, fog): 80 loops from one template.
//
// Destination pixel i of an axis (0 .. destination size - 1) reads source position
// crop origin + i x step in 16.16, step = (|crop size| << 16) / destination size. A
// negative crop size mirrors the axis: the crop runs from its origin back, over
// origin + size .. origin - 1, and pixel i reads what pixel size - 1 - i of that
// unmirrored range would read (so x 16, width -16 shows columns 15 down to 0, as a
// texture crop rectangle of that size does on the GL path). Only destination pixels
// whose source lies inside the image are drawn: with the crop at the image origin
// these are the first min(size, image size x size / |crop size|) pixels, and for any
// other crop or mirror the range is narrowed so that no read leaves the image.
#include <algorithm>
#include <cstring>
#include <utility>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/FillerCore.h"

namespace com::velmora::m3g {

namespace {

using namespace fill;

enum ImageFormat { ALPHA = 96, LUMINANCE = 97, LUMINANCE_ALPHA = 98, RGB = 99, RGBA = 100 };

constexpr int bytesPerPixel(int format) {
    return format == LUMINANCE_ALPHA ? 2 : format >= RGB ? 4 : 1;
}

// The part of one axis that is drawn.
struct Axis {
    int first;          // first destination pixel (buffer column or row)
    int count;          // pixels drawn
    std::uint32_t from; // source position of the first one, 16.16
    std::int32_t step;  // per destination pixel, negative when mirrored
};

// Destination pixels destPos .. destPos + destSize - 1 showing crop positions
// cropPos .. cropPos + cropSize (mirrored, from cropPos back, when cropSize < 0) of an
// image of imageSize pixels, clipped to 0 .. clipSize - 1. False when nothing is drawn.
bool axis(int destPos, int destSize, int clipSize, int cropPos, int cropSize, int imageSize, Axis& out) {
    const std::int64_t size = cropSize < 0 ? -std::int64_t{cropSize} : cropSize;
    const std::int64_t step = (size << 16) / destSize;
    // The lower end of the crop's range; a mirrored crop ends at its origin.
    const std::int64_t first = cropSize < 0 ? std::int64_t{cropPos} - size : cropPos;
    const std::int64_t origin = first << 16;
    const std::int64_t end = std::int64_t{imageSize} << 16; // first source position past the image
    // Unmirrored destination indices [lo, hi) whose source lies inside the image.
    std::int64_t lo = 0;
    std::int64_t hi = std::min<std::int64_t>(destSize, (std::int64_t{imageSize} - first) * destSize / size);
    if (step == 0) {
        if (origin < 0 || origin >= end)
            return false;
    } else {
        if (origin < 0)
            lo = (-origin + step - 1) / step;
        hi = std::min(hi, (end - origin + step - 1) / step);
    }
    if (cropSize < 0) {
        const std::int64_t mirroredLo = destSize - hi;
        hi = destSize - lo;
        lo = mirroredLo;
    }
    // Clip to the buffer.
    lo = std::max(lo, -std::int64_t{destPos});
    hi = std::min(hi, std::int64_t{clipSize} - destPos);
    if (hi <= lo)
        return false;
    const std::int64_t firstIndex = cropSize < 0 ? destSize - 1 - lo : lo;
    out.first = static_cast<int>(destPos + lo);
    out.count = static_cast<int>(hi - lo);
    out.from = static_cast<std::uint32_t>(origin + firstIndex * step);
    out.step = static_cast<std::int32_t>(cropSize < 0 ? -step : step);
    return true;
}

struct RectangleArgs : FillTarget {
    unsigned char* colourRow; // first drawn row, at its first drawn column
    unsigned char* depthRow;
    Axis x, y;
    const unsigned char* pixels;
    std::size_t rowBytes;
    std::int32_t z;
    std::int32_t fogWeight;
};

// The fragment of the pixel in `column` of a source row.
template <int Format> inline std::uint32_t fragmentAt(const unsigned char* row, std::uint32_t column) {
    if constexpr (Format == ALPHA) {
        return std::uint32_t{row[column]} << 24 | 0xFFFFFFu;
    } else if constexpr (Format == LUMINANCE) {
        return 0xFF000000u | row[column] * 0x010101u;
    } else if constexpr (Format == LUMINANCE_ALPHA) {
        return std::uint32_t{row[2 * column + 1]} << 24 | row[2 * column] * 0x010101u;
    } else {
        std::uint32_t word;
        std::memcpy(&word, row + 4 * std::size_t{column}, 4);
        return Format == RGB ? word | 0xFF000000u : word;
    }
}

template <int Format, unsigned int Flags> void rectangleLoop(const RectangleArgs& r) {
    constexpr bool kTest = Flags & Filler::FILL_DEPTH_TEST;
    constexpr bool kDepthStore = Flags & Filler::FILL_DEPTH_STORE;
    constexpr bool kBlend = Flags & Filler::FILL_BLEND;
    constexpr bool kFog = Flags & Filler::FILL_FOG;
    const std::int16_t zEntry = static_cast<std::int16_t>(r.z >> 16);
    unsigned char* colourRow = r.colourRow;
    unsigned char* depthRow = r.depthRow;
    std::uint32_t v = r.y.from;
    for (int row = 0; row < r.y.count; ++row) {
        const unsigned char* source = r.pixels + (v >> 16) * r.rowBytes;
        std::uint32_t* colour = reinterpret_cast<std::uint32_t*>(colourRow);
        std::int16_t* depth = reinterpret_cast<std::int16_t*>(depthRow);
        std::uint32_t u = r.x.from;
        if constexpr (!kTest && !kBlend && !kFog && (Format == RGB || Format == RGBA)) {
            if (r.x.step == 0x10000) {
                // Unscaled rows of words: a copy.
                const unsigned char* words = source + 4 * std::size_t{u >> 16};
                if constexpr (Format == RGBA) {
                    std::memcpy(colour, words, 4 * std::size_t(r.x.count));
                } else {
                    for (int i = 0; i < r.x.count; ++i)
                        colour[i] = fragmentAt<RGB>(words, static_cast<std::uint32_t>(i));
                }
                if constexpr (kDepthStore)
                    std::fill(depth, depth + r.x.count, zEntry);
                colourRow += r.colourStride;
                depthRow += r.depthStride;
                v += static_cast<std::uint32_t>(r.y.step);
                continue;
            }
        }
        for (int i = 0; i < r.x.count; ++i, u += static_cast<std::uint32_t>(r.x.step)) {
            if (kTest && depth[i] >= (r.z >> 16))
                continue;
            writePixel<kFog, kBlend, kDepthStore>(colour[i], depth[i], fragmentAt<Format>(source, u >> 16),
                                                  r.z, r.fogWeight, r);
        }
        colourRow += r.colourStride;
        depthRow += r.depthStride;
        v += static_cast<std::uint32_t>(r.y.step);
    }
}

using RectangleFill = void (*)(const RectangleArgs&);

// Index: (format - 96) x 32 + (flags & 0x1B); entries with other flag bits are null.
template <std::size_t... I>
constexpr std::array<RectangleFill, sizeof...(I)> rectangleLoops(std::index_sequence<I...>) {
    return {(((I % 32) & ~0x1Bu) == 0 ? &rectangleLoop<int(I / 32) + ALPHA, unsigned(I % 32)> : nullptr)...};
}

constexpr std::array<RectangleFill, 5 * 32> kRectangleLoops =
    rectangleLoops(std::make_index_sequence<5 * 32>());

} // namespace

void Filler::FillRectangle(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                           int depthStride, int clipWidth, int clipHeight, int destX, int destY, int depthW,
                           int fogFactor, int destWidth, int destHeight, FillerFlags flags,
                           const Image* image, unsigned int alphaThreshold, int depthOffset,
                           unsigned int fogColour, int cropX, int cropY, int cropWidth, int cropHeight) {
    if (!image || !image->pixels || image->format < ALPHA || image->format > RGBA)
        return;
    // Positions are 16.16 in 32 bits: sides of 32768 or more cannot be addressed.
    constexpr int kMaxSide = 32767;
    if (destWidth <= 0 || destHeight <= 0 || cropWidth == 0 || cropHeight == 0 || cropWidth < -kMaxSide ||
        cropWidth > kMaxSide || cropHeight < -kMaxSide || cropHeight > kMaxSide || image->width <= 0 ||
        image->height <= 0 || image->width > kMaxSide || image->height > kMaxSide || clipWidth <= 0 ||
        clipHeight <= 0)
        return;

    // A partial write always goes through a blend function.
    if ((flags & (FILL_STORE_RGB | FILL_STORE_ALPHA)) != (FILL_STORE_RGB | FILL_STORE_ALPHA))
        flags |= FILL_BLEND;
    RectangleArgs r{};
    if ((flags & FILL_BLEND) && !r.chooseBlend(flags))
        return;
    if (!axis(destX, destWidth, clipWidth, cropX, cropWidth, image->width, r.x) ||
        !axis(destY, destHeight, clipHeight, cropY, cropHeight, image->height, r.y))
        return;

    r.colourRow =
        colourBuffer + static_cast<std::ptrdiff_t>(r.y.first) * colourStride + 4 * std::ptrdiff_t{r.x.first};
    r.depthRow =
        depthBuffer + static_cast<std::ptrdiff_t>(r.y.first) * depthStride + 2 * std::ptrdiff_t{r.x.first};
    r.colourStride = colourStride;
    r.depthStride = depthStride;
    r.pixels = image->pixels;
    r.rowBytes =
        static_cast<std::size_t>(bytesPerPixel(image->format)) * static_cast<std::size_t>(image->width);
    // One depth for the whole rectangle; w below 4096 counts as 4096, as for polygons,
    // so the product stays within 2^30.
    r.z = depthW == 0 ? 0
                      : wrap(static_cast<std::uint32_t>(depthOffset) +
                             static_cast<std::uint32_t>(0x40000000 / std::max(depthW, 4096)) * 4096u);
    r.fogWeight = fogFactor >> 8;
    r.fogColour = fogColour;
    r.alphaThreshold = alphaThreshold;
    kRectangleLoops[static_cast<std::size_t>(image->format - ALPHA) * 32 + (flags & 0x1B)](r);
}

} // namespace com::velmora::m3g
