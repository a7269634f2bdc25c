#pragma once
// M3GInputStream: reads the M3G format's little-endian primitive types from a byte
// array between a position and a read limit, keeping the Adler-32 of every byte
// consumed since resetAdler32 (skipped bytes excluded). The checksum is folded in
// bulk when it is asked for, so the primitive readers stay cheap.
//
// Faults. The file reader trusts nothing it reads: a stream carries the first fault
// of its load (a short key and a sentence), shared with every stream of the same
// load through its LoadState. Reading a primitive past the limit is a fault (the
// stream's overrun key: "truncated" for the file, "object length" inside an
// object); readers that find bad values call fail. After a fault every primitive
// reads 0 and the position stays at the limit, so loops end; callers test failed()
// before they act on what they read. The section reader adds where the fault
// happened (resource, section, object, offset) to the sentence.
//
// Memory: fits() checks that a count's elements can still be in the object before
// anything is allocated for them, and reserve() charges what a load allocates for
// its objects against the load's budget.

#include <cstdint>
#include <cstring>
#include <string>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/io/InputStream.h"
#include "java/lang/String.h"

namespace javax::microedition::m3g {
class Transform;
}

namespace com::velmora::m3g {

class M3GInputStream : public java::io::InputStream {
public:
    // Error keys of a rejected load (see Loader.h for what each covers).
    static constexpr const char* kMissing = "missing";
    static constexpr const char* kIdentifier = "identifier";
    static constexpr const char* kPng = "png";
    static constexpr const char* kBudget = "budget";
    static constexpr const char* kTruncated = "truncated";
    static constexpr const char* kCompression = "compression";
    static constexpr const char* kSectionLength = "section length";
    static constexpr const char* kStoredLength = "stored length";
    static constexpr const char* kSectionSize = "section size";
    static constexpr const char* kInflate = "inflate";
    static constexpr const char* kChecksum = "checksum";
    static constexpr const char* kObjectLength = "object length";
    static constexpr const char* kIndex = "index";
    static constexpr const char* kClass = "class";
    static constexpr const char* kNull = "null";
    static constexpr const char* kCount = "count";
    static constexpr const char* kEnumeration = "enumeration";
    static constexpr const char* kParent = "parent";
    static constexpr const char* kDepth = "depth";
    static constexpr const char* kTrack = "track";
    static constexpr const char* kKeyframes = "keyframes";
    static constexpr const char* kReference = "reference";

    // What all streams of one file share: the first fault, and the memory budget
    // (shared with the files it references, so it points at the load's counter).
    struct LoadState {
        static constexpr std::int64_t kDefaultBudget = std::int64_t(64) << 20;
        LoadState() = default;
        LoadState(const LoadState&) = delete;
        LoadState& operator=(const LoadState&) = delete;

        const char* errorKey = nullptr;
        std::string errorMessage;
        std::string notice; // what a file that loads carries beyond its data, for Loader::notice
        std::int64_t ownBudget = kDefaultBudget;
        std::int64_t* budgetLeft = &ownBudget;
    };

    // A stream over the whole array with a state of its own (the default budget).
    explicit M3GInputStream(com::velmora::memory::ArrayReference<std::int8_t> data);
    // A stream over data[begin, end) that reports to `state`.
    M3GInputStream(com::velmora::memory::ArrayReference<std::int8_t> data, int begin, int end,
                   LoadState* state);
    ~M3GInputStream() override;

