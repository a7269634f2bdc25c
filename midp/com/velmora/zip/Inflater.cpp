#include "com/velmora/zip/Inflater.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "com/velmora/memory/Checks.h"
#include "com/velmora/platform/VariantChoice.h"
#include "com/velmora/zip/Adler32.h"
#include "com/velmora/zip/HuffmanTable.h"

namespace com::velmora::zip {

struct Inflater::Fault {
    const char* key;
    const char* message;
};

namespace {

using T = HuffmanTable;
using Fault = Inflater::Fault;

constexpr Fault kHeaderCheck{"header check", "zlib header check bits are wrong"};
constexpr Fault kMethod{"method", "zlib header names a compression method other than deflate"};
constexpr Fault kWindow{"window", "zlib header declares a window larger than 32 KiB"};
constexpr Fault kDictionary{"dictionary", "data needs a preset dictionary"};
constexpr Fault kBlockType{"block type", "reserved block type 3"};
constexpr Fault kStoredLength{"stored length", "stored block length does not match its complement"};
constexpr Fault kOverSubscribed{"over-subscribed", "code lengths describe an over-subscribed code"};
constexpr Fault kIncomplete{"incomplete", "code lengths describe an incomplete code"};
constexpr Fault kRepeat{"repeat", "code length repeat without a previous length or past the last length"};
constexpr Fault kCodeCounts{"code counts",
                            "dynamic block declares more than 286 literal/length or 30 distance codes"};
constexpr Fault kNoEndOfBlock{"no end of block", "literal/length code has no end-of-block symbol"};
constexpr Fault kCodeLength{"code length", "invalid code length symbol"};
constexpr Fault kLiteral{"literal", "invalid literal/length symbol"};
constexpr Fault kDistanceCode{"distance code", "invalid distance symbol"};
constexpr Fault kDistance{"distance", "distance reaches before the start of the data or beyond the window"};
constexpr Fault kAdler{"adler32", "Adler-32 checksum of the decoded data does not match"};

// Order in which the code-length code lengths are sent (RFC 1951, 3.2.7).
constexpr std::uint8_t G_CODELEN_ORDER[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

// The fast loop runs while this much input and output are left: two refills of at
// most 7 bytes, each loading 8; three literals and a longest match.
constexpr std::ptrdiff_t kFastInput = 16;
constexpr std::ptrdiff_t kFastOutput = 3 + 258;

struct FixedTables {
    std::uint32_t literal[T::kLiteralLengthSize];
    std::uint32_t distance[T::kDistanceSize];

    FixedTables() {
        std::uint8_t lengths[288];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + 288, 8);
        T::build(T::Kind::LiteralLength, lengths, 288, literal);
        std::fill(lengths, lengths + 32, 5);
        T::build(T::Kind::Distance, lengths, 32, distance);
    }
};

const FixedTables& fixedTables() {
    static const FixedTables tables;
    return tables;
}

inline std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

inline void copy8(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, 8);
}
inline void copy4(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, 4);
}
inline void copy16(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, 16);
}

// The base value of a length or distance entry plus its extra bits, taken from the
// bits as they were before the entry's bits were dropped.
inline std::uint32_t valueOf(std::uint32_t e, std::uint64_t saved) {
    return (e >> 16) + ((std::uint32_t(saved) & T::lowBits(e & 0xFF)) >> ((e >> 8) & 0xF));
}

inline bool isInvalid(std::uint32_t e) {
    return (e & (T::kExceptional | T::kEndOfBlock)) == T::kExceptional;
}

inline void copy2(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, 2);
}

