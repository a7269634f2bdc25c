// PNG decoding: chunk gathering, inflation in one pass over the IDAT spans, row
// filters and conversion to ARGB.
//
// [SECTION] Chunks
// [SECTION] Row filters
// [SECTION] Pixel conversion
// [SECTION] Decoding
#include "javax/microedition/lcdui/PngDecoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KROX_PNG_VBMI 1
#endif

#include "com/velmora/platform/VariantChoice.h"
#include "com/velmora/zip/Inflater.h"

using com::velmora::memory::ArrayReference;
using com::velmora::zip::Inflater;

namespace javax::microedition::lcdui {

namespace {

using Result = PngDecoder::Result;

Result failure(const char* key, const char* message) {
    Result result;
    result.errorKey = key;
    result.errorMessage = message;
    return result;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// DEFLATE cannot expand a byte to more than 1032 (a 258-byte match in two bits), so
// a claimed size beyond that is refused before anything is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;

} // namespace

// [SECTION] Chunks

PngDecoder::Chunks::Chunks() = default;

void PngDecoder::Chunks::add(std::uint32_t type, const std::uint8_t* data, std::size_t length, bool borrow) {
    if (type == IDAT) {
        if (length == 0)
            return;
        if (borrow) {
            idat_.push_back({data, 0, length});
        } else {
            idat_.push_back({nullptr, owned_.size(), length});
            owned_.insert(owned_.end(), data, data + length);
        }
        idatTotal_ += length;
    } else if (type == IHDR) {
        if (length < 13)
            return;
        haveHeader_ = true;
        width_ = bigEndian32(data);
        height_ = bigEndian32(data + 4);
        bitDepth_ = data[8];
        colourType_ = data[9];
        compression_ = data[10];
        filter_ = data[11];
        interlace_ = data[12];
    } else if (type == PLTE) {
        havePalette_ = true;
        paletteEntries_ = static_cast<int>(std::min<std::size_t>(length / 3, 256));
        std::memcpy(palette_, data, static_cast<std::size_t>(paletteEntries_) * 3);
    } else if (type == tRNS) {
        alphaEntries_ = static_cast<int>(std::min<std::size_t>(length, 256));
        std::memcpy(alpha_, data, static_cast<std::size_t>(alphaEntries_));
        haveKey_ = length >= 6;
        if (haveKey_)
            std::memcpy(key_, data, 6);
    } else if (type == CgBI) {
        cgbi_ = true;
    }
}

// [SECTION] Row filters

namespace {

inline std::uint8_t paeth(int a, int b, int c) {
    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

#if defined(__SSE2__)
// Paeth for 3- and 4-byte pixels, one pixel at a time in 16-bit lanes: each pixel
// needs the one before it rebuilt, but its channels go together. The nearest of a, b
// and c is the one whose distance is the smallest of the three, a before b before c
// on ties, as the scalar rule has it.
template <int Bpp> void paethPixels(std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const std::uint8_t* p) {
        std::uint32_t v = 0;
        std::memcpy(&v, p, Bpp);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), zero);
    };
    auto absolute = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    auto choose = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero, c = zero;
    for (std::size_t i = 0; i < length; i += Bpp) {
        const __m128i b = load(previous + i);
        const __m128i pa = absolute(_mm_sub_epi16(b, c));
        const __m128i pb = absolute(_mm_sub_epi16(a, c));
        const __m128i pc = absolute(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
        const __m128i smallest = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        const __m128i nearest =
            choose(_mm_cmpeq_epi16(smallest, pa), a, choose(_mm_cmpeq_epi16(smallest, pb), b, c));
        const __m128i x = _mm_and_si128(_mm_add_epi16(load(row + i), nearest), _mm_set1_epi16(0xFF));
        const auto v = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(x, zero)));
        std::memcpy(row + i, &v, Bpp);
        a = x;
        c = b;
    }
}
#endif

