// CPU skinning into the GL records: per run of vertices that share their bones and
// weights, one blended fixed-point matrix (the weights normalised to 256 once, when
// the influences are added), then every vertex of the run through it. The loop over a
// run has two forms: one vertex at a time, and eight at a time in AVX2 (chosen at run
// time where the processor has it). Both compute every record bit for bit alike: the
// same wrapping 32-bit row sums and shifts, and the normal scaled to length 127 by the
// same single-precision operations in the same order (this file is compiled without
// contracting a multiply and an add into one rounding).

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KROX_SKINNING_DISPATCH 1
#endif

#include "com/velmora/memory/Checks.h"
#include "javax/microedition/m3g/SkinnedMesh.h"
#include "javax/microedition/m3g/VertexBuffer.h"

namespace javax::microedition::m3g {

namespace {

// [SECTION] Fixed-point arithmetic

// A row sum in the matrix's fixed-point scale (2^shift) brought to 2^(shift - by):
// right by `by`, or left when `by` is negative. Sums wrap as unsigned 32-bit values.
inline std::int32_t rescale(std::uint32_t sum, int by) {
    return by >= 0 ? static_cast<std::int32_t>(sum) >> by : static_cast<std::int32_t>(sum << -by);
}

// p + w2 (q - p) / 256, w2 the second bone's share of 256.
inline std::int32_t blend(std::int32_t p, std::int32_t q, std::int32_t w2) {
    return static_cast<std::int32_t>(p + ((std::int64_t(w2) * (std::int64_t(q) - p)) >> 8));
}

// (256 - w2) / 256 x A + w2 / 256 x B in fixed point, each row at the smaller of the
// two matrices' shifts: one matrix product per vertex instead of two blended results.
struct Blended {
    std::int32_t elements[16]; // as Transform::Ints; row 3 unused
    std::int32_t shiftXY;
    std::int32_t shiftZ;
};

inline void blendMatrices(const Transform::Ints& a, const Transform::Ints* b, std::int32_t w2, Blended& out) {
    if (!b || w2 == 0) {
        std::memcpy(out.elements, a.elements, sizeof out.elements);
        out.shiftXY = a.shiftXY;
        out.shiftZ = a.shiftZ;
        return;
    }
    out.shiftXY = std::min(a.shiftXY, b->shiftXY);
    out.shiftZ = std::min(a.shiftZ, b->shiftZ);
    for (int row = 0; row < 3; ++row) {
        const int shift = row < 2 ? out.shiftXY : out.shiftZ;
        const int da = std::min((row < 2 ? a.shiftXY : a.shiftZ) - shift, 31);
        const int db = std::min((row < 2 ? b->shiftXY : b->shiftZ) - shift, 31);
        for (int c = 0; c < 4; ++c) {
            const std::int32_t ea = a.elements[4 * c + row] >> da;
            const std::int32_t eb = b->elements[4 * c + row] >> db;
            out.elements[4 * c + row] = blend(ea, eb, w2);
        }
    }
}

// The component of a normal scaled to length 127, rounded half away from zero (a
// component of 128 would not fit a signed byte).
inline std::int8_t normalComponent(float c, float scale) {
    const float v = c * scale;
    return static_cast<std::int8_t>(std::clamp(static_cast<int>(v + std::copysign(0.5f, v)), -127, 127));
}

// In float: the squares of 32-bit components overflow 32-bit integers, and a
// reciprocal root is cheaper than an integer division per vertex.
inline void packNormal(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int8_t* out) {
    const float x = static_cast<float>(nx), y = static_cast<float>(ny), z = static_cast<float>(nz);
    const float squared = x * x + y * y + z * z;
    if (!(squared > 0.0f)) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const float scale = 127.0f / std::sqrt(squared);
    out[0] = normalComponent(x, scale);
    out[1] = normalComponent(y, scale);
    out[2] = normalComponent(z, scale);
}

// The stored components of positions (P) and normals (N: void for none), and what the
// matrices take of them: positions as they are, byte normals x 256.
template <class P, class N> struct Source {
    const P* positions;
    const N* normals;
    static constexpr bool kNormals = !std::is_void_v<N>;
    static std::int32_t normal(std::int32_t c) { return sizeof(N) == 1 ? c * 256 : c; }
};

// The run's matrix with the shifts that bring its row sums to 16.16 positions (p) and
// to normals of 4 more fraction bits (n).
struct RunMatrix {
    const std::int32_t* e;
    int px, pz, nx, nz;
    explicit RunMatrix(const Blended& m)
        : e(m.elements), px(m.shiftXY - 16), pz(m.shiftZ - 16), nx(m.shiftXY - 12), nz(m.shiftZ - 12) {}
    // All shifts right and below 32: the vector loop's case (and the usual one).
    bool rightShifts() const { return std::min({px, pz}) >= 0 && std::max({nx, nz}) < 32; }
    std::uint32_t row(int r, std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
        return static_cast<std::uint32_t>(e[r]) * x + static_cast<std::uint32_t>(e[4 + r]) * y +
               static_cast<std::uint32_t>(e[8 + r]) * z;
    }
};

// [SECTION] One vertex at a time

template <class P, class N> void skinScalar(const RunMatrix& m, const Source<P, N>& in, std::int32_t first,
                                            std::int32_t end, InterleavedVertex* out) {
    for (std::int32_t v = first; v < end; ++v) {
        const std::int32_t i = 3 * v;
        const auto x = static_cast<std::uint32_t>(std::int32_t{in.positions[i]});
        const auto y = static_cast<std::uint32_t>(std::int32_t{in.positions[i + 1]});
        const auto z = static_cast<std::uint32_t>(std::int32_t{in.positions[i + 2]});
        InterleavedVertex& record = out[v];
        record.x = rescale(m.row(0, x, y, z) + static_cast<std::uint32_t>(m.e[12]), m.px);
        record.y = rescale(m.row(1, x, y, z) + static_cast<std::uint32_t>(m.e[13]), m.px);
        record.z = rescale(m.row(2, x, y, z) + static_cast<std::uint32_t>(m.e[14]), m.pz);
        if constexpr (Source<P, N>::kNormals) {
            const auto a = static_cast<std::uint32_t>(in.normal(in.normals[i]));
            const auto b = static_cast<std::uint32_t>(in.normal(in.normals[i + 1]));
            const auto c = static_cast<std::uint32_t>(in.normal(in.normals[i + 2]));
            packNormal(rescale(m.row(0, a, b, c), m.nx), rescale(m.row(1, a, b, c), m.nx),
                       rescale(m.row(2, a, b, c), m.nz), record.normal);
            record.pad = 0;
        }
    }
}

// [SECTION] Eight at a time (AVX2)

#ifdef KROX_SKINNING_DISPATCH

#define KROX_AVX2 __attribute__((target("avx2")))

// Words picked from three 16-byte chunks by byte shuffles (-1: none from this chunk),
// ORed and widened to 32-bit lanes.
KROX_AVX2 inline __m256i pickWords(__m128i c0, __m128i c1, __m128i c2, __m128i k0, __m128i k1, __m128i k2) {
    return _mm256_cvtepi16_epi32(_mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(c0, k0), _mm_shuffle_epi8(c1, k1)), _mm_shuffle_epi8(c2, k2)));
}

