/*
 * Implements the stream's out-of-line parts: lazy Adler-32 folding, bulk reads and skips, fault
 * recording, and the color, string and matrix readers. The checksum lives in s1 and s2, plus
 * adlerFrom, the first byte not yet folded into them. Primitive reads only move the position;
 * foldAdler adds the bytes from adlerFrom to the position when the checksum is asked for, before a
 * skip and at a fault. A fault is stored once in the LoadState, and the position then moves to the
 * limit so that later reads find nothing left.
 */
#include "com/velmora/m3g/M3GInputStream.h"

#include <algorithm>
#include <cstring>

#include "com/velmora/zip/Adler32.h"
#include "java/io/DataInputStream.h"
#include "javax/microedition/m3g/Transform.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using java::lang::String;
using javax::microedition::m3g::Transform;

namespace com::velmora::m3g {

M3GInputStream::M3GInputStream(ArrayReference<std::int8_t> array)
    : M3GInputStream(array, 0, array ? array->length : 0, nullptr) {}

// adlerFrom starts at begin so the checksum covers only this stream's range; without a shared
// state the stream reports to its own.
M3GInputStream::M3GInputStream(ArrayReference<std::int8_t> array, int begin, int end, LoadState* shared)
    : s1(1), s2(0), position(begin), limit(end), data(std::move(array)),
      bytes(data ? reinterpret_cast<const std::uint8_t*>(data->elements) : nullptr), adlerFrom(begin),
      state(shared ? shared : &ownState), overrunKey(kTruncated), errorPosition_(0) {}

M3GInputStream::~M3GInputStream() = default;

int M3GInputStream::available() {
    return limit - position;
}

// Packs s2 << 16 | s1 into the zlib Adler-32 form, adds the unfolded bytes in one call and splits
// the result back, so a fresh stream (s1 1, s2 0) starts from the value 1.
void M3GInputStream::foldAdler() {
    if (position > adlerFrom) {
        std::uint32_t adler = static_cast<std::uint32_t>(s2) << 16 | static_cast<std::uint32_t>(s1);
        adler =
            zip::Adler32::update(adler, bytes + adlerFrom, static_cast<std::size_t>(position - adlerFrom));
        s1 = static_cast<std::int32_t>(adler & 0xFFFF);
        s2 = static_cast<std::int32_t>(adler >> 16);
    }
    adlerFrom = position;
}

void M3GInputStream::resetAdler32() {
    s1 = 1;
    s2 = 0;
    adlerFrom = position;
}

std::int32_t M3GInputStream::getAdler32Value() {
    foldAdler();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s2) << 16 | static_cast<std::uint32_t>(s1));
}

int M3GInputStream::read() {
    if (position >= limit)
        return -1;
    return bytes[position++];
}

// Copies only what is left before the limit and fills the rest with 0xFF, yet returns len: with
// len 8 and 3 bytes left, 3 are copied, 5 are set to 0xFF, the position reaches the limit and 8 is
// returned.
int M3GInputStream::read(ArrayReference<std::int8_t> b, int off, int len) {
    if (len <= 0)
        return len;
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    int n = std::max(0, std::min(len, limit - position));
    std::memcpy(b->elements + off, bytes + position, static_cast<std::size_t>(n));
    std::memset(b->elements + off + n, 0xFF, static_cast<std::size_t>(len - n));
    position += n;
    return len;
}

// Folding first keeps the bytes already read in the checksum; moving adlerFrom past the skipped
// bytes leaves them out.
long long M3GInputStream::skip(long long n) {
    foldAdler();
    long long k = std::min<long long>(n, available());
    if (k <= 0)
        return 0;
    position += static_cast<int>(k);
    adlerFrom = position;
    return k;
}

bool M3GInputStream::advance(int n) {
    if (!need(n))
        return false;
    position += n;
    return true;
}

// Only the first fault of the load is kept. Folding before jumping to the limit keeps the checksum
// of the bytes actually read.
void M3GInputStream::fail(const char* key, std::string message) {
    if (failed())
        return;
    state->errorKey = key;
    state->errorMessage = std::move(message);
    errorPosition_ = position;
    // Nothing more is read from this stream.
    foldAdler();
    position = std::max(position, limit);
    adlerFrom = position;
}

// The shortfall is n minus what is left: needing 4 bytes with 1 left reports "3 bytes too early".
// Returning false makes need() fail.
bool M3GInputStream::overrun(int n) {
    if (failed())
        return false;
    fail(overrunKey, overrunKey == kTruncated
                         ? "the data ends " + std::to_string(n - (limit - position)) + " bytes too early"
                         : "the fields run past the object's Length");
    return false;
}

bool M3GInputStream::faultUnlessFits(std::int64_t bytes, const char* what) {
    if (failed())
        return false;
    if (bytes <= available())
        return true;
    fail(kCount, std::string(what) + " need " + std::to_string(bytes) + " bytes, " +
                     std::to_string(available()) + " are left in the object");
    return false;
}

// Tested again here because reserve() also calls this after a fault. budgetLeft may point at a
// counter shared with referenced files.
bool M3GInputStream::faultUnlessReserved(std::int64_t bytes, const char* what) {
    if (failed())
        return false;
    if (bytes <= *state->budgetLeft) {
        *state->budgetLeft -= bytes;
        return true;
    }
    fail(kBudget, std::string(what) + " need " + std::to_string(bytes) +
                      " bytes, more than the load's memory budget has left (" +
                      std::to_string(*state->budgetLeft) + ")");
    return false;
}

std::int32_t M3GInputStream::readColorRGB() {
    if (!need(3))
        return 0;
    const std::uint8_t* p = bytes + position;
    position += 3;
    return static_cast<std::int32_t>(0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 |
                                     p[2]);
}

// The file stores red, green, blue, alpha; alpha moves to the top byte, so bytes 0x0A 0x14 0x1E
// 0x28 give 0x280A141E.
std::int32_t M3GInputStream::readColorRGBA() {
    if (!need(4))
        return 0;
    const std::uint8_t* p = bytes + position;
    position += 4;
    return static_cast<std::int32_t>(std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 |
                                     std::uint32_t(p[1]) << 8 | p[2]);
}

// Looks for the terminator only up to the limit. When none is found, asking for one byte past the
// limit raises the overrun fault and an empty string is returned.
Reference<String> M3GInputStream::readString() {
    if (failed())
        return new String();
    const void* end =
        std::memchr(bytes + position, 0, static_cast<std::size_t>(std::max(0, limit - position)));
    if (!end) {
        need(limit - position + 1); // the terminator lies past the limit
        return new String();
    }
    int n = static_cast<int>(static_cast<const std::uint8_t*>(end) - (bytes + position));
    Reference<String> text = java::io::DataInputStream::decodeModifiedUtf8(bytes + position, n);
    position += n + 1;
    return text;
}

// After a fault the sixteen reads give 0, so a Transform is still returned and callers must test
// failed().
Reference<Transform> M3GInputStream::readMatrix() {
    float rowMajor[16];
    for (float& v : rowMajor)
        v = readFloat32();
    Reference<Transform> t(new Transform());
    t->set(rowMajor);
    return t;
}

} // namespace com::velmora::m3g
