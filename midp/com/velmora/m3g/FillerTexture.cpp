// Textured triangles. One template generates every span loop from the unit count, the
// flags a loop depends on and the family:
//   sampler families (FillPolygonTexture, FillPolygonMultiTexture): 32 affine loops
//     (depth test, depth store, blend, fog, Gouraud) and 64 perspective ones (the same
//     plus mipmap);
//   replace families (FillPolygonTextureReplace): 16 each for affine, perspective and
//     perspective with mipmap (depth test, depth store, blend, fog).
// Dispatch is by (flags & 0xFFFF) - 4 in one table of 252 entries per family.
//
// Perspective coordinates s.z and t.z are carried in 64 bits through set-up, edge
// steps and segment ends: in 32 bits they wrap for vertices near the camera or with
// large coordinates. Where the 32-bit forms do not wrap, the results are the same.
#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "com/velmora/m3g/Filler.h"
#include "com/velmora/m3g/FillerCore.h"
#include "com/velmora/m3g/PixelSamplers.h"
#include "com/velmora/m3g/Utils.h"
#include "com/velmora/platform/VariantChoice.h"

namespace com::velmora::m3g {

namespace {

using namespace fill;
using Level = Filler::Texture;
using Sampler = Filler::PixelSampler;

constexpr int kUnits = Filler::MAX_TEXTURE_UNITS;

struct TextureArgs : FillTarget {
    unsigned int colour;
    Level* const* levels[kUnits];
    Sampler sampler[kUnits];
    SpanSampler span[kUnits]; // the samplers' span forms, null for a test's sampler
};

// [SECTION] Variants

using Variant = Filler::Variant;

bool supports(Variant v) {
    switch (v) {
    case Variant::Generic:
        return true;
    case Variant::Avx2:
        return platform::processorHasAvx2();
    }
    return false;
}

platform::VariantChoice<Variant>& choice() {
    static platform::VariantChoice<Variant> chosen{supports, {Variant::Avx2, Variant::Generic}};
    return chosen;
}

// The span form of a triangle's sampler; the last one asked for is kept, since a mesh's
// triangles come one after another with the same texture.
SpanSampler spanOf(Sampler sampler) {
    struct Last {
        Sampler sampler = nullptr;
        bool avx2 = false;
        SpanSampler span = nullptr;
    };
    static thread_local Last last;
    const bool avx2 = choice().get() == Variant::Avx2;
    if (sampler != last.sampler || avx2 != last.avx2)
        last = {sampler, avx2, spanSampler(sampler, avx2)};
    return last.span;
}

std::int32_t saturate32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The perspective divisor of a depth value: z >> 8, with 0 taken as 1.
std::int32_t depthDivisor(std::int32_t z) {
    const std::int32_t d = z >> 8;
    return d == 0 ? 1 : d;
}

// 2^30 / (z >> 8): about 2^38 / z.
std::int32_t reciprocal(std::int32_t z) {
    return 0x40000000 / depthDivisor(z);
}

// s.z in the unit of the spans: (s x z) >> 20, in 64 bits.
std::int64_t perspectiveProduct(std::int32_t s, std::int32_t z) {
    return (std::int64_t{s} * z) >> 20;
}

// The sampler coordinate (1.0 = 1 << 20) of s.z at the depth whose reciprocal is
// given: 16 s, exact within the int range.
std::int32_t project(std::int32_t zRecip, std::int64_t sz) {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(
        static_cast<std::int64_t>((static_cast<__int128>(zRecip) * (sz >> 8)) >> 6)));
}

// Texels per pixel of a triangle, from the 16.16 coordinates at the sorted vertices.
// The texture-space product is formed in 64 bits and the ratio saturates at the int
// range.
std::int32_t textureRatio(const Triangle& t, const std::int32_t (&s)[3], const std::int32_t (&tc)[3]) {
    const std::int64_t texCross = std::int64_t{sub(s[1], s[0]) >> 4} * (sub(tc[2], tc[0]) >> 4) -
                                  std::int64_t{sub(s[2], s[0]) >> 4} * (sub(tc[1], tc[0]) >> 4);
    const std::int32_t xTop = shl((*t.v[0])[Vertex::screenX], 12);
    const std::int32_t xMid = shl((*t.v[1])[Vertex::screenX], 12);
    const std::int32_t xBottom = shl((*t.v[2])[Vertex::screenX], 12);
    const std::int64_t screenCross = std::int64_t{t.bottomRow - t.topRow} * (sub(xMid, xTop) >> 16) -
                                     std::int64_t{t.midRow - t.topRow} * (sub(xBottom, xTop) >> 16);
    const std::int64_t absTex = texCross < 0 ? -texCross : texCross;
    const std::int64_t absScreen = screenCross < 0 ? -screenCross : screenCross;
    return saturate32(absTex / (absScreen + 1));
}

// The level number 0..10 of an affine triangle.
int affineLevel(std::int32_t ratio) {
    return static_cast<int>(Utils::fastLog2_1024(Utils::fastSqrt(static_cast<std::uint32_t>(ratio >> 2))) >>
                            8);
}

// The level of detail of sorted vertex i (one level = 1 << 24), from the ratio and the
// depth values: the scale at that vertex relative to the other two.
std::int32_t vertexLod(std::int32_t ratio, const std::int32_t (&z)[3], int i) {
    static constexpr int kOthers[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    const std::int64_t d = depthDivisor(z[i]);
    std::int32_t p = saturate32((std::int64_t{ratio} * (z[kOthers[i][0]] / d)) >> 9);
    p = saturate32((std::int64_t{p} * (z[kOthers[i][1]] / d)) >> 9);
    return wrap(Utils::fastLog2_1024(Utils::fastSqrt(static_cast<std::uint32_t>(p))) << 16);
}

// x << n or x >> -n, wrapping, for a shift difference that may have either sign.
std::int32_t shiftBy(std::int32_t x, int n) {
    return n >= 0 ? shl(x, n & 31) : x >> ((-n) & 31);
}

// What the replace loops read of a level.
struct Texels {
    const std::uint32_t* words = nullptr;
    std::int32_t uMask = 0, vMask = 0, uShift = 0, vShift = 0;

    explicit Texels(const Level* level = nullptr) {
        if (!level)
            return;
        words = reinterpret_cast<const std::uint32_t*>(level->data);
        uMask = level->uMask;
        vMask = level->vMask;
        uShift = level->shifts >> 16;
        vShift = level->shifts & 0xFF;
        // A level of more than 2^20 texels cannot be addressed in the 1 << 20 unit;
        // textures reject such images.
        assert(level->vShift >= 0);
    }
    std::uint32_t at(std::int32_t s, std::int32_t t) const {
        return words[(uMask & (s >> (uShift & 31))) | (vMask & (t >> (vShift & 31)))];
    }
};

// The loop for `Units` units, the normalised low byte `Low` of the flags, and the
// sampler (Replace false) or replace family.
template <int Units, unsigned int Low, bool Replace> struct TextureLoop {
    static constexpr bool kTest = Low & Filler::FILL_DEPTH_TEST;
    static constexpr bool kDepthStore = Low & Filler::FILL_DEPTH_STORE;
    static constexpr bool kBlend = Low & Filler::FILL_BLEND;
    static constexpr bool kFog = Low & Filler::FILL_FOG;
    static constexpr bool kGouraud = !Replace && (Low & Filler::FILL_GOURAUD);
    static constexpr bool kPerspective = Low & Filler::FILL_PERSPECTIVE;
    static constexpr bool kPixelLod = kPerspective && (Low & Filler::FILL_MIPMAP);
    static_assert(Units >= 1 && Units <= kUnits);

    // 32-bit attributes: depth, [a, r, g, b], [fog], then per unit s and t (affine) or
    // the level of detail (perspective with mipmap). 64-bit: per unit s.z and t.z.
    static constexpr int kFogIndex = kGouraud ? 5 : 1;
    static constexpr int kTexIndex = kFogIndex + (kFog ? 1 : 0);
    static constexpr int kN32 = kTexIndex + (kPerspective ? (kPixelLod ? Units : 0) : 2 * Units);
    static constexpr int kN64 = kPerspective ? 2 * Units : 0;

    using Row = Span<kN32, kN64>;
    using Dx32 = std::array<std::int32_t, kN32>;
    using Dx64 = std::array<std::int64_t, kN64>;

    // Lane offsets {0, 1, 2, 3} x step of each stepped quantity, fixed for a call.
    struct Lanes {
        vec::U32 offset[kN32]; // {0, 1, 2, 3} x step
        vec::U32 block[kN32];  // 4 x step in every lane
    };

    struct State {
        const TextureArgs* args;
        Level* levelImage[Units];
        Texels texels; // replace families without a level per pixel
        Dx32 dx32;
        Dx64 dx64;
        Lanes lanes;
    };

    static void fill(const Triangle& t, const TextureArgs& a, unsigned int flags) {
        EdgeWalk<kN32, kN64> walk(t);
        setVertexAttributes<kGouraud, kFog>(walk, t, kFogIndex);
        State state{&a, {}, Texels(), {}, {}, {}};
        const bool mipmap = flags & Filler::FILL_MIPMAP;
        for (int k = 0; k < Units; ++k) {
            std::int32_t s[3], tc[3];
            for (int i = 0; i < 3; ++i) {
                s[i] = (*t.v[i])[Vertex::s + k];
                tc[i] = (*t.v[i])[Vertex::t + k];
            }
            const std::int32_t ratio = mipmap ? textureRatio(t, s, tc) : 0;
            if constexpr (!kPerspective) {
                Level* level = a.levels[k][mipmap ? affineLevel(ratio) : 0];
                state.levelImage[k] = level;
                for (int i = 0; i < 3; ++i) {
                    if constexpr (Replace) {
                        // Texel units of the chosen level: 4096 per column, 16 x width
                        // per row.
                        walk.at32[i][kTexIndex] = shiftBy(s[i], 16 - level->uShift);
                        walk.at32[i][kTexIndex + 1] = shiftBy(tc[i], 8 - level->vShift);
                    } else {
                        walk.at32[i][kTexIndex + 2 * k] = shl(s[i], 4);
                        walk.at32[i][kTexIndex + 2 * k + 1] = shl(tc[i], 4);
                    }
                }
            } else {
                for (int i = 0; i < 3; ++i) {
                    walk.at64[i][2 * k] = perspectiveProduct(s[i], t.z[i]);
                    walk.at64[i][2 * k + 1] = perspectiveProduct(tc[i], t.z[i]);
                    if constexpr (kPixelLod)
                        walk.at32[i][kTexIndex + k] = vertexLod(ratio, t.z, i);
                }
                if constexpr (!kPixelLod)
                    state.levelImage[k] = a.levels[k][0];
            }
        }
        if constexpr (Replace && !kPixelLod)
            state.texels = Texels(state.levelImage[0]);
        walk.setUp();
        state.dx32 = walk.dx32();
        state.dx64 = walk.dx64();
        makeLanes(state.lanes, state.dx32);
        walk.run(a.colourBuffer, a.depthBuffer, a.colourStride, a.depthStride, a.clipWidth, a.clipHeight,
                 [&](const Row& row) {
                     if constexpr (kPerspective)
                         perspectiveSpan(row, state);
                     else
                         affineSpan(row, state);
                 });
    }

    // Spans go in batches of up to 16 pixels (a perspective segment, or 16 affine
    // pixels). The first pass computes every pixel's depth value, fragment, fog
    // weight, coordinates and level, four at a time; the second runs the depth test,
    // the sampler or texel read and the write per pixel, with little state to keep
    // across the sampler calls. Values are those of stepping pixel by pixel.
    static constexpr int kBatch = 16;
    static constexpr int kCoords = 2 * Units;

    struct Batch {
        std::int32_t z[kBatch];
        std::uint32_t fragment[kBatch];
        std::int32_t fog[kBatch];
        std::int32_t coord[kCoords][kBatch];
        std::int32_t lod[Units][kBatch];
    };

    static vec::U32 laneOffsets(std::int32_t step) {
        const std::uint32_t s = static_cast<std::uint32_t>(step);
        return vec::U32{0, s, s + s, s + s + s};
    }
    static void makeLanes(Lanes& lanes, const Dx32& dx) {
        for (int k = 0; k < kN32; ++k) {
            lanes.offset[k] = laneOffsets(dx[k]);
            lanes.block[k] = vec::splat(static_cast<std::uint32_t>(dx[k]) * 4u);
        }
    }

    // The first pass: pixel j of the batch gets start + j * step of every quantity,
    // by additions of four steps per block of four lanes.
    static void prepare(Batch& b, const std::int32_t* v, const Lanes& lanes, const std::int32_t* coord,
                        const std::int32_t* coordStep) {
        using namespace vec;
        U32 value[kN32], c[kCoords], cStep[kCoords];
        for (int k = 0; k < kN32; ++k)
            value[k] = static_cast<std::uint32_t>(v[k]) + lanes.offset[k];
        for (int k = 0; k < kCoords; ++k) {
            c[k] = static_cast<std::uint32_t>(coord[k]) + laneOffsets(coordStep[k]);
            cStep[k] = splat(static_cast<std::uint32_t>(coordStep[k]) * 4u);
        }
        for (int j = 0; j < kBatch; j += kLanes) {
            store(reinterpret_cast<std::uint32_t*>(&b.z[j]), value[0]);
            if constexpr (kGouraud)
                store(&b.fragment[j], packChannels(value[1], value[2], value[3], value[4]));
            if constexpr (kFog)
                store(reinterpret_cast<std::uint32_t*>(&b.fog[j]), sar(value[kFogIndex], 16));
            for (int k = 0; k < kCoords; ++k) {
                store(reinterpret_cast<std::uint32_t*>(&b.coord[k][j]), c[k]);
                c[k] += cStep[k];
            }
            if constexpr (kPixelLod)
                for (int k = 0; k < Units; ++k)
                    store(reinterpret_cast<std::uint32_t*>(&b.lod[k][j]), value[kTexIndex + k]);
            for (int k = 0; k < kN32; ++k)
                value[k] += lanes.block[k];
        }
    }

    // Whether the pixels of a batch all take the same level (always without a level
    // per pixel).
    static bool oneLevel(const Batch& b, int len) {
        if constexpr (kPixelLod) {
            const unsigned int slot = levelSlot(b.lod[0][0]);
            for (int j = 1; j < len; ++j)
                if (levelSlot(b.lod[0][j]) != slot)
                    return false;
        }
        return true;
    }

    // The second pass through the sampler's span form: every pixel's fragment sampled
    // at once (what a pixel that fails the depth test gets is thrown away), then the
    // depth test and the write, four pixels at a time where nothing blends.
    static void drawSpan(Batch& b, int len, std::uint32_t* colour, std::int16_t* depth, const State& state) {
        const TextureArgs& a = *state.args;
        // The fragments in place: the Gouraud ones as the first pass left them.
        std::uint32_t* fragment = b.fragment;
        if constexpr (!kGouraud)
            for (int j = 0; j < kBatch; j += vec::kLanes)
                vec::store(fragment + j, vec::splat(a.colour));
        Level* level = kPixelLod ? a.levels[0][levelSlot(b.lod[0][0])] : state.levelImage[0];
        a.span[0](level, fragment, b.coord[0], b.coord[1], len);
        int j = 0;
        if constexpr (!kBlend) {
            using namespace vec;
            for (; j + kLanes <= len; j += kLanes) {
                const I32 z = reinterpret_cast<I32>(load(reinterpret_cast<const std::uint32_t*>(&b.z[j])));
                const I32 zs = z >> 16;
                I32 pass = I32{} - 1;
                I32 stored = zs;
                if constexpr (kTest || kDepthStore) {
                    stored = loadDepth(depth + j);
                    if constexpr (kTest)
                        pass = stored <= zs;
                }
                U32 f = load(&fragment[j]);
                if constexpr (kFog)
                    f = fogMix(f, a.fogColour, load(reinterpret_cast<const std::uint32_t*>(&b.fog[j])));
                store(colour + j, select(pass, f, load(colour + j)));
                if constexpr (kDepthStore)
                    storeDepth(depth + j, select(pass, zs, stored));
            }
        }
        for (; j < len; ++j) {
            const std::int32_t z = b.z[j];
            if (kTest && depth[j] > (z >> 16))
                continue;
            writePixel<kFog, kBlend, kDepthStore>(colour[j], depth[j], fragment[j], z, kFog ? b.fog[j] : 0,
                                                  a);
        }
    }

    // The second pass over `len` pixels of a prepared batch.
    static void draw(Batch& b, int len, std::uint32_t* colour, std::int16_t* depth, const State& state) {
        const TextureArgs& a = *state.args;
        if constexpr (!Replace && Units == 1) {
            if (a.span[0] && oneLevel(b, len))
                return drawSpan(b, len, colour, depth, state);
        }
        for (int j = 0; j < len; ++j) {
            const std::int32_t z = b.z[j];
            if (kTest && depth[j] > (z >> 16))
                continue;
            std::uint32_t fragment;
            if constexpr (Replace) {
                if constexpr (!kPerspective) {
                    const Texels& tx = state.texels;
                    fragment =
                        tx.words[(tx.uMask & (b.coord[0][j] >> 12)) | (tx.vMask & (b.coord[1][j] >> 4))];
                } else if constexpr (kPixelLod) {
                    fragment = Texels(a.levels[0][levelSlot(b.lod[0][j])]).at(b.coord[0][j], b.coord[1][j]);
                } else {
                    fragment = state.texels.at(b.coord[0][j], b.coord[1][j]);
                }
            } else {
                fragment = kGouraud ? b.fragment[j] : a.colour;
                for (int k = 0; k < Units; ++k) {
                    Level* level = kPixelLod ? a.levels[k][levelSlot(b.lod[k][j])] : state.levelImage[k];
                    a.sampler[k](level, fragment, b.coord[2 * k][j], b.coord[2 * k + 1][j]);
                }
            }
            writePixel<kFog, kBlend, kDepthStore>(colour[j], depth[j], fragment, z, kFog ? b.fog[j] : 0, a);
        }
    }

    static void advance(std::int32_t* v, const Dx32& dx, int len) {
        for (int k = 0; k < kN32; ++k)
            v[k] = add(v[k], mul(len, dx[k]));
    }

    static void affineSpan(const Row& row, const State& state) {
        std::int32_t v[kN32];
        for (int k = 0; k < kN32; ++k)
            v[k] = row.v32[k];
        Batch batch;
        for (int done = 0; done < row.n; done += kBatch) {
            const int len = std::min(kBatch, row.n - done);
            prepare(batch, v, state.lanes, &v[kTexIndex], &state.dx32[kTexIndex]);
            draw(batch, len, row.colour + done, row.depth + done, state);
            advance(v, state.dx32, len);
        }
    }

    // Segments of up to 16 pixels, exact coordinates at both ends of each, linear in
    // between; depth, fog, colour and level of detail step per pixel throughout.
    static void perspectiveSpan(const Row& row, const State& state) {
        std::int32_t v[kN32];
        for (int k = 0; k < kN32; ++k)
            v[k] = row.v32[k];
        std::int64_t sz[kCoords];
        std::int32_t segEnd[kCoords], pixel[kCoords], segStep[kCoords];
        std::int32_t zRecip = reciprocal(v[0]);
        for (int c = 0; c < kCoords; ++c) {
            sz[c] = row.v64[c];
            segEnd[c] = project(zRecip, sz[c]);
        }
        Batch batch;
        for (int done = 0; done < row.n;) {
            const int len = std::min(kBatch, row.n - done);
            zRecip = reciprocal(add(v[0], mul(len, state.dx32[0])));
            for (int c = 0; c < kCoords; ++c) {
                pixel[c] = segEnd[c];
                sz[c] = add(sz[c], mul(std::int64_t{len}, state.dx64[c]));
                segEnd[c] = project(zRecip, sz[c]);
                const std::int32_t span = sub(segEnd[c], pixel[c]);
                segStep[c] = len == 16 ? span >> 4 : mul(span >> 8, Filler::DIVISION_TABLE_16[len]) >> 8;
            }
            prepare(batch, v, state.lanes, pixel, segStep);
            draw(batch, len, row.colour + done, row.depth + done, state);
            advance(v, state.dx32, len);
            done += len;
        }
    }
};

using TextureFill = void (*)(const Triangle&, const TextureArgs&, unsigned int);

// Which loop serves a low byte of the flags: the mipmap bit acts only through the
// set-up of affine loops, and replace loops ignore Gouraud.
constexpr unsigned int normalised(unsigned int low, bool replace) {
    if (!(low & Filler::FILL_PERSPECTIVE))
        low &= ~Filler::FILL_MIPMAP;
    return replace ? low & ~Filler::FILL_GOURAUD : low;
}

template <int Units, bool Replace, std::size_t... C>
constexpr std::array<TextureFill, sizeof...(C)> textureLoops(std::index_sequence<C...>) {
    return {(((C + 4) & Filler::FILL_STORE) ? &TextureLoop<Units, normalised(C + 4, Replace), Replace>::fill
                                            : nullptr)...};
}

constexpr std::array<TextureFill, 252> kSamplerLoops =
    textureLoops<1, false>(std::make_index_sequence<252>());
constexpr std::array<TextureFill, 252> kReplaceLoops = textureLoops<1, true>(std::make_index_sequence<252>());

// The loop of `flags`, or null when they select none.
TextureFill textureLoop(const std::array<TextureFill, 252>& table, unsigned int flags) {
    const unsigned int index = (flags & 0xFFFF) - 4;
    return index < table.size() ? table[index] : nullptr;
}

// True when every slot the flags may read holds a level.
bool hasLevels(Level* const* levels, unsigned int flags) {
    if (!levels || !levels[0])
        return false;
    if ((flags & Filler::FILL_PERSPECTIVE) && (flags & Filler::FILL_MIPMAP))
        return std::all_of(levels, levels + 16, [](const Level* l) { return l != nullptr; });
    if (flags & Filler::FILL_MIPMAP)
        return std::all_of(levels, levels + 11, [](const Level* l) { return l != nullptr; });
    return true;
}

void fillTextured(const std::array<TextureFill, 252>& table, TextureArgs& args, unsigned int flags,
                  Filler::Vertex* vertex0, Filler::Vertex* vertex1, Filler::Vertex* vertex2,
                  unsigned int wBias, int depthOffset) {
    const TextureFill loop = textureLoop(table, flags);
    if (!loop || args.clipWidth <= 0 || args.clipHeight <= 0)
        return;
    if ((flags & Filler::FILL_BLEND) && !args.chooseBlend(flags))
        return;
    Triangle t;
    if (!t.setUp(vertex0, vertex1, vertex2, wBias, depthOffset))
        return;
    loop(t, args, flags);
}

} // namespace

Filler::Variant Filler::variant() {
    return choice().get();
}

bool Filler::useVariant(Variant v) {
    return choice().use(v);
}

void Filler::FillPolygonTexture(unsigned char* colourBuffer, unsigned char* depthBuffer, int colourStride,
                                int depthStride, int clipWidth, int clipHeight, Vertex* vertex0,
                                Vertex* vertex1, Vertex* vertex2, FillerFlags flags, Texture* const* levels,
                                PixelSampler sampler, unsigned int alphaThreshold, unsigned int wBias,
                                int depthOffset, unsigned int fogColour, unsigned int colour) {
    if (!sampler || !hasLevels(levels, flags))
        return;
    TextureArgs args{{colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                      alphaThreshold, fogColour},
                     colour,
                     {levels},
                     {sampler},
                     {spanOf(sampler)}};
    fillTextured(kSamplerLoops, args, flags, vertex0, vertex1, vertex2, wBias, depthOffset);
}

void Filler::FillPolygonTextureReplace(unsigned char* colourBuffer, unsigned char* depthBuffer,
                                       int colourStride, int depthStride, int clipWidth, int clipHeight,
                                       Vertex* vertex0, Vertex* vertex1, Vertex* vertex2, FillerFlags flags,
                                       Texture* const* levels, unsigned int alphaThreshold,
                                       unsigned int wBias, int depthOffset, unsigned int fogColour) {
    if (!hasLevels(levels, flags))
        return;
    TextureArgs args{{colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                      alphaThreshold, fogColour},
                     0,
                     {levels},
                     {nullptr},
                     {nullptr}};
    fillTextured(kReplaceLoops, args, flags, vertex0, vertex1, vertex2, wBias, depthOffset);
}

void Filler::FillPolygonMultiTexture(unsigned char* colourBuffer, unsigned char* depthBuffer,
                                     int colourStride, int depthStride, int clipWidth, int clipHeight,
                                     Vertex* vertex0, Vertex* vertex1, Vertex* vertex2, FillerFlags flags,
                                     int textureCount, Texture* const* const* levels,
                                     const PixelSampler* samplers, unsigned int alphaThreshold,
                                     unsigned int wBias, int depthOffset, unsigned int fogColour,
                                     unsigned int colour) {
    // The per-unit state and the vertex record hold one unit.
    if (textureCount != kUnits || !levels || !samplers)
        return;
    TextureArgs args{{colourBuffer, depthBuffer, colourStride, depthStride, clipWidth, clipHeight,
                      alphaThreshold, fogColour},
                     colour,
                     {},
                     {},
                     {}};
    for (int k = 0; k < kUnits; ++k) {
        if (!samplers[k] || !hasLevels(levels[k], flags))
            return;
        args.levels[k] = levels[k];
        args.sampler[k] = samplers[k];
        args.span[k] = spanOf(samplers[k]);
    }
    fillTextured(kSamplerLoops, args, flags, vertex0, vertex1, vertex2, wBias, depthOffset);
}

} // namespace com::velmora::m3g