// The same for bytes from two chunks.
KROX_AVX2 inline __m256i pickBytes(__m128i lo, __m128i hi, __m128i fromLo, __m128i fromHi) {
    return _mm256_cvtepi8_epi32(_mm_or_si128(_mm_shuffle_epi8(lo, fromLo), _mm_shuffle_epi8(hi, fromHi)));
}

// The three components of eight vertices as 32-bit lanes, from 24 stored values.
KROX_AVX2 inline void load8(const std::int16_t* p, __m256i& x, __m256i& y, __m256i& z) {
    // 48 bytes as three 16-byte chunks; each component's words picked from each chunk
    // (-1: none from this chunk) and the three picks ORed.
    const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    // Word w of the eight x values is element 3w: chunk 3w / 8, word 3w % 8.
    x = pickWords(c0, c1, c2, _mm_setr_epi8(0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 10, 11));
    y = pickWords(c0, c1, c2, _mm_setr_epi8(2, 3, 8, 9, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 4, 5, 10, 11, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 6, 7, 12, 13));
    z = pickWords(c0, c1, c2, _mm_setr_epi8(4, 5, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 6, 7, 12, 13, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 8, 9, 14, 15));
}

KROX_AVX2 inline void load8(const std::int8_t* p, __m256i& x, __m256i& y, __m256i& z) {
    // 24 bytes as a 16-byte and an 8-byte load; byte b of a component's eight is
    // element 3b + c, bytes 0..15 from the first load and 16..23 from the second.
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
    x = pickBytes(lo, hi, _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1));
    y = pickBytes(lo, hi, _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1));
    z = pickBytes(lo, hi, _mm_setr_epi8(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1),
                  _mm_setr_epi8(-1, -1, -1, -1, -1, 1, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1));
}

// Row sums of eight vertices, wrapping: e[r] x + e[4 + r] y + e[8 + r] z.
struct Row8 {
    __m256i a, b, c;
};