// Rebuilds one row in place. `previous` is the rebuilt row above, or null for the
// first row (all zero). False for an unknown filter type.
template <int Bpp>
bool unfilterRow(int type, std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
    switch (type) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = Bpp; i < length; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - Bpp]);
        return true;
    case 2:
        if (previous)
            for (std::size_t i = 0; i < length; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
        return true;
    case 3:
        if (!previous) {
            for (std::size_t i = Bpp; i < length; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + (row[i - Bpp] >> 1));
            return true;
        }
        for (std::size_t i = 0; i < Bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (previous[i] >> 1));
        for (std::size_t i = Bpp; i < length; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - Bpp] + previous[i]) >> 1));
        return true;
    case 4:
        if (!previous) { // b = c = 0: the predictor is a, as for Sub
            for (std::size_t i = Bpp; i < length; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + row[i - Bpp]);
            return true;
        }
#if defined(__SSE2__)
        if constexpr (Bpp >= 3) {
            paethPixels<Bpp>(row, previous, length);
            return true;
        }
#endif
        for (std::size_t i = 0; i < Bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
        for (std::size_t i = Bpp; i < length; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - Bpp], previous[i], previous[i - Bpp]));
        return true;
    default:
        return false;
    }
}

bool unfilterRow(int bpp, int type, std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
    switch (bpp) {
    case 1:
        return unfilterRow<1>(type, row, previous, length);
    case 3:
        return unfilterRow<3>(type, row, previous, length);
    default:
        return unfilterRow<4>(type, row, previous, length);
    }
}

// [SECTION] Pixel conversion

void convertRgba(const std::uint8_t* row, std::uint32_t* out, std::size_t width) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // A pixel read as one little-endian word is 0xAABBGGRR: red and blue change places.
    // The compiler turns this into vector masks and shifts.
    for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        out[x] = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
    }
#else
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = row + 4 * x;
        out[x] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                 static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
#endif
}

void convertRgb(const std::uint8_t* row, std::uint32_t* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = row + 3 * x;
        out[x] = 0xFF000000u | static_cast<std::uint32_t>(p[0]) << 16 |
                 static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
}

// The pixels of the key colour become transparent.
void applyKey(std::uint32_t* out, std::size_t width, std::uint32_t keyRgb) {
    for (std::size_t x = 0; x < width; ++x)
        if ((out[x] & 0xFFFFFF) == keyRgb)
            out[x] &= 0xFFFFFF;
}

void convertIndexed(const std::uint8_t* row, std::uint32_t* out, std::size_t width,
                    const std::uint32_t* table) {
    for (std::size_t x = 0; x < width; ++x)
        out[x] = table[row[x]];
}