// Copies a match whose source lies wholly in this call's output. Writes exactly
// out[0 .. length) (3 <= length <= 258); overlapping sources repeat the last
// `distance` bytes. Whole-word copies never read bytes they have not written yet: the
// source runs at least a word behind, and the last word is copied again ending at the
// match's end. Short matches far back, the common case, take two stores.
inline std::uint8_t* copyNear(std::uint8_t* out, std::uint32_t distance, std::uint32_t length) {
    std::uint8_t* const end = out + length;
    const std::uint8_t* src = out - distance;
    if (distance >= 16) [[likely]] {
        if (length <= 16) {
            if (length >= 8) {
                copy8(out, src);
                copy8(end - 8, end - 8 - distance);
            } else if (length >= 4) {
                copy4(out, src);
                copy4(end - 4, end - 4 - distance);
            } else {
                copy2(out, src);
                copy2(end - 2, end - 2 - distance);
            }
            return end;
        }
        copy16(out, src);
        if (length > 32) {
            out += 16;
            src += 16;
            do {
                copy16(out, src);
                out += 16;
                src += 16;
            } while (end - out > 16);
        }
        copy16(end - 16, end - 16 - distance);
        return end;
    }
    if (distance >= 8) {
        if (length >= 8) {
            do {
                copy8(out, src);
                out += 8;
                src += 8;
            } while (end - out >= 8);
            if (out < end)
                copy8(end - 8, end - 8 - distance);
        } else if (length >= 4) {
            copy4(out, src);
            copy4(end - 4, end - 4 - distance);
        } else {
            out[0] = src[0];
            out[1] = src[1];
            out[2] = src[2];
        }
        return end;
    }
    if (length < 8) {
        while (out < end)
            *out++ = *src++;
        return end;
    }
    // The data repeats with every multiple of the distance: build 16 bytes of the
    // pattern, store them, and step by the largest multiple of the distance in 16.
    static constexpr std::uint8_t kStep[8] = {0, 16, 16, 15, 16, 15, 12, 14};
    std::uint8_t pattern[16] = {};
    for (unsigned i = 0; i < 16; ++i)
        pattern[i] = i < distance ? src[i] : pattern[i - distance];
    const unsigned step = kStep[distance];
    while (end - out >= 16) {
        copy16(out, pattern);
        out += step;
    }
    // Fewer than 16 bytes are left, starting at the pattern's start.
    const auto rest = std::size_t(end - out);
    if (rest >= 8) {
        copy8(out, pattern);
        copy8(end - 8, pattern + rest - 8);
    } else {
        for (std::size_t i = 0; i < rest; ++i)
            out[i] = pattern[i];
    }
    return end;
}

// Copies exactly `length` bytes from a source that does not overlap the destination.
inline void copyDisjoint(std::uint8_t* out, const std::uint8_t* src, std::size_t length) {
    if (length >= 16) {
        std::uint8_t* const end = out + length;
        while (end - out > 16) {
            copy16(out, src);
            out += 16;
            src += 16;
        }
        copy16(end - 16, src - (16 - (end - out)));
    } else if (length >= 8) {
        copy8(out, src);
        copy8(out + length - 8, src + length - 8);
    } else if (length >= 4) {
        copy4(out, src);
        copy4(out + length - 4, src + length - 4);
    } else {
        for (std::size_t i = 0; i < length; ++i)
            out[i] = src[i];
    }
}

// Copies a match whose source starts `back` bytes before this call's output, in the
// history ending at windowEnd, and may run on into the output (which then starts
// `distance - back` bytes before the match).
inline std::uint8_t* copyFar(std::uint8_t* out, const std::uint8_t* windowEnd, std::size_t back,
                             std::uint32_t distance, std::uint32_t length) {
    if (back >= length) {
        copyDisjoint(out, windowEnd - back, length);
        return out + length;
    }
    copyDisjoint(out, windowEnd - back, back);
    const std::uint8_t* const from = out - distance;
    for (std::size_t i = back; i < length; ++i)
        out[i] = from[i];
    return out + length;
}

// [SECTION] Fast loop

// Why the fast loop stopped.
enum class FastEnd { Margin, BlockEnd, Literal, DistanceCode, Distance };

// The fast loop's state: decoding runs while `in` <= inLimit and `out` <= outLimit.
struct FastLoop {
    const std::uint8_t* in;
    const std::uint8_t* inLimit;
    std::uint8_t* out;
    std::uint8_t* start; // the start of this call's output
    std::uint8_t* outLimit;
    std::uint64_t bits;
    unsigned count;
    const std::uint32_t* literals;
    const std::uint32_t* distances;
    std::size_t history; // bytes of earlier calls in the window
    const std::uint8_t* windowEnd;
    std::uint32_t maxDistance; // the declared window size
    FastEnd end;
};

