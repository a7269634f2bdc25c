/*
 * Reads bytes from an int8 array between a start index and count, which is one past the last
 * readable index, and position advances with each read or skip. close drops the array reference
 * and the element pointer, after which available reports 0, so every read sees the end.
 */
#include "java/io/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

#include "com/velmora/memory/Checks.h"

using com::velmora::memory::ArrayReference;

namespace java::io {

ByteArrayInputStream::ByteArrayInputStream(ArrayReference<std::int8_t> b)
    : buffer(b), bytes(b->elements), count(b->length), position(0) {}

ByteArrayInputStream::ByteArrayInputStream(ArrayReference<std::int8_t> b, int offset, int length)
    : buffer(b), bytes(b->elements), count(offset + length), position(offset) {
    KROX_CHECK_RANGE(offset, static_cast<std::int64_t>(offset) + length, b->length);
}

ByteArrayInputStream::~ByteArrayInputStream() {
    close();
}

int ByteArrayInputStream::available() {
    return bytes ? count - position : 0;
}

void ByteArrayInputStream::close() {
    buffer = nullptr;
    bytes = nullptr;
}

int ByteArrayInputStream::read() {
    if (available() <= 0)
        return -1;
    // The byte is widened as unsigned, so a stored -1 reads as 255 and only the end yields -1.
    return static_cast<std::uint8_t>(bytes[position++]);
}

int ByteArrayInputStream::read(ArrayReference<std::int8_t> b) {
    return read(b, 0, b->length);
}

int ByteArrayInputStream::read(ArrayReference<std::int8_t> b, int off, int len) {
    int left = available();
    // The end gives -1 even when len is 0, while with bytes left a len of 0 or less gives 0.
    if (left <= 0)
        return -1;
    int k = std::min(len, left);
    if (k <= 0)
        return 0;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + k, b->length);
    std::memcpy(b->elements + off, bytes + position, static_cast<std::size_t>(k));
    position += k;
    return k;
}

long long ByteArrayInputStream::skip(long long n) {
    int k = std::min(static_cast<int>(static_cast<std::uint32_t>(n)), available());
    if (k <= 0)
        return 0;
    position += k;
    return k;
}

} // namespace java::io