KROX_AVX2 inline __m256i sum8(const Row8& r, __m256i x, __m256i y, __m256i z) {
    return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r.a, x), _mm256_mullo_epi32(r.b, y)),
                            _mm256_mullo_epi32(r.c, z));
}

// packNormal on eight lanes: the same float operations, lane by lane.
KROX_AVX2 inline __m256i normalComponent8(__m256 c, __m256 scale) {
    const __m256 v = _mm256_mul_ps(c, scale);
    const __m256 half = _mm256_or_ps(_mm256_and_ps(v, _mm256_set1_ps(-0.0f)), _mm256_set1_ps(0.5f));
    const __m256i i = _mm256_cvttps_epi32(_mm256_add_ps(v, half));
    return _mm256_and_si256(
        _mm256_max_epi32(_mm256_min_epi32(i, _mm256_set1_epi32(127)), _mm256_set1_epi32(-127)),
        _mm256_set1_epi32(0xFF));
}

KROX_AVX2 inline __m256i packNormal8(__m256i nx, __m256i ny, __m256i nz) {
    const __m256 x = _mm256_cvtepi32_ps(nx), y = _mm256_cvtepi32_ps(ny), z = _mm256_cvtepi32_ps(nz);
    const __m256 squared =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y)), _mm256_mul_ps(z, z));
    const __m256 positive = _mm256_cmp_ps(squared, _mm256_setzero_ps(), _CMP_GT_OQ);
    const __m256 scale = _mm256_div_ps(_mm256_set1_ps(127.0f), _mm256_sqrt_ps(squared));
    const __m256i bytes = _mm256_or_si256(
        _mm256_or_si256(normalComponent8(x, scale), _mm256_slli_epi32(normalComponent8(y, scale), 8)),
        _mm256_slli_epi32(normalComponent8(z, scale), 16));
    return _mm256_and_si256(bytes, _mm256_castps_si256(positive)); // pad byte 0
}

// The first 16 bytes of eight records: x, y, z and the normal word of each (only x, y
// and z without normals).
template <bool Normals>
KROX_AVX2 inline void store8(InterleavedVertex* out, __m256i x, __m256i y, __m256i z, __m256i n) {
    const __m256i t0 = _mm256_unpacklo_epi32(x, y), t1 = _mm256_unpackhi_epi32(x, y);
    const __m256i t2 = _mm256_unpacklo_epi32(z, n), t3 = _mm256_unpackhi_epi32(z, n);
    const __m256i r[4] = {_mm256_unpacklo_epi64(t0, t2), _mm256_unpackhi_epi64(t0, t2),
                          _mm256_unpacklo_epi64(t1, t3), _mm256_unpackhi_epi64(t1, t3)};
    for (int k = 0; k < 4; ++k) {
        const __m128i lo = _mm256_castsi256_si128(r[k]), hi = _mm256_extracti128_si256(r[k], 1);
        auto* a = reinterpret_cast<int*>(out + k);
        auto* b = reinterpret_cast<int*>(out + k + 4);
        if constexpr (Normals) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(a), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b), hi);
        } else {
            const __m128i xyz = _mm_setr_epi32(-1, -1, -1, 0);
            _mm_maskstore_epi32(a, xyz, lo);
            _mm_maskstore_epi32(b, xyz, hi);
        }
    }
}