// Tops the bit buffer up to at least 56 bits with one unaligned load and no branch.
// Bits above the count already hold the following input, so or-ing the load again is
// harmless.
// Only the low byte of `left` is the bit count (at most 63): the loop subtracts whole
// table entries from it, whose low byte is the number of bits they take.
inline void refillFast(std::uint64_t& bits, std::uint32_t& left, const std::uint8_t*& in) {
    bits |= load64(in) << (left & 63);
    in += 7 - ((left >> 3) & 7);
    left |= 56;
}

// The base value of a length or distance entry (no flags set) plus its extra bits,
// taken from the bits as they were before the entry's bits were dropped.
// `Ops::low(v, n)` is the low n bits of v.
template <class Ops> inline std::uint32_t extraValue(std::uint32_t e, std::uint64_t saved) {
    return (e >> 16) + (std::uint32_t(Ops::low(saved, std::uint8_t(e))) >> std::uint8_t(e >> 8));
}

// The decoding of literals, lengths and distances while enough input and output are
// left, with no test of either inside an iteration. Each iteration starts with at
// least 56 bits: up to three root literals (11 bits each) and the lookup of the next
// entry, or two literals and a length (a root entry, or a subtable entry of up to 20
// bits); a distance (up to 28 bits) after a second refill. The entry for the next
// symbol is looked up before the current one is finished with, so the table load
// overlaps the stores and the copy.
//
// `Ops::match(out, distance, length)` copies a match within this call's output and
// returns its end; it writes exactly out[0 .. length).
template <class Ops> [[gnu::always_inline]] inline void runFastLoop(FastLoop& s) {
    using T = HuffmanTable;
    constexpr std::uint64_t kLiteralMask = (1u << T::kLiteralLengthBits) - 1;
    constexpr std::uint64_t kDistanceMask = (1u << T::kDistanceBits) - 1;
    const std::uint8_t* in = s.in;
    const std::uint8_t* const inLimit = s.inLimit;
    std::uint8_t* out = s.out;
    std::uint8_t* const start = s.start;
    std::uint8_t* const outLimit = s.outLimit;
    const std::uint32_t* const lt = s.literals;
    const std::uint32_t* const dt = s.distances;
    std::uint64_t bits = s.bits;
    std::uint32_t left = s.count;
    FastEnd end = FastEnd::Margin;

    refillFast(bits, left, in);
    std::uint32_t e = lt[bits & kLiteralMask];
    do {
        refillFast(bits, left, in);
        std::uint64_t saved = bits;
        bits >>= std::uint8_t(e);
        left -= e;
        if (e & T::kLiteral) {
            *out++ = std::uint8_t(e >> 16);
            e = lt[bits & kLiteralMask];
            saved = bits;
            bits >>= std::uint8_t(e);
            left -= e;
            if (e & T::kLiteral) {
                *out++ = std::uint8_t(e >> 16);
                e = lt[bits & kLiteralMask];
                saved = bits;
                bits >>= std::uint8_t(e);
                left -= e;
                if (e & T::kLiteral) {
                    *out++ = std::uint8_t(e >> 16);
                    e = lt[bits & kLiteralMask];
                    continue;
                }
            }
        }
        // The entry taken last is a length, the end of the block, a subtable pointer
        // (its root bits taken) or an invalid code.
        if (e & T::kExceptional) [[unlikely]] {
            if (e & T::kSubtable) {
                e = lt[(e >> 16) + (bits & T::lowBits((e >> 8) & 0xF))];
                saved = bits;
                bits >>= std::uint8_t(e);
                left -= e;
                if (e & T::kLiteral) {
                    *out++ = std::uint8_t(e >> 16);
                    e = lt[bits & kLiteralMask];
                    continue;
                }
            }
            if (e & T::kExceptional) {
                end = (e & T::kEndOfBlock) ? FastEnd::BlockEnd : FastEnd::Literal;
                break;
            }
        }
        const std::uint32_t length = extraValue<Ops>(e, saved);

        // The distance's root entry needs 8 of the at least 14 bits left; the refill
        // for the rest of its code and its extra bits runs beside the table load.
        e = dt[bits & kDistanceMask];
        refillFast(bits, left, in);
        if (e & T::kExceptional) [[unlikely]] {
            if (!(e & T::kSubtable)) {
                end = FastEnd::DistanceCode;
                break;
            }
            bits >>= T::kDistanceBits;
            left -= T::kDistanceBits;
            e = dt[(e >> 16) + (bits & T::lowBits((e >> 8) & 0xF))];
            if (e & T::kExceptional) {
                end = FastEnd::DistanceCode;
                break;
            }
        }
        saved = bits;
        bits >>= std::uint8_t(e);
        left -= e;
        const std::uint32_t distance = extraValue<Ops>(e, saved);
        e = lt[bits & kLiteralMask];

        const auto produced = std::size_t(out - start);
        if (distance > produced || distance > s.maxDistance) [[unlikely]] {
            if (distance > s.maxDistance || distance > produced + s.history) {
                end = FastEnd::Distance;
                break;
            }
            out = Ops::far(out, s.windowEnd, distance - produced, distance, length);
            continue;
        }
        out = Ops::match(out, distance, length);
    } while (in <= inLimit && out <= outLimit);

    s.in = in;
    s.count = left & 0xFF;
    s.bits = bits & ((std::uint64_t(1) << s.count) - 1);
    s.out = out;
    s.end = end;
}