#if defined(KROX_PNG_VBMI)
// Palette rows 64 pixels at a time with AVX-512 VBMI: `count` rows `stride` bytes apart
// to as many lines of `width` pixels. `planes` holds byte k of every table entry as
// plane k (blue, green, red, alpha; 256 bytes each); a byte permute over two registers
// looks up 128 entries, bit 7 of the index picks the half. The indices are put in an
// order first that makes the interleaving of the four planes, which works within
// 128-bit lanes, give the pixels in order. The last part of a row is loaded and stored
// under masks: nothing outside the row or the line is touched.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
convertIndexedVbmi(const std::uint8_t* rows, std::size_t stride, std::size_t count, std::uint32_t* out,
                   std::size_t width, const std::uint8_t* planes) {
    __m512i table[4][4];
    for (int k = 0; k < 4; ++k)
        for (int q = 0; q < 4; ++q)
            table[k][q] = _mm512_loadu_si512(planes + 256 * k + 64 * q);
    // Position 16l + 4m + j of the permuted indices holds pixel 16m + 4l + j.
    alignas(64) static constexpr auto kOrder = [] {
        std::array<std::uint8_t, 64> order{};
        for (int l = 0; l < 4; ++l)
            for (int m = 0; m < 4; ++m)
                for (int j = 0; j < 4; ++j)
                    order[16 * l + 4 * m + j] = static_cast<std::uint8_t>(16 * m + 4 * l + j);
        return order;
    }();
    const __m512i order = _mm512_load_si512(kOrder.data());
    for (std::size_t y = 0; y < count; ++y) {
        const std::uint8_t* row = rows + y * stride;
        std::uint32_t* line = out + y * width;
        for (std::size_t x = 0; x < width; x += 64) {
            const std::size_t n = std::min<std::size_t>(64, width - x);
            const __mmask64 in = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
            const __m512i index =
                _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, _mm512_maskz_loadu_epi8(in, row + x));
            const __mmask64 high = _mm512_movepi8_mask(index);
            __m512i plane[4];
            for (int k = 0; k < 4; ++k)
                plane[k] =
                    _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(table[k][0], index, table[k][1]),
                                           _mm512_permutex2var_epi8(table[k][2], index, table[k][3]));
            const __m512i bgLow = _mm512_unpacklo_epi8(plane[0], plane[1]);
            const __m512i bgHigh = _mm512_unpackhi_epi8(plane[0], plane[1]);
            const __m512i raLow = _mm512_unpacklo_epi8(plane[2], plane[3]);
            const __m512i raHigh = _mm512_unpackhi_epi8(plane[2], plane[3]);
            const __m512i pixels[4] = {
                _mm512_unpacklo_epi16(bgLow, raLow), _mm512_unpackhi_epi16(bgLow, raLow),
                _mm512_unpacklo_epi16(bgHigh, raHigh), _mm512_unpackhi_epi16(bgHigh, raHigh)};
            for (std::size_t m = 0; m < 4; ++m) {
                const std::size_t first = 16 * m;
                if (first >= n)
                    break;
                const __mmask16 keep =
                    n - first >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - first)) - 1);
                _mm512_mask_storeu_epi32(line + x + first, keep, pixels[m]);
            }
        }
    }
}

#endif

bool supports(PngDecoder::Variant v) {
    switch (v) {
    case PngDecoder::Variant::Scalar:
        return true;
    case PngDecoder::Variant::Vbmi:
#if defined(KROX_PNG_VBMI)
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
#else
        return false;
#endif
    }
    return false;
}

com::velmora::platform::VariantChoice<PngDecoder::Variant>& choice() {
    static com::velmora::platform::VariantChoice<PngDecoder::Variant> chosen{
        supports, {PngDecoder::Variant::Vbmi, PngDecoder::Variant::Scalar}};
    return chosen;
}

// Blue-green-red to red-green-blue.
void swapRedBlue(std::uint32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = out[i];
        out[i] = (c & 0xFF00FF00u) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);
    }
}

struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

} // namespace

// [SECTION] Decoding

PngDecoder::Variant PngDecoder::variant() {
    return choice().get();
}

bool PngDecoder::useVariant(Variant v) {
    return choice().use(v);
}