// Vertices first .. first + 8 * blocks - 1.
template <class P, class N> KROX_AVX2 void skinAvx2(const RunMatrix& m, const Source<P, N>& in,
                                                    std::int32_t first, std::int32_t blocks,
                                                    InterleavedVertex* out) {
    Row8 rows[3];
    for (int r = 0; r < 3; ++r)
        rows[r] = {_mm256_set1_epi32(m.e[r]), _mm256_set1_epi32(m.e[4 + r]), _mm256_set1_epi32(m.e[8 + r])};
    const __m256i tx = _mm256_set1_epi32(m.e[12]), ty = _mm256_set1_epi32(m.e[13]),
                  tz = _mm256_set1_epi32(m.e[14]);
    const __m128i px = _mm_cvtsi32_si128(m.px), pz = _mm_cvtsi32_si128(m.pz);
    const __m128i nx = _mm_cvtsi32_si128(m.nx), nz = _mm_cvtsi32_si128(m.nz);
    for (std::int32_t b = 0, v = first; b < blocks; ++b, v += 8) {
        __m256i x, y, z;
        load8(in.positions + 3 * v, x, y, z);
        const __m256i ox = _mm256_sra_epi32(_mm256_add_epi32(sum8(rows[0], x, y, z), tx), px);
        const __m256i oy = _mm256_sra_epi32(_mm256_add_epi32(sum8(rows[1], x, y, z), ty), px);
        const __m256i oz = _mm256_sra_epi32(_mm256_add_epi32(sum8(rows[2], x, y, z), tz), pz);
        if constexpr (Source<P, N>::kNormals) {
            __m256i a, c, d;
            load8(in.normals + 3 * v, a, c, d);
            if constexpr (sizeof(N) == 1) {
                a = _mm256_slli_epi32(a, 8);
                c = _mm256_slli_epi32(c, 8);
                d = _mm256_slli_epi32(d, 8);
            }
            const __m256i n = packNormal8(_mm256_sra_epi32(sum8(rows[0], a, c, d), nx),
                                          _mm256_sra_epi32(sum8(rows[1], a, c, d), nx),
                                          _mm256_sra_epi32(sum8(rows[2], a, c, d), nz));
            store8<true>(out + v, ox, oy, oz, n);
        } else {
            store8<false>(out + v, ox, oy, oz, _mm256_setzero_si256());
        }
    }
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

using Variant = VertexBuffer::SkinningVariant;

bool supports(Variant v) {
    switch (v) {
    case Variant::Generic:
        return true;
#ifdef KROX_SKINNING_DISPATCH
    case Variant::Avx2:
        return hasAvx2();
#endif
    default:
        return false;
    }
}

std::atomic<Variant>& chosenVariant() {
    static std::atomic<Variant> chosen{supports(Variant::Avx2) ? Variant::Avx2 : Variant::Generic};
    return chosen;
}

// [SECTION] Runs

template <class P, class N> void skinRuns(const BoneInfluence* influences, const Transform::Ints& own,
                                          const Source<P, N>& in, std::int32_t from, std::int32_t count,
                                          InterleavedVertex* out) {
    const Variant variant = chosenVariant().load(std::memory_order_relaxed);
    Blended blended;
    for (std::int32_t v = from; v < count;) {
        // Neighbouring vertices mostly share their bones and weights: the blended
        // matrix is made once per run of them.
        const BoneInfluence& influence = influences[v];
        const Node* first = influence.bones[0];
        const Node* second = influence.bones[1];
        const std::int32_t w2 = second ? influence.normalizedWeights[1] : 0;
        std::int32_t end = v + 1;
        while (end < count && influences[end].bones[0] == first && influences[end].bones[1] == second &&
               (!second || influences[end].normalizedWeights[1] == w2))
            ++end;
        blendMatrices(first ? first->skinMatrixInts : own, second ? &second->skinMatrixInts : nullptr, w2,
                      blended);
        const RunMatrix m(blended);
        std::int32_t done = v;
#ifdef KROX_SKINNING_DISPATCH
        if (variant == Variant::Avx2 && m.rightShifts()) {
            const std::int32_t blocks = (end - v) / 8;
            skinAvx2(m, in, v, blocks, out);
            done = v + 8 * blocks;
        }
#endif
        skinScalar(m, in, done, end, out);
        v = end;
    }
}

template <class P> void skinWith(const BoneInfluence* influences, const Transform::Ints& own,
                                 const P* positions, const VertexArray* normals, std::int32_t first,
                                 std::int32_t end, InterleavedVertex* out) {
    if (!normals)
        skinRuns(influences, own, Source<P, void>{positions, nullptr}, first, end, out);
    else if (normals->byteData)
        skinRuns(influences, own, Source<P, std::int8_t>{positions, normals->byteData}, first, end, out);
    else
        skinRuns(influences, own, Source<P, std::int16_t>{positions, normals->shortData}, first, end, out);
}

} // namespace

VertexBuffer::SkinningVariant VertexBuffer::skinningVariant() {
    return chosenVariant().load(std::memory_order_relaxed);
}

bool VertexBuffer::useSkinningVariant(SkinningVariant v) {
    if (!supports(v))
        return false;
    chosenVariant().store(v, std::memory_order_relaxed);
    return true;
}

void VertexBuffer::skinVertices(const SkinnedMesh& mesh, const VertexArray& positions,
                                const VertexArray* normals, std::int32_t first, std::int32_t end,
                                InterleavedVertex* out) {
    KROX_ASSERT(positions.getComponentCount() == 3 && (!normals || normals->getComponentCount() == 3),
                "skinned positions and normals have three components");
    KROX_ASSERT(0 <= first && mesh.boneInfluenceCount >= end, "an influence per vertex");
    if (positions.byteData)
        skinWith(mesh.boneInfluences, mesh.skinMatrixInts, positions.byteData, normals, first, end, out);
    else
        skinWith(mesh.boneInfluences, mesh.skinMatrixInts, positions.shortData, normals, first, end, out);
}

} // namespace javax::microedition::m3g