struct PlainOps {
    static std::uint64_t low(std::uint64_t v, unsigned n) { return v & ((std::uint64_t(1) << n) - 1); }
    static std::uint8_t* match(std::uint8_t* out, std::uint32_t distance, std::uint32_t length) {
        return copyNear(out, distance, length);
    }
    static std::uint8_t* far(std::uint8_t* out, const std::uint8_t* windowEnd, std::size_t back,
                             std::uint32_t distance, std::uint32_t length) {
        return copyFar(out, windowEnd, back, distance, length);
    }
};

void fastLoopGeneric(FastLoop& s) {
    runFastLoop<PlainOps>(s);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KROX_INFLATE_DISPATCH 1
// The same loop with BMI2's shifts and bit extraction, which take any register as
// the count and leave the flags alone. Chosen at run time, on processors that have
// them.
struct Bmi2Ops : PlainOps {
    __attribute__((target("bmi2"))) static std::uint64_t low(std::uint64_t v, unsigned n) {
        return _bzhi_u64(v, n);
    }
};

__attribute__((target("bmi2"), flatten)) void fastLoopBmi2(FastLoop& s) {
    runFastLoop<Bmi2Ops>(s);
}

// With AVX-512 too: a match of up to 32 bytes whose source lies wholly before it
// (most matches) is one load and one store masked to its length, with no branch on
// the length; longer ones at least 32 back go 32 bytes at a time, the last store
// masked. A load may read up to 29 bytes of the output not written yet; the fast
// loop's output margin keeps them inside the buffer.
struct Avx512Ops : Bmi2Ops {
    __attribute__((target("avx512bw,avx512vl,bmi2"))) static std::uint8_t*
    match(std::uint8_t* out, std::uint32_t distance, std::uint32_t length) {
        const std::uint8_t* src = out - distance;
        if (length <= 32 && distance >= length) [[likely]] {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
            _mm256_mask_storeu_epi8(out, _bzhi_u32(~0u, length), v);
            return out + length;
        }
        if (distance >= 32) {
            std::uint8_t* const end = out + length;
            do {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
                out += 32;
                src += 32;
            } while (end - out > 32);
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
            _mm256_mask_storeu_epi8(out, _bzhi_u32(~0u, std::uint32_t(end - out)), v);
            return end;
        }
        return copyNear(out, distance, length);
    }
    // A match of up to 32 bytes wholly in the window: a load masked to its length
    // (nothing past the window is read) and a masked store.
    __attribute__((target("avx512bw,avx512vl,bmi2"))) static std::uint8_t*
    far(std::uint8_t* out, const std::uint8_t* windowEnd, std::size_t back, std::uint32_t distance,
        std::uint32_t length) {
        if (back >= length && length <= 32) [[likely]] {
            const __mmask32 mask = _bzhi_u32(~0u, length);
            _mm256_mask_storeu_epi8(out, mask, _mm256_maskz_loadu_epi8(mask, windowEnd - back));
            return out + length;
        }
        return copyFar(out, windowEnd, back, distance, length);
    }
};

__attribute__((target("avx512bw,avx512vl,bmi2"), flatten)) void fastLoopAvx512(FastLoop& s) {
    runFastLoop<Avx512Ops>(s);
}
#endif

using FastLoopFunction = void (*)(FastLoop&);
using Variant = Inflater::Variant;

bool supports(Variant v) {
    switch (v) {
    case Variant::Generic:
        return true;
#ifdef KROX_INFLATE_DISPATCH
    case Variant::Bmi2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("bmi2");
    case Variant::Avx512:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
               __builtin_cpu_supports("bmi2");
#else
    default:
        return false;
#endif
    }
    return false;
}

FastLoopFunction loopOf(Variant v) {
    switch (v) {
#ifdef KROX_INFLATE_DISPATCH
    case Variant::Bmi2:
        return fastLoopBmi2;
    case Variant::Avx512:
        return fastLoopAvx512;
#endif
    default:
        return fastLoopGeneric;
    }
}

platform::VariantChoice<Variant>& choice() {
    static platform::VariantChoice<Variant> chosen{supports,
                                                   {Variant::Avx512, Variant::Bmi2, Variant::Generic}};
    return chosen;
}

} // namespace

