#pragma once
// Inflater: a DEFLATE decoder (RFC 1951), bare or in the zlib format (RFC 1950), with
// a plain buffer interface. No streams, no objects: PNG decoding calls it directly and
// InflaterInputStream wraps it.
//
//   Inflater z(Inflater::Format::Zlib);
//   z.setInput(data, size);                   // the caller keeps the bytes alive
//   std::size_t got;
//   Inflater::Status s = z.inflate(out, capacity, got);   // decodes into out[0 .. got)
//
// One call decodes until the output is full, the input runs out or the data ends:
//   OutputFull  `capacity` bytes were written; call again with more room
//   NeedInput   every input byte has been taken; setInput the next ones and call again
//               (NeedInput when there is no more input means the data is truncated)
//   Done        the final block ended (zlib: and the Adler-32 trailer matched); later
//               calls return Done with nothing written; bytes after the end are ignored
//   Error       the data is corrupt; errorKey() and errorMessage() say why, and the
//               state stays Error
// A call that fills the output exactly still reads a following end of block and the
// zlib trailer, so decoding a known size in one call ends with Done on valid data.
//
// What is checked: the zlib header (method 8, window up to 32 KiB, header check bits,
// no preset dictionary), block types, stored-block lengths against their complements,
// the code counts of a dynamic block (at most 286 and 30), code lengths (no
// over-subscribed or incomplete codes, no repeat without a previous length or past the
// end), unassigned symbols, distances against the window and the bytes decoded so far,
// and the Adler-32 trailer. Corrupt data stops decoding at the
// first fault, before any byte that depends on it is written; bytes already handed out
// stay (a wrong checksum is only known at the end). The decoder writes nothing past
// out[got - 1] and reads nothing past the input it was given.
//
// Output is written straight into the caller's buffer, which also serves as the
// history for back-references; the window (twice the zlib window size, at most
// 64 KiB) is allocated only when a call returns before the data ends.
//
// Speed: while at least 16 input bytes and 261 bytes of room are left, a fast loop
// decodes without testing either, with the next table entry looked up before the
// current symbol is finished; a careful loop takes the ends. On x86-64 the loop's
// variant is chosen at run time (see Variant). The AVX-512 variant may read, never
// write, bytes of the caller's buffer past the output so far.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace com::velmora::zip {

class Inflater {
public:
    enum class Format { Raw, Zlib };
    enum class Status { NeedInput, OutputFull, Done, Error };
    // The key inflateAll and InflaterInputStream give data that ends too early.
    static constexpr const char* kTruncated = "truncated";

    explicit Inflater(Format format);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Replaces the input: bytes not taken yet are dropped, so give more only after
    // NeedInput (or before the first call).
    void setInput(const std::uint8_t* data, std::size_t size);
    // Input bytes given to setInput and not taken yet.
    std::size_t inputLeft() const { return static_cast<std::size_t>(inEnd_ - in_); }
    Status inflate(std::uint8_t* out, std::size_t capacity, std::size_t& produced);

    // Short fixed key of the fault, null unless Error: "header check", "method",
    // "window", "dictionary" (zlib header); "block type", "stored length";
    // "code counts" (more than 286 literal/length or 30 distance codes declared);
    // "over-subscribed", "incomplete", "repeat", "no end of block", "code length"
    // (code lengths); "literal", "distance code" (unassigned symbols); "distance"
    // (reaches before the data or beyond the window); "adler32".
    const char* errorKey() const;
    // A sentence for people, null unless Error.
    const char* errorMessage() const;
    // Bytes decoded so far.
    std::uint64_t totalOut() const { return totalOut_; }
    // The window size the data declares: 32 KiB for bare DEFLATE, from the zlib header
    // once it has been read.
    std::uint32_t windowSize() const { return windowSize_; }

    // Decodes a whole stream held in memory into out[0 .. capacity) in one call. Data
    // that ends early gives Error with kTruncated; OutputFull means it decodes to more
    // than `capacity` bytes.
    struct Result {
        Status status;
        std::size_t produced;
        const char* errorKey;
    };
    static Result inflateAll(Format format, const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                             std::size_t capacity);

    // The variant of the decoding loop: the fastest this processor runs (BMI2, and
    // AVX-512 for match copies, on x86-64), chosen at first use. All give the same
    // results; tests run each in turn.
    enum class Variant { Generic, Bmi2, Avx512 };
    static Variant variant();
    // Decodes with `v` from now on, in every thread; false (and no change) when this
    // processor cannot run it.
    static bool useVariant(Variant v);

    struct Fault; // a key and its sentence

private:
    enum class State : std::uint8_t {
        ZlibHeader,
        BlockHeader,
        StoredHeader,
        StoredCopy,
        DynamicHeader,
        PrecodeLengths,
        CodeLengths,
        Codes,
        Trailer,
        Done,
        Error,
    };
    // What a state step asks of run(): go on, or stop with a status.
    enum class Step { Next, NeedInput, OutputFull, Error };
    enum class FastExit { Margin, BlockEnd, Error };

    struct Output {
        std::uint8_t* start;
        std::uint8_t* cursor;
        std::uint8_t* end;
        std::uint8_t* checksummed; // Adler-32 covers start .. checksummed
    };

    Status run(Output& out);
    Step fail(const Fault& fault);
    Step readZlibHeader();
    Step readBlockHeader();
    Step readStoredHeader();
    Step copyStored(Output& out);
    Step readDynamicHeader();
    Step readPrecodeLengths();
    Step readCodeLengths();
    Step decodeCodes(Output& out);
    Step decodeSlow(Output& out);
    Step readTrailer(Output& out);
    FastExit decodeFast(Output& out);
    void endBlock();
    const Fault* checkDistance(const Output& out, std::uint32_t distance) const;
    void copyMatch(Output& out, std::uint32_t distance, std::uint32_t length);
    void keepHistory(const std::uint8_t* data, std::size_t size);
    void checksum(Output& out);

    void fillBits();
    bool needBits(unsigned n);
    std::uint32_t takeBits(unsigned n);

    Format format_;
    State state_;
    bool lastBlock_ = false;
    const Fault* fault_ = nullptr;

    const std::uint8_t* in_ = nullptr;
    const std::uint8_t* inEnd_ = nullptr;
    // Bits taken from the input and not used yet; the next bit is bit 0. Bits above
    // bitCount_ are zero whenever the slow paths run.
    std::uint64_t bits_ = 0;
    unsigned bitCount_ = 0;

    const std::uint32_t* literalTable_ = nullptr;
    const std::uint32_t* distanceTable_ = nullptr;
    std::uint32_t storedLeft_ = 0;
    std::uint32_t matchLeft_ = 0;
    std::uint32_t matchDistance_ = 0;

    // Dynamic block header being read.
    unsigned literalCount_ = 0;
    unsigned distanceCount_ = 0;
    unsigned precodeCount_ = 0;
    unsigned lengthsRead_ = 0;
    std::uint8_t precodeLengths_[19] = {};
    std::uint8_t lengths_[288 + 32] = {};

    std::uint32_t windowSize_ = 32768;
    std::uint32_t adler_ = 1;
    std::uint64_t totalOut_ = 0;

    // History from earlier calls: the last windowHave_ bytes before window_ + windowEnd_.
    std::unique_ptr<std::uint8_t[]> window_;
    std::uint32_t windowEnd_ = 0;
    std::uint32_t windowHave_ = 0;

    std::unique_ptr<std::uint32_t[]> tables_; // precode, literal/length and distance tables
};

} // namespace com::velmora::zip
