#pragma once
// Internal to the Filler: what every polygon filler shares. The 32-bit wrapping
// arithmetic, the depth value and fog mix of one pixel, and the triangle set-up and
// edge walk: sort, reject, the long edge on the middle row, the x-gradient of every
// attribute, the two halves with their per-row steps, vertical clipping, and per row
// the span limits clipped to the clip rectangle. A filler hands the walk its
// attributes at the three vertices and a row function that draws one span.
//
// Attributes are signed 32-bit values wrapping modulo 2^32 (int 0 is always the
// depth value, whose gradients are formed in a different order so that the
// difference cannot overflow), plus optional 64-bit ones formed by the same scheme
// without wrapping, for quantities that do not fit 32 bits.

#include <algorithm>
#include <array>
#include <cstdint>

#include "com/velmora/m3g/AlphaBlend.h"
#include "javax/microedition/m3g/VertexBufferVertex.h"

namespace com::velmora::m3g::fill {

using Vertex = javax::microedition::m3g::VertexBufferVertex;

// The write functions of a blending fill. A zero write mask leaves the colour alone;
// its depth side stores the depth where alphaBlendZT would (always, when the
// selector has no alpha test).
inline void blendNothing(unsigned int&, unsigned int, unsigned int) {}
inline void blendDepthOnly(unsigned int&, unsigned int, unsigned int, short& depth, int z) {
    depth = static_cast<short>(z >> 16);
}

// The buffers, clip and write stage of one fill call.
struct FillTarget {
    unsigned char* colourBuffer;
    unsigned char* depthBuffer;
    int colourStride, depthStride, clipWidth, clipHeight;
    unsigned int alphaThreshold, fogColour;
    BlendFunction blend = nullptr;
    DepthBlendFunction depthBlend = nullptr;