Inflater::Variant Inflater::variant() {
    return choice().get();
}

bool Inflater::useVariant(Variant v) {
    return choice().use(v);
}

Inflater::Inflater(Format format)
    : format_(format), state_(format == Format::Zlib ? State::ZlibHeader : State::BlockHeader) {}

Inflater::~Inflater() = default;

void Inflater::setInput(const std::uint8_t* data, std::size_t size) {
    in_ = data;
    inEnd_ = data + size;
}

const char* Inflater::errorKey() const {
    return fault_ ? fault_->key : nullptr;
}

const char* Inflater::errorMessage() const {
    return fault_ ? fault_->message : nullptr;
}

Inflater::Status Inflater::inflate(std::uint8_t* out, std::size_t capacity, std::size_t& produced) {
    KROX_ASSERT(out != nullptr || capacity == 0, "inflate into a null buffer");
    Output o{out, out, out + capacity, out};
    Status status = run(o);
    produced = std::size_t(o.cursor - o.start);
    checksum(o);
    totalOut_ += produced;
    if (status == Status::NeedInput || status == Status::OutputFull)
        keepHistory(o.start, produced);
    return status;
}

Inflater::Result Inflater::inflateAll(Format format, const std::uint8_t* in, std::size_t inSize,
                                      std::uint8_t* out, std::size_t capacity) {
    auto inflater = std::make_unique<Inflater>(format);
    inflater->setInput(in, inSize);
    Result result{};
    result.status = inflater->inflate(out, capacity, result.produced);
    result.errorKey = inflater->errorKey();
    if (result.status == Status::NeedInput) {
        result.status = Status::Error;
        result.errorKey = kTruncated;
    }
    return result;
}

Inflater::Status Inflater::run(Output& out) {
    for (;;) {
        Step step = Step::Next;
        switch (state_) {
        case State::ZlibHeader:
            step = readZlibHeader();
            break;
        case State::BlockHeader:
            step = readBlockHeader();
            break;
        case State::StoredHeader:
            step = readStoredHeader();
            break;
        case State::StoredCopy:
            step = copyStored(out);
            break;
        case State::DynamicHeader:
            step = readDynamicHeader();
            break;
        case State::PrecodeLengths:
            step = readPrecodeLengths();
            break;
        case State::CodeLengths:
            step = readCodeLengths();
            break;
        case State::Codes:
            step = decodeCodes(out);
            break;
        case State::Trailer:
            step = readTrailer(out);
            break;
        case State::Done:
            return Status::Done;
        case State::Error:
            return Status::Error;
        }
        switch (step) {
        case Step::Next:
            break;
        case Step::NeedInput:
            return Status::NeedInput;
        case Step::OutputFull:
            return Status::OutputFull;
        case Step::Error:
            return Status::Error;
        }
    }
}

Inflater::Step Inflater::fail(const Fault& fault) {
    fault_ = &fault;
    state_ = State::Error;
    return Step::Error;
}

// [SECTION] Bits

void Inflater::fillBits() {
    while (bitCount_ <= 48 && in_ < inEnd_) {
        bits_ |= std::uint64_t(*in_++) << bitCount_;
        bitCount_ += 8;
    }
}

bool Inflater::needBits(unsigned n) {
    if (bitCount_ < n)
        fillBits();
    return bitCount_ >= n;
}

