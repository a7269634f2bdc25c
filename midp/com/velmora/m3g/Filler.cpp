// Untextured triangles: one span loop per value of flags & 0xFFFF that has one
// (1-3 depth only; 4-7, 12-15, ..., 60-63 with a fragment), all from one template.
#include "com/velmora/m3g/Filler.h"

#include <algorithm>
#include <utility>

#include "com/velmora/m3g/FillerCore.h"

namespace com::velmora::m3g {

namespace {

using namespace fill;

// Adds the flat fragment colour to the shared target fields.
struct PolygonArgs : FillTarget {
    unsigned int colour;
};

// The loop for one value of flags & 0xFFFF. Attributes: 0 depth, then a, r, g, b
// (Gouraud), then the fog value.
template <unsigned int Flags> struct PolygonLoop {
    // Blend, fog and Gouraud count only with FILL_STORE, so a depth-only value never interpolates
    // colour or fog.
    static constexpr bool kTest = Flags & Filler::FILL_DEPTH_TEST;
    static constexpr bool kDepthStore = Flags & Filler::FILL_DEPTH_STORE;
    static constexpr bool kColour = Flags & Filler::FILL_STORE;
    static constexpr bool kBlend = kColour && (Flags & Filler::FILL_BLEND);
    static constexpr bool kFog = kColour && (Flags & Filler::FILL_FOG);
    static constexpr bool kGouraud = kColour && (Flags & Filler::FILL_GOURAUD);
    // Depth takes slot 0 and Gouraud a, r, g, b take slots 1-4, so fog sits at 5 or else at 1;
    // Gouraud with fog gives kCount 6, and flat without fog gives 1.
    static constexpr int kFogIndex = kGouraud ? 5 : 1;
    static constexpr int kCount = 1 + (kGouraud ? 4 : 0) + (kFog ? 1 : 0);

    static void fill(const Triangle& t, const PolygonArgs& a) {
        // Value 1 (test alone) has a table entry but returns here.
        if constexpr (!kColour && !kDepthStore)
            return; // a test alone changes nothing
        EdgeWalk<kCount> walk(t);
        setVertexAttributes<kGouraud, kFog>(walk, t, kFogIndex);
        walk.setUp();
        const std::array<std::int32_t, kCount> dx = walk.dx32();
        walk.run(a.colourBuffer, a.depthBuffer, a.colourStride, a.depthStride, a.clipWidth, a.clipHeight,
                 [&](const Span<kCount, 0>& s) { span(s, dx, a); });
    }

    static void span(const Span<kCount, 0>& s, const std::array<std::int32_t, kCount>& dx,
                     const PolygonArgs& a) {
        // Without blending, whole blocks go through vectorSpan first and the scalar loop finishes
        // the remainder; blended spans run entirely scalar, because only that path calls the blend
        // function.
        int first = 0;
        if constexpr (!kBlend)
            first = vectorSpan(s, dx, a);
        std::array<std::int32_t, kCount> v;
        for (int k = 0; k < kCount; ++k)
            v[k] = add(s.v32[k], mul(first, dx[k]));
        std::uint32_t* colour = s.colour;
        std::int16_t* depth = s.depth;
        for (int i = first; i < s.n; ++i) {
            const std::int32_t z = v[0];
            // Equal depths pass; the 16-bit entry is compared with the integer part of the 16.16
            // value.
            if (!kTest || depth[i] <= (z >> 16)) {
                if constexpr (!kColour) {
                    depth[i] = static_cast<std::int16_t>(z >> 16);
                } else {
                    const std::uint32_t fragment = kGouraud ? packChannels(v[1], v[2], v[3], v[4]) : a.colour;
                    writePixel<kFog, kBlend, kDepthStore>(colour[i], depth[i], fragment, z,
                                                          kFog ? v[kFogIndex] >> 16 : 0, a);
                }
            }
            // Attributes advance even for rejected pixels, so the next pixel's values stay
            // aligned.
            for (int k = 0; k < kCount; ++k)
                v[k] = add(v[k], dx[k]);
        }
    }

    // The whole blocks of four pixels of a span without blending; returns the pixels
    // done.
    static int vectorSpan(const Span<kCount, 0>& s, const std::array<std::int32_t, kCount>& dx,
                          const PolygonArgs& a) {
        using namespace vec;
        // The n % kLanes leftover pixels are left for the scalar loop.
        const int blocks = s.n / kLanes;
        if (blocks == 0)
            return 0;
        U32 v[kCount], step[kCount];
        for (int k = 0; k < kCount; ++k) {
            v[k] = ramp(s.v32[k], dx[k]);
            // Each lane moves kLanes pixels per block.
            step[k] = splat(static_cast<std::uint32_t>(dx[k]) * kLanes);
        }
        const U32 flat = splat(a.colour);
        std::uint32_t* colour = s.colour;
        std::int16_t* depth = s.depth;
        for (int b = 0; b < blocks; ++b, colour += kLanes, depth += kLanes) {
            // Read as signed so the shift keeps negative depths, matching the scalar z >> 16.
            const I32 z = reinterpret_cast<I32>(v[0]) >> 16;
            I32 stored{}, pass{};
            if constexpr (kTest) {
                stored = loadDepth(depth);
                pass = stored <= z;
            }
            if constexpr (kColour) {
                U32 fragment = flat;
                if constexpr (kGouraud)
                    fragment = packChannels(v[1], v[2], v[3], v[4]);
                if constexpr (kFog)
                    fragment = fogMix(fragment, a.fogColour, sar(v[kFogIndex], 16));
                // Failing lanes write back the colour just loaded, so the whole-block store leaves
                // them unchanged; depth is kept the same way below.
                if constexpr (kTest)
                    fragment = select(pass, fragment, load(colour));
                store(colour, fragment);
            }
            if constexpr (kDepthStore)
                storeDepth(depth, kTest ? select(pass, z, stored) : z);
            for (int k = 0; k < kCount; ++k)
                v[k] += step[k];
        }
        // Tells span where its scalar loop begins.
        return blocks * kLanes;
    }
};

using PolygonFill = void (*)(const Triangle&, const PolygonArgs&);

// Values 1-3, and any value below 64 with FILL_STORE, have a loop; for example, 8 (blend without
// store) or anything with bit 6 or 7 set has none.
constexpr bool hasPolygonLoop(unsigned int flags) {
    return (flags >= 1 && flags <= 3) || (flags < 64 && (flags & Filler::FILL_STORE));
}

template <std::size_t... I>
constexpr std::array<PolygonFill, sizeof...(I)> polygonLoops(std::index_sequence<I...>) {
    return {(hasPolygonLoop(I) ? &PolygonLoop<I>::fill : nullptr)...};
}

// Built at compile time and indexed by flags & 0xFFFF; null marks a value that draws nothing.
constexpr std::array<PolygonFill, 64> kPolygonLoops = polygonLoops(std::make_index_sequence<64>());

} // namespace

void Filler::FillPolygon(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                         int depthStride, int clipWidth, int clipHeight, Vertex* vertex0, Vertex* vertex1,
                         Vertex* vertex2, FillerFlags flags, unsigned int alphaThreshold, unsigned int wBias,
                         int depthOffset, unsigned int fogColour, unsigned int colour) {
    const unsigned int low = flags & 0xFFFF;
    // All rejections happen before any buffer is touched.
    if (low >= kPolygonLoops.size() || kPolygonLoops[low] == nullptr || clipWidth <= 0 || clipHeight <= 0)
        return;
    PolygonArgs args{{colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                      alphaThreshold, fogColour},
                     colour};
    // If chooseBlend reports false, the triangle is dropped before setup.
    if ((flags & FILL_STORE) && (flags & FILL_BLEND) && !args.chooseBlend(flags))
        return;
    Triangle t;
    // A failed setup leaves both buffers untouched.
    if (!t.setUp(vertex0, vertex1, vertex2, wBias, depthOffset))
        return;
    kPolygonLoops[low](t, args);
}

} // namespace com::velmora::m3g