    // Takes the blend functions of the flags' selector; false when a blending mode
    // above 4 leaves none, and the call draws nothing.
    bool chooseBlend(unsigned int flags) {
        const unsigned int selector = (flags >> 16) & 63;
        if ((selector >> 3) > BLEND_MODULATE_X2)
            return false;
        blend = selectBlendFunction(selector);
        depthBlend = selectDepthBlendFunction(selector);
        if (blend == nullptr)
            blend = blendNothing;
        if (depthBlend == nullptr)
            depthBlend = blendDepthOnly;
        return true;
    }
};

// Two's-complement 32-bit arithmetic without signed overflow.
inline std::int32_t wrap(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}
inline std::int32_t add(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t sub(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t mul(std::int32_t a, std::int32_t b) {
    return wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t shl(std::int32_t a, int n) {
    return wrap(static_cast<std::uint32_t>(a) << n);
}
// High 32 bits of the signed 64-bit product.
inline std::int32_t mulHigh(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b) >> 32);
}
// The same for a 64-bit attribute: bits 32 and up of the 96-bit product.
inline std::int64_t mulHigh(std::int64_t a, std::int32_t b) {
    return static_cast<std::int64_t>((static_cast<__int128>(a) * b) >> 32);
}
inline std::int64_t add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t sub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t mul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// The depth value (16.16, larger = nearer) of a polygon vertex. The bias and w are
// added in 64 bits, so a sum past 2^32 gives the far depth instead of a wrapped one
// (or a division by zero).
inline std::int32_t polygonDepth(const Vertex& v, std::uint32_t wBias, std::int32_t depthOffset) {
    const std::int32_t w = std::max(v[Vertex::clipZ], 4096);
    const std::uint64_t q = (std::uint64_t{1} << 30) / (std::uint64_t{wBias} + static_cast<std::uint32_t>(w));
    return wrap(static_cast<std::uint32_t>(depthOffset) + static_cast<std::uint32_t>(q) * 4096u);
}

// The fragment mixed with the fog colour by weight f (0..256, 256 = no fog); the
// fragment's alpha stays. Two channels per multiplication, as unsigned words.
inline std::uint32_t fogMix(std::uint32_t c, std::uint32_t fogColour, std::int32_t f) {
    const std::uint32_t uf = static_cast<std::uint32_t>(f);
    const std::uint32_t frb = fogColour & 0x00FF00FFu, fg = fogColour & 0xFF00u;
    const std::uint32_t rb = (frb + ((uf * ((c & 0x00FF00FFu) - frb)) >> 8)) & 0x00FF00FFu;
    const std::uint32_t g = (fg + ((uf * ((c & 0xFF00u) - fg)) >> 8)) & 0xFF00u;
    return (c & 0xFF000000u) | rb | g;
}

// Fog and the write stage of one fragment that passed the depth test: the blend
// function (with the depth store when it stores depth), or the fragment word and
// then the depth entry z >> 16.
template <bool Fog, bool Blend, bool DepthStore>
inline void writePixel(std::uint32_t& colour, std::int16_t& depth, std::uint32_t fragment, std::int32_t z,
                       std::int32_t fogWeight, const FillTarget& t) {
    if constexpr (Fog)
        fragment = fogMix(fragment, t.fogColour, fogWeight);
    if constexpr (Blend) {
        if constexpr (DepthStore)
            t.depthBlend(colour, fragment, t.alphaThreshold, depth, z);
        else
            t.blend(colour, fragment, t.alphaThreshold);
    } else {
        colour = fragment;
        if constexpr (DepthStore)
            depth = static_cast<std::int16_t>(z >> 16);
    }
}

// The Gouraud fragment from four 8.16 channel accumulators (bits 16-23 of each).
inline std::uint32_t packChannels(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    return ((static_cast<std::uint32_t>(a) << 8) & 0xFF000000u) |
           (static_cast<std::uint32_t>(r) & 0x00FF0000u) |
           ((static_cast<std::uint32_t>(g) >> 8) & 0x0000FF00u) |
           ((static_cast<std::uint32_t>(b) >> 16) & 0xFFu);
}

// The level slot of a level of detail (one level = 1 << 24): bits 24-27, so -1 level
// reads slot 15 and 16 levels slot 0. Every slot holds a level.
inline unsigned int levelSlot(std::int32_t lod) {
    return (static_cast<std::uint32_t>(lod) >> 24) & 15;
}

// The four 8.16 channel accumulators of a colour word, in the order a, r, g, b.
inline void unpackChannels(std::uint32_t c, std::int32_t* out) {
    out[0] = static_cast<std::int32_t>((c & 0xFF000000u) >> 8);
    out[1] = static_cast<std::int32_t>(c & 0x00FF0000u);
    out[2] = static_cast<std::int32_t>((c & 0x0000FF00u) << 8);
    out[3] = static_cast<std::int32_t>((c & 0x000000FFu) << 16);
}

// Four pixels at a time, in GCC vector extensions (SSE2 registers). Lanes hold exactly what the scalar loops
// would compute pixel by pixel, so the two forms are interchangeable at any pixel.
namespace vec {

constexpr int kLanes = 4;
using I32 = std::int32_t __attribute__((vector_size(16)));
using U32 = std::uint32_t __attribute__((vector_size(16)));
using I16 = std::int16_t __attribute__((vector_size(8)));

// start + i * step for lane i, wrapping.
inline U32 ramp(std::int32_t start, std::int32_t step) {
    const U32 index = {0, 1, 2, 3};
    return static_cast<std::uint32_t>(start) + index * static_cast<std::uint32_t>(step);
}
inline U32 splat(std::uint32_t v) {
    return U32{} + v;
}
inline U32 load(const std::uint32_t* p) {
    U32 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline void store(std::uint32_t* p, U32 v) {
    __builtin_memcpy(p, &v, sizeof v);
}
inline I32 loadDepth(const std::int16_t* p) {
    I16 v;
    __builtin_memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, I32);
}
// The low 16 bits of each lane.
inline void storeDepth(std::int16_t* p, I32 v) {
    const I16 d = __builtin_convertvector(v, I16);
    __builtin_memcpy(p, &d, sizeof d);
}
inline U32 select(I32 mask, U32 yes, U32 no) {
    const U32 m = reinterpret_cast<U32>(mask);
    return (yes & m) | (no & ~m);
}
inline I32 select(I32 mask, I32 yes, I32 no) {
    return (yes & mask) | (no & ~mask);
}
inline U32 packChannels(U32 a, U32 r, U32 g, U32 b) {
    return ((a << 8) & 0xFF000000u) | (r & 0x00FF0000u) | ((g >> 8) & 0x0000FF00u) | ((b >> 16) & 0xFFu);
}
inline U32 fogMix(U32 c, std::uint32_t fogColour, U32 f) {
    const std::uint32_t frb = fogColour & 0x00FF00FFu, fg = fogColour & 0xFF00u;
    const U32 rb = (frb + ((f * ((c & 0x00FF00FFu) - frb)) >> 8)) & 0x00FF00FFu;
    const U32 g = (fg + ((f * ((c & 0xFF00u) - fg)) >> 8)) & 0xFF00u;
    return (c & 0xFF000000u) | rb | g;
}
// Arithmetic shift right of each lane, as unsigned lanes.
inline U32 sar(U32 v, int n) {
    return reinterpret_cast<U32>(reinterpret_cast<I32>(v) >> n);
}

} // namespace vec

// The sorted triangle and the quantities of its middle row.
struct Triangle {
    const Vertex* v[3]; // top, mid, bottom
    int topRow, midRow, bottomRow;
    std::int32_t longEdgeX;      // 16.16 x of the long edge on midRow
    std::int32_t midX;           // 16.16 x of the middle vertex
    std::int32_t midWidth;       // > 0: the long edge is the right one
    std::int32_t midFraction;    // midRow along the long edge, 0..256
    std::int32_t spanReciprocal; // 2^30 / midWidth
    std::int32_t z[3];           // depth values of top, mid, bottom

    // Sorts and measures; false when the triangle has no row or no width.
    bool setUp(const Vertex* vertex0, const Vertex* vertex1, const Vertex* vertex2, std::uint32_t wBias,
               std::int32_t depthOffset) {
        const Vertex* upper = vertex0;
        const Vertex* lower = vertex2;
        if ((*vertex2)[Vertex::screenY] < (*vertex0)[Vertex::screenY])
            std::swap(upper, lower);
        const int y1 = (*vertex1)[Vertex::screenY];
        if (y1 < (*upper)[Vertex::screenY]) {
            v[0] = vertex1, v[1] = upper, v[2] = lower;
        } else if (y1 > (*lower)[Vertex::screenY]) {
            v[0] = upper, v[1] = lower, v[2] = vertex1;
        } else {
            v[0] = upper, v[1] = vertex1, v[2] = lower;
        }
        topRow = (*v[0])[Vertex::screenY] >> 4;
        midRow = (*v[1])[Vertex::screenY] >> 4;
        bottomRow = (*v[2])[Vertex::screenY] >> 4;
        if (topRow >= bottomRow)
            return false;

        const std::int64_t rows = bottomRow - topRow, upperRows = midRow - topRow;
        const std::int64_t dxLong = std::int64_t{(*v[2])[Vertex::screenX]} - (*v[0])[Vertex::screenX];
        const std::int64_t q =
            static_cast<std::int64_t>(static_cast<std::uint64_t>(dxLong * upperRows) << 12) / rows;
        longEdgeX = wrap(static_cast<std::uint32_t>((*v[0])[Vertex::screenX]) * 4096u +
                         static_cast<std::uint32_t>(q));
        midX = shl((*v[1])[Vertex::screenX], 12);

        const std::int32_t d = sub(longEdgeX, midX);
        midWidth = (d >> 16) + (d > 0) - (d < 0);
        if (midWidth == 0)
            return false;
        midFraction = static_cast<std::int32_t>((upperRows << 8) / rows);
        for (int i = 0; i < 3; ++i)
            z[i] = polygonDepth(*v[i], wBias, depthOffset);
        spanReciprocal = 0x40000000 / midWidth;
        return true;
    }

    std::int32_t leftMidX() const { return midWidth < 0 ? longEdgeX : midX; }
    std::int32_t rightMidX() const { return midWidth < 0 ? midX : longEdgeX; }
};

// Attribute set-up for one value: long-edge value on the middle row, x-gradient and
// left-edge value on the middle row.
struct Gradient32 {
    static void setUp(const std::int32_t (&at)[3], const Triangle& t, bool depth, std::int32_t& dx,
                      std::int32_t& leftMid) {
        const std::int32_t longValue = add(at[0], mul((sub(at[2], at[0]) >> 8), t.midFraction));
        dx = depth ? shl(mulHigh(sub(longValue, at[1]), t.spanReciprocal), 2)
                   : mulHigh(shl(sub(longValue, at[1]), 2), t.spanReciprocal);
        leftMid = t.midWidth < 0 ? longValue : at[1];
    }
    static std::int32_t step(std::int32_t from, std::int32_t to, std::int32_t rowReciprocal, bool depth) {
        return depth ? shl(mulHigh(sub(to, from), rowReciprocal), 2)
                     : mulHigh(shl(sub(to, from), 2), rowReciprocal);
    }
};

struct Gradient64 {
    static void setUp(const std::int64_t (&at)[3], const Triangle& t, std::int64_t& dx,
                      std::int64_t& leftMid) {
        const std::int64_t longValue = add(at[0], mul(sub(at[2], at[0]) >> 8, std::int64_t{t.midFraction}));
        dx = mulHigh(mul(sub(longValue, at[1]), std::int64_t{4}), t.spanReciprocal);
        leftMid = t.midWidth < 0 ? longValue : at[1];
    }
    static std::int64_t step(std::int64_t from, std::int64_t to, std::int32_t rowReciprocal) {
        return mulHigh(mul(sub(to, from), std::int64_t{4}), rowReciprocal);
    }
};

// One span handed to a row function: columns [x, x + n) of the row, the attribute
// values at its first pixel and their x-gradients.
template <int N32, int N64> struct Span {
    std::uint32_t* colour; // the span's first colour word
    std::int16_t* depth;   // the span's first depth entry
    int x;                 // first column
    int n;                 // pixels, at least 1
    std::array<std::int32_t, N32> v32;
    std::array<std::int64_t, N64> v64;
};

// Walks both halves of a set-up triangle. N32 attributes (int 0 the depth value) and
// N64 wide ones, given at top, mid and bottom; rowFn(const Span&, dx32, dx64) draws.
template <int N32, int N64 = 0> class EdgeWalk {
public:
    std::int32_t at32[3][N32 > 0 ? N32 : 1];
    std::int64_t at64[3][N64 > 0 ? N64 : 1];

    EdgeWalk(const Triangle& t) : t_(t) {}

    // Gradients and left-edge values on the middle row; call once the vertex values
    // are in at32 and at64.
    void setUp() {
        for (int i = 0; i < N32; ++i) {
            const std::int32_t at[3] = {at32[0][i], at32[1][i], at32[2][i]};
            Gradient32::setUp(at, t_, i == 0, dx32_[i], leftMid32_[i]);
        }
        for (int i = 0; i < N64; ++i) {
            const std::int64_t at[3] = {at64[0][i], at64[1][i], at64[2][i]};
            Gradient64::setUp(at, t_, dx64_[i], leftMid64_[i]);
        }
    }

    const std::array<std::int32_t, N32>& dx32() const { return dx32_; }
    const std::array<std::int64_t, N64>& dx64() const { return dx64_; }

    template <class RowFn> void run(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                                    int depthStride, int clipWidth, int clipHeight, RowFn&& rowFn) {
        const std::int32_t topX = shl((*t_.v[0])[Vertex::screenX], 12);
        const std::int32_t bottomX = shl((*t_.v[2])[Vertex::screenX], 12);
        if (t_.topRow != t_.midRow && t_.midRow >= 0) {
            Half h;
            h.leftX = h.rightX = topX;
            for (int i = 0; i < N32; ++i)
                h.edge32[i] = at32[0][i];
            for (int i = 0; i < N64; ++i)
                h.edge64[i] = at64[0][i];
            const std::int32_t rowReciprocal = 0x40000000 / (t_.midRow - t_.topRow);
            h.leftStep = Gradient32::step(topX, t_.leftMidX(), rowReciprocal, false);
            h.rightStep = Gradient32::step(topX, t_.rightMidX(), rowReciprocal, false);
            for (int i = 0; i < N32; ++i)
                h.step32[i] = Gradient32::step(at32[0][i], leftMid32_[i], rowReciprocal, i == 0);
            for (int i = 0; i < N64; ++i)
                h.step64[i] = Gradient64::step(at64[0][i], leftMid64_[i], rowReciprocal);
            walkHalf(h, t_.topRow, t_.midRow, colourBuffer, depthBuffer, colourStride, depthStride, clipWidth,
                     clipHeight, rowFn);
        }
        if (t_.midRow == t_.bottomRow || t_.midRow >= clipHeight)
            return;
        Half h;
        h.leftX = t_.leftMidX();
        h.rightX = t_.rightMidX();
        h.edge32 = leftMid32_;
        h.edge64 = leftMid64_;
        const std::int32_t rowReciprocal = 0x40000000 / (t_.bottomRow - t_.midRow);
        h.leftStep = Gradient32::step(h.leftX, bottomX, rowReciprocal, false);
        h.rightStep = Gradient32::step(h.rightX, bottomX, rowReciprocal, false);
        for (int i = 0; i < N32; ++i)
            h.step32[i] = Gradient32::step(leftMid32_[i], at32[2][i], rowReciprocal, i == 0);
        for (int i = 0; i < N64; ++i)
            h.step64[i] = Gradient64::step(leftMid64_[i], at64[2][i], rowReciprocal);
        walkHalf(h, t_.midRow, t_.bottomRow, colourBuffer, depthBuffer, colourStride, depthStride, clipWidth,
                 clipHeight, rowFn);
    }

private:
    struct Half {
        std::int32_t leftX, rightX, leftStep, rightStep;
        std::array<std::int32_t, N32> edge32, step32;
        std::array<std::int64_t, N64> edge64, step64;
    };

    template <class RowFn> void walkHalf(Half& h, int start, int end, unsigned char* colourBuffer,
                                         unsigned char* depthBuffer, int colourStride, int depthStride,
                                         int clipWidth, int clipHeight, RowFn& rowFn) {
        if (start < 0) {
            // Advance everything by the rows above the clip; the product wraps like
            // repeated addition would.
            const std::int32_t skipped = -start;
            h.leftX = add(h.leftX, mul(skipped, h.leftStep));
            h.rightX = add(h.rightX, mul(skipped, h.rightStep));
            for (int i = 0; i < N32; ++i)
                h.edge32[i] = add(h.edge32[i], mul(skipped, h.step32[i]));
            for (int i = 0; i < N64; ++i)
                h.edge64[i] = add(h.edge64[i], mul(std::int64_t{skipped}, h.step64[i]));
            start = 0;
        }
        end = std::min(end, clipHeight);
        if (start >= end)
            return;
        // Row pointers are formed only for rows inside the clip.
        unsigned char* colourRow = colourBuffer + static_cast<std::ptrdiff_t>(start) * colourStride;
        unsigned char* depthRow = depthBuffer + static_cast<std::ptrdiff_t>(start) * depthStride;
        Span<N32, N64> span;
        for (int row = start; row < end; ++row) {
            const int xl = h.leftX >> 16;
            const int xr = std::min(h.rightX >> 16, clipWidth);
            if (xl != (h.rightX >> 16)) {
                span.v32 = h.edge32;
                span.v64 = h.edge64;
                int x = xl;
                if (x < 0) {
                    for (int i = 0; i < N32; ++i)
                        span.v32[i] = sub(span.v32[i], mul(x, dx32_[i]));
                    for (int i = 0; i < N64; ++i)
                        span.v64[i] = sub(span.v64[i], mul(std::int64_t{x}, dx64_[i]));
                    x = 0;
                }
                if (x < xr) {
                    span.colour = reinterpret_cast<std::uint32_t*>(colourRow) + x;
                    span.depth = reinterpret_cast<std::int16_t*>(depthRow) + x;
                    span.x = x;
                    span.n = xr - x;
                    rowFn(span);
                }
            }
            h.leftX = add(h.leftX, h.leftStep);
            h.rightX = add(h.rightX, h.rightStep);
            for (int i = 0; i < N32; ++i)
                h.edge32[i] = add(h.edge32[i], h.step32[i]);
            for (int i = 0; i < N64; ++i)
                h.edge64[i] = add(h.edge64[i], h.step64[i]);
            colourRow += colourStride;
            depthRow += depthStride;
        }
    }

    const Triangle& t_;
    std::array<std::int32_t, N32> dx32_{}, leftMid32_{};
    std::array<std::int64_t, N64> dx64_{}, leftMid64_{};
};

// The attributes every polygon filler takes from the three sorted vertices: the depth
// value as attribute 0, with Gouraud the channels a, r, g, b as attributes 1-4, with
// fog the fog value (int 18 << 8) as attribute `fogIndex`.
template <bool Gouraud, bool Fog, int N32, int N64>
void setVertexAttributes(EdgeWalk<N32, N64>& walk, const Triangle& t, int fogIndex) {
    for (int i = 0; i < 3; ++i) {
        walk.at32[i][0] = t.z[i];
        if constexpr (Gouraud)
            unpackChannels(static_cast<std::uint32_t>((*t.v[i])[Vertex::color]), &walk.at32[i][1]);
        if constexpr (Fog)
            walk.at32[i][fogIndex] = shl((*t.v[i])[Vertex::fog], 8);
    }
}

} // namespace com::velmora::m3g::fill