std::uint32_t Inflater::takeBits(unsigned n) {
    auto v = std::uint32_t(bits_ & ((std::uint64_t(1) << n) - 1));
    bits_ >>= n;
    bitCount_ -= n;
    return v;
}

// [SECTION] Headers

Inflater::Step Inflater::readZlibHeader() {
    if (!needBits(16))
        return Step::NeedInput;
    std::uint32_t cmf = takeBits(8);
    std::uint32_t flg = takeBits(8);
    if ((cmf << 8 | flg) % 31 != 0)
        return fail(kHeaderCheck);
    if ((cmf & 0xF) != 8)
        return fail(kMethod);
    if ((cmf >> 4) > 7)
        return fail(kWindow);
    if (flg & 0x20)
        return fail(kDictionary);
    windowSize_ = 1u << ((cmf >> 4) + 8);
    state_ = State::BlockHeader;
    return Step::Next;
}

Inflater::Step Inflater::readBlockHeader() {
    if (!needBits(3))
        return Step::NeedInput;
    std::uint32_t header = takeBits(3);
    lastBlock_ = header & 1;
    switch (header >> 1) {
    case 0:
        state_ = State::StoredHeader;
        return Step::Next;
    case 1:
        literalTable_ = fixedTables().literal;
        distanceTable_ = fixedTables().distance;
        state_ = State::Codes;
        return Step::Next;
    case 2:
        state_ = State::DynamicHeader;
        return Step::Next;
    default:
        return fail(kBlockType);
    }
}

Inflater::Step Inflater::readStoredHeader() {
    takeBits(bitCount_ & 7);
    if (!needBits(32))
        return Step::NeedInput;
    std::uint32_t length = takeBits(16);
    std::uint32_t complement = takeBits(16);
    if (length != (~complement & 0xFFFF))
        return fail(kStoredLength);
    storedLeft_ = length;
    state_ = State::StoredCopy;
    return Step::Next;
}

Inflater::Step Inflater::copyStored(Output& out) {
    while (storedLeft_ > 0) {
        if (out.cursor == out.end)
            return Step::OutputFull;
        // Whole bytes already in the bit buffer come first.
        if (bitCount_ >= 8) {
            *out.cursor++ = std::uint8_t(takeBits(8));
            --storedLeft_;
            continue;
        }
        std::size_t n = std::min({std::size_t(storedLeft_), std::size_t(out.end - out.cursor), inputLeft()});
        if (n == 0)
            return Step::NeedInput;
        std::memcpy(out.cursor, in_, n);
        out.cursor += n;
        in_ += n;
        storedLeft_ -= std::uint32_t(n);
    }
    endBlock();
    return Step::Next;
}

Inflater::Step Inflater::readDynamicHeader() {
    if (!needBits(14))
        return Step::NeedInput;
    std::uint32_t v = takeBits(14);
    literalCount_ = (v & 0x1F) + 257;
    distanceCount_ = ((v >> 5) & 0x1F) + 1;
    precodeCount_ = ((v >> 10) & 0xF) + 4;
    if (literalCount_ > 286 || distanceCount_ > 30)
        return fail(kCodeCounts);
    lengthsRead_ = 0;
    std::fill(std::begin(precodeLengths_), std::end(precodeLengths_), 0);
    if (!tables_)
        tables_.reset(new std::uint32_t[T::kPrecodeSize + T::kLiteralLengthSize + T::kDistanceSize]);
    state_ = State::PrecodeLengths;
    return Step::Next;
}

Inflater::Step Inflater::readPrecodeLengths() {
    for (; lengthsRead_ < precodeCount_; ++lengthsRead_) {
        if (!needBits(3))
            return Step::NeedInput;
        precodeLengths_[G_CODELEN_ORDER[lengthsRead_]] = std::uint8_t(takeBits(3));
    }
    switch (T::build(T::Kind::Precode, precodeLengths_, 19, tables_.get())) {
    case T::Result::OverSubscribed:
        return fail(kOverSubscribed);
    case T::Result::Incomplete:
        return fail(kIncomplete);
    case T::Result::Ok:
        break;
    }
    lengthsRead_ = 0;
    state_ = State::CodeLengths;
    return Step::Next;
}