PngDecoder::Result PngDecoder::Chunks::finish() {
    if (!haveHeader_)
        return failure("header", "The PNG data has no IHDR chunk.");
    if (width_ < 1 || height_ < 1 || width_ > MAX_DIMENSION || height_ > MAX_DIMENSION)
        return failure("size", "The PNG image size is zero or too large.");
    if (bitDepth_ != 8)
        return failure("bit depth", "Only PNG images with 8 bits per channel are supported.");
    if (colourType_ != 2 && colourType_ != 3 && colourType_ != 6)
        return failure("colour type", "Only RGB, RGBA and palette PNG images are supported.");
    if (interlace_ != 0)
        return failure("interlace", "Interlaced PNG images are not supported.");
    if (compression_ != 0 || filter_ != 0)
        return failure("method", "The PNG image declares an unknown compression or filter method.");
    if (colourType_ == 3 && !havePalette_)
        return failure("palette", "The palette PNG image has no PLTE chunk.");

    const int bpp = colourType_ == 3 ? 1 : colourType_ == 2 ? 3 : 4;
    const std::size_t width = static_cast<std::size_t>(width_), height = static_cast<std::size_t>(height_);
    const std::size_t rowBytes = width * bpp;
    const std::size_t stride = rowBytes + 1;
    const std::size_t total = stride * height;
    if (total > idatTotal_ * kMaxInflateRatio)
        return failure("truncated", "The PNG image data is too short for its size.");

    // Indices past the palette read as opaque black, as libpng expands them.
    std::uint32_t table[256];
#if defined(KROX_PNG_VBMI)
    // The same table as four planes of bytes for the AVX-512 rows, built from the
    // palette's own entries only.
    alignas(64) std::uint8_t planes[4 * 256];
    const bool vbmi = colourType_ == 3 && choice().get() == PngDecoder::Variant::Vbmi;
    if (vbmi) {
        std::memset(planes, 0, 3 * 256);
        std::memset(planes + 3 * 256, 0xFF, 256);
        for (int i = 0; i < paletteEntries_; ++i) {
            planes[i] = palette_[3 * i + 2];
            planes[256 + i] = palette_[3 * i + 1];
            planes[512 + i] = palette_[3 * i];
            planes[768 + i] = i < alphaEntries_ ? alpha_[i] : 0xFF;
        }
    }
#else
    const bool vbmi = false;
#endif
    if (colourType_ == 3 && !vbmi) {
        std::fill(table, table + 256, 0xFF000000u);
        for (int i = 0; i < paletteEntries_; ++i) {
            const std::uint8_t* p = palette_ + 3 * i;
            std::uint32_t a = i < alphaEntries_ ? alpha_[i] : 0xFF;
            table[i] = a << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                       static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    }
    // An RGB key is three 16-bit samples; at 8 bits only the low bytes can match, and
    // a key above 255 matches nothing.
    bool useKey = colourType_ == 2 && haveKey_ && key_[0] == 0 && key_[2] == 0 && key_[4] == 0;
    std::uint32_t keyRgb =
        static_cast<std::uint32_t>(key_[1]) << 16 | static_cast<std::uint32_t>(key_[3]) << 8 | key_[5];

    // Rows are inflated a batch at a time into a scratch buffer that stays in cache,
    // then rebuilt and converted while they are still there. Slot 0 keeps the last
    // row of the previous batch for the filters.
    const std::size_t batchRows = std::clamp<std::size_t>((128 * 1024) / stride, 1, height);
    std::unique_ptr<std::uint8_t, FreeDeleter> scratch(
        static_cast<std::uint8_t*>(std::malloc(stride * (batchRows + 1))));
    if (!scratch)
        return failure("memory", "Not enough memory for the PNG image.");
    // Every row is written before the pixels are handed out.
    ArrayReference<int> pixels =
        ArrayReference<int>::createUnfilled(static_cast<std::int32_t>(width * height));
    auto* out = reinterpret_cast<std::uint32_t*>(pixels->elements);

    Inflater inflater(cgbi_ ? Inflater::Format::Raw : Inflater::Format::Zlib);
    auto spanData = [&](const Span& s) { return s.data ? s.data : owned_.data() + s.offset; };
    std::size_t span = 0;
    if (!idat_.empty())
        inflater.setInput(spanData(idat_[0]), idat_[0].length);
    // Fills `want` bytes at `to`; false when the data is corrupt or ends first.
    bool corrupt = false;
    Inflater::Status status = Inflater::Status::NeedInput;
    auto inflateInto = [&](std::uint8_t* to, std::size_t want) {
        std::size_t produced = 0;
        while (produced < want) {
            std::size_t got = 0;
            status = inflater.inflate(to + produced, want - produced, got);
            produced += got;
            if (status == Inflater::Status::Error) {
                corrupt = true;
                return false;
            }
            if (produced == want)
                return true;
            if (status != Inflater::Status::NeedInput || ++span >= idat_.size())
                return false;
            inflater.setInput(spanData(idat_[span]), idat_[span].length);
        }
        return true;
    };
    // The rows are only good once the stream has ended with a matching checksum: damaged
    // data can still yield enough bytes. Bytes past the rows are decoded and dropped.
    auto inflateToEnd = [&](std::uint8_t* discard, std::size_t room) {
        while (status != Inflater::Status::Done)
            if (!inflateInto(discard, room) && status != Inflater::Status::Done)
                return false;
        return true;
    };

    std::uint8_t* base = scratch.get();
    bool havePrevious = false;
    for (std::size_t y0 = 0; y0 < height; y0 += batchRows) {
        std::size_t rows = std::min(batchRows, height - y0);
        if (!inflateInto(base + stride, rows * stride))
            return corrupt ? failure("deflate", "The PNG image data is corrupt.")
                           : failure("truncated", "The PNG image data ends before the image does.");
        for (std::size_t r = 1; r <= rows; ++r) {
            std::uint8_t* row = base + r * stride;
            const std::uint8_t* previous = r > 1 || havePrevious ? row - stride + 1 : nullptr;
            if (!unfilterRow(bpp, row[0], row + 1, previous, rowBytes))
                return failure("filter", "A PNG image row has an unknown filter type.");
            std::uint32_t* line = out + (y0 + r - 1) * width;
            if (colourType_ == 6) {
                convertRgba(row + 1, line, width);
            } else if (colourType_ == 2) {
                convertRgb(row + 1, line, width);
                if (useKey)
                    applyKey(line, width, keyRgb);
            } else if (!vbmi) {
                convertIndexed(row + 1, line, width, table);
            }
        }
#if defined(KROX_PNG_VBMI)
        if (vbmi)
            convertIndexedVbmi(base + stride + 1, stride, rows, out + y0 * width, width, planes);
#endif
        std::memcpy(base, base + rows * stride, stride);
        havePrevious = true;
    }
    if (!inflateToEnd(base, stride * (batchRows + 1)))
        return corrupt ? failure("deflate", "The PNG image data is corrupt.")
                       : failure("truncated", "The PNG image data ends before its compressed stream does.");
    if (cgbi_)
        swapRedBlue(out, width * height);

    Result result;
    result.pixels = pixels;
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    return result;
}

PngDecoder::Result PngDecoder::decode(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8 || std::memcmp(data, SIGNATURE, 8) != 0)
        return failure("signature", "The data is not a PNG image.");
    Chunks chunks;
    std::size_t at = 8;
    while (size - at >= 8) {
        std::uint32_t length = bigEndian32(data + at);
        std::uint32_t type = bigEndian32(data + at + 4);
        if (type == IEND || length > 0x7FFFFFFFu)
            break;
        at += 8;
        // A chunk running past the end of the data ends the file where it is.
        if (length > size - at)
            break;
        chunks.add(type, data + at, length, true);
        at += length;
        at += std::min<std::size_t>(4, size - at); // the CRC, not checked
    }
    return chunks.finish();
}

std::uint8_t PngDecoder::ReverseFilter(int filterType, std::uint8_t* data, int x, int row, int bytesPerPixel,
                                       int stride) {
    std::uint8_t* p = data + x + static_cast<std::ptrdiff_t>(row) * stride;
    int a = x >= bytesPerPixel ? p[-bytesPerPixel] : 0;
    int b = row > 0 ? p[-stride] : 0;
    int c = x >= bytesPerPixel && row > 0 ? p[-stride - bytesPerPixel] : 0;
    int add;
    switch (filterType) {
    case 0:
        add = 0;
        break;
    case 1:
        add = a;
        break;
    case 2:
        add = b;
        break;
    case 3:
        add = (a + b) >> 1;
        break;
    case 4:
        add = paeth(a, b, c);
        break;
    default:
        return 0;
    }
    *p = static_cast<std::uint8_t>(*p + add);
    return *p;
}

} // namespace javax::microedition::lcdui