    // limit - position.
    int available() override;
    // The next byte 0..255 (feeding the checksum), -1 at the limit (no fault).
    int read() override;
    using java::io::InputStream::read;
    // Bytes as read() gives them; at the limit the missing bytes are stored as 0xFF.
    int read(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    // Passes over min(n, available()) bytes without checksumming them.
    long long skip(long long n) override;

    // After a fault the limit stays at the position, so nothing more can be read.
    void setLimit(int n) { limit = failed() ? position : n; }
    int getLimit() const { return limit; }
    int getPosition() const { return position; }
    void resetAdler32();
    std::int32_t getAdler32Value();
    const com::velmora::memory::ArrayReference<std::int8_t>& getData() const { return data; }
    // Consumes n bytes as if read one by one (checksummed): the section reader takes a
    // section's data in bulk. False, with the overrun fault, when fewer remain.
    bool advance(int n);
    // The next n bytes to decode in place, consumed, when n are left before the limit;
    // null (nothing consumed, no fault) otherwise, so that a reader can fall back to
    // reading value by value and fail where the data ends.
    const std::uint8_t* take(int n) {
        if (n < 0 || n > limit - position)
            return nullptr;
        const std::uint8_t* p = bytes + position;
        position += n;
        return p;
    }

    int readByte() {
        if (!need(1))
            return 0;
        return bytes[position++];
    }
    bool readBoolean() { return readByte() != 0; }
    std::int32_t readInt16() { return static_cast<std::int16_t>(readUInt16()); }
    std::int32_t readUInt16() {
        if (!need(2))
            return 0;
        const std::uint8_t* p = bytes + position;
        position += 2;
        return p[0] | p[1] << 8;
    }
    std::int32_t readInt32() {
        if (!need(4))
            return 0;
        const std::uint8_t* p = bytes + position;
        position += 4;
        return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    }
    // Values from 2^31 up come out negative, as in readInt32.
    std::int32_t readUInt32() { return readInt32(); }
    std::int32_t readObjectIndex() { return readInt32(); }
    float readFloat32() {
        std::int32_t bits = readInt32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // 0xFF000000 | r << 16 | g << 8 | b.
    std::int32_t readColorRGB();
    // a << 24 | r << 16 | g << 8 | b.
    std::int32_t readColorRGBA();
    // UTF-8 bytes up to a 0 byte (consumed), decoded as modified UTF-8.
    com::velmora::memory::Reference<java::lang::String> readString();
    // 16 Float32 in row-major order.
    com::velmora::memory::Reference<javax::microedition::m3g::Transform> readMatrix();

    // Faults.
    void fail(const char* key, std::string message);
    bool failed() const { return state->errorKey != nullptr; }
    const char* errorKey() const { return state->errorKey; }
    const std::string& errorMessage() const { return state->errorMessage; }
    // Where the first fault was found.
    int errorPosition() const { return errorPosition_; }
    // The key of reading past the limit ("truncated" unless set).
    void setOverrunKey(const char* key) { overrunKey = key; }
    // Whether `bytes` more bytes are left before the limit; a fault (count) if not.
    bool fits(std::int64_t bytes, const char* what) {
        return (!failed() && bytes <= limit - position) || faultUnlessFits(bytes, what);
    }
    // Charges `bytes` of object memory to the load; a fault (budget) past it.
    bool reserve(std::int64_t bytes, const char* what) {
        if (failed() || bytes > *state->budgetLeft)
            return faultUnlessReserved(bytes, what);
        *state->budgetLeft -= bytes;
        return true;
    }
    LoadState* getState() const { return state; }

private:
    // The slow halves of fits and reserve: false, with the fault unless one came first.
    bool faultUnlessFits(std::int64_t bytes, const char* what);
    bool faultUnlessReserved(std::int64_t bytes, const char* what);
    // Whether n bytes remain; a fault (the overrun key) otherwise. A stream that has
    // failed has its position at its limit, so the quick test covers it.
    bool need(int n) { return n <= limit - position || overrun(n); }
    bool overrun(int n);
    void foldAdler();

    std::int32_t s1;
    std::int32_t s2;
    int position;
    int limit;
    com::velmora::memory::ArrayReference<std::int8_t> data;
    const std::uint8_t* bytes; // data's elements
    int adlerFrom;             // bytes before this are in s1, s2
    LoadState ownState;
    LoadState* state;
    const char* overrunKey;
    int errorPosition_;
};

} // namespace com::velmora::m3g