Inflater::Step Inflater::readCodeLengths() {
    const std::uint32_t* precode = tables_.get();
    const unsigned total = literalCount_ + distanceCount_;
    while (lengthsRead_ < total) {
        fillBits();
        std::uint32_t e = precode[bits_ & T::lowBits(T::kPrecodeBits)];
        if (e & T::kExceptional)
            return bitCount_ < (e & 0xFF) ? Step::NeedInput : fail(kCodeLength);
        unsigned codeLength = e & 0xFF;
        unsigned symbol = e >> 16;
        unsigned extra = symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
        if (bitCount_ < codeLength + extra)
            return Step::NeedInput;
        takeBits(codeLength);
        if (symbol < 16) {
            lengths_[lengthsRead_++] = std::uint8_t(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned count;
        if (symbol == 16) {
            if (lengthsRead_ == 0)
                return fail(kRepeat);
            value = lengths_[lengthsRead_ - 1];
            count = 3 + takeBits(2);
        } else if (symbol == 17) {
            count = 3 + takeBits(3);
        } else {
            count = 11 + takeBits(7);
        }
        if (count > total - lengthsRead_)
            return fail(kRepeat);
        std::fill(lengths_ + lengthsRead_, lengths_ + lengthsRead_ + count, value);
        lengthsRead_ += count;
    }
    if (lengths_[256] == 0)
        return fail(kNoEndOfBlock);

    std::uint32_t* literal = tables_.get() + T::kPrecodeSize;
    std::uint32_t* distance = literal + T::kLiteralLengthSize;
    T::Result r = T::build(T::Kind::LiteralLength, lengths_, literalCount_, literal);
    if (r == T::Result::Ok)
        r = T::build(T::Kind::Distance, lengths_ + literalCount_, distanceCount_, distance);
    if (r != T::Result::Ok)
        return fail(r == T::Result::OverSubscribed ? kOverSubscribed : kIncomplete);
    literalTable_ = literal;
    distanceTable_ = distance;
    state_ = State::Codes;
    return Step::Next;
}

Inflater::Step Inflater::readTrailer(Output& out) {
    takeBits(bitCount_ & 7);
    if (!needBits(32))
        return Step::NeedInput;
    std::uint32_t stored = __builtin_bswap32(takeBits(32));
    checksum(out);
    if (stored != adler_)
        return fail(kAdler);
    state_ = State::Done;
    return Step::Next;
}

void Inflater::endBlock() {
    literalTable_ = nullptr;
    distanceTable_ = nullptr;
    if (!lastBlock_)
        state_ = State::BlockHeader;
    else
        state_ = format_ == Format::Zlib ? State::Trailer : State::Done;
}

// [SECTION] Compressed blocks

Inflater::Step Inflater::decodeCodes(Output& out) {
    for (;;) {
        if (matchLeft_ > 0) {
            auto room = std::size_t(out.end - out.cursor);
            if (room == 0)
                return Step::OutputFull;
            std::uint32_t n = std::min<std::size_t>(matchLeft_, room);
            copyMatch(out, matchDistance_, n);
            matchLeft_ -= n;
            if (matchLeft_ > 0)
                return Step::OutputFull;
        }
        if (inEnd_ - in_ >= kFastInput && out.end - out.cursor >= kFastOutput) {
            switch (decodeFast(out)) {
            case FastExit::BlockEnd:
                endBlock();
                return Step::Next;
            case FastExit::Error:
                state_ = State::Error;
                return Step::Error;
            case FastExit::Margin:
                break;
            }
        }
        Step step = decodeSlow(out);
        if (step != Step::Next || state_ != State::Codes)
            return step;
    }
}

// One literal, match or end of block, taken only when all of its bits are there and
// it can be written; otherwise nothing changes. Bits past the input's end read as 0,
// so nothing is decided on them: invalid entries carry their code length too.
Inflater::Step Inflater::decodeSlow(Output& out) {
    fillBits();
    std::uint64_t bits = bits_;
    int left = int(bitCount_);
    auto next = [&](const std::uint32_t* table, unsigned rootBits) {
        std::uint32_t e = table[bits & T::lowBits(rootBits)];
        if (e & T::kSubtable) {
            bits >>= rootBits;
            left -= int(rootBits);
            e = table[(e >> 16) + (bits & T::lowBits((e >> 8) & 0xF))];
        }
        return e;
    };
    auto drop = [&](std::uint32_t e) {
        bits >>= e & 0xFF;
        left -= int(e & 0xFF);
    };

    std::uint32_t e = next(literalTable_, T::kLiteralLengthBits);
    std::uint64_t saved = bits;
    drop(e);
    if (left < 0)
        return Step::NeedInput;
    if (isInvalid(e))
        return fail(kLiteral);
    if (e & T::kLiteral) {
        if (out.cursor == out.end)
            return Step::OutputFull;
        *out.cursor++ = std::uint8_t(e >> 16);
    } else if (e & T::kEndOfBlock) {
        endBlock();
    } else {
        const std::uint32_t length = valueOf(e, saved);
        e = next(distanceTable_, T::kDistanceBits);
        saved = bits;
        drop(e);
        if (left < 0)
            return Step::NeedInput;
        if (isInvalid(e))
            return fail(kDistanceCode);
        const std::uint32_t distance = valueOf(e, saved);
        if (distance > windowSize_ || distance > windowHave_ + std::size_t(out.cursor - out.start))
            return fail(kDistance);
        if (out.cursor == out.end)
            return Step::OutputFull;
        matchLeft_ = length;
        matchDistance_ = distance;
    }
    bits_ = bits;
    bitCount_ = unsigned(left);
    return Step::Next;
}

Inflater::FastExit Inflater::decodeFast(Output& o) {
    const FastLoopFunction fastLoop = loopOf(choice().get());
    FastLoop s{in_,
               inEnd_ - kFastInput,
               o.cursor,
               o.start,
               o.end - kFastOutput,
               bits_,
               bitCount_,
               literalTable_,
               distanceTable_,
               windowHave_,
               window_.get() + windowEnd_,
               windowSize_,
               FastEnd::Margin};
    fastLoop(s);
    in_ = s.in;
    bits_ = s.bits;
    bitCount_ = s.count;
    o.cursor = s.out;
    switch (s.end) {
    case FastEnd::Margin:
        return FastExit::Margin;
    case FastEnd::BlockEnd:
        return FastExit::BlockEnd;
    case FastEnd::Literal:
        fault_ = &kLiteral;
        break;
    case FastEnd::DistanceCode:
        fault_ = &kDistanceCode;
        break;
    case FastEnd::Distance:
        fault_ = &kDistance;
        break;
    }
    return FastExit::Error;
}

// [SECTION] History

void Inflater::copyMatch(Output& out, std::uint32_t distance, std::uint32_t length) {
    auto produced = std::size_t(out.cursor - out.start);
    if (distance > produced)
        out.cursor = copyFar(out.cursor, window_.get() + windowEnd_, distance - produced, distance, length);
    else if (length >= 3)
        out.cursor = copyNear(out.cursor, distance, length);
    else
        for (std::uint32_t i = 0; i < length; ++i, ++out.cursor)
            *out.cursor = *(out.cursor - distance);
}

// The window keeps the last windowSize_ bytes in a buffer twice that size, so new
// bytes are appended and the kept ones moved down only once per windowSize_ bytes.
void Inflater::keepHistory(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return;
    const std::uint32_t w = windowSize_;
    if (!window_)
        window_.reset(new std::uint8_t[2 * std::size_t(w)]);
    if (size >= w) {
        std::memcpy(window_.get(), data + size - w, w);
        windowEnd_ = w;
        windowHave_ = w;
        return;
    }
    auto n = std::uint32_t(size);
    if (windowEnd_ + n > 2 * w) {
        std::uint32_t keep = std::min(windowHave_, w - n);
        std::memmove(window_.get(), window_.get() + windowEnd_ - keep, keep);
        windowEnd_ = keep;
        windowHave_ = keep;
    }
    std::memcpy(window_.get() + windowEnd_, data, n);
    windowEnd_ += n;
    windowHave_ = std::min(w, windowHave_ + n);
}

void Inflater::checksum(Output& out) {
    if (format_ == Format::Zlib && out.cursor != out.checksummed)
        adler_ = Adler32::update(adler_, out.checksummed, std::size_t(out.cursor - out.checksummed));
    out.checksummed = out.cursor;
}

} // namespace com::velmora::zip
