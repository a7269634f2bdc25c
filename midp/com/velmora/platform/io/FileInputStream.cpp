/*
 * Reads a file through host::Files, counting down `remaining` from the size taken at open.
 * Single-byte reads go through a 1024-byte buffer refilled on demand. Array reads and skips first
 * use up what the buffer holds, then read the file directly. Any read that comes up short sets
 * `remaining` to 0, so the stream ends at that point.
 */
#include "com/velmora/platform/io/FileInputStream.h"

#include <algorithm>
#include <cstring>

#include "platform/Files.h"

namespace com::velmora::platform::io {

FileInputStream::FileInputStream(memory::Reference<java::lang::String> path)
    : remaining(0), buffered(0), bufferStart(0) {
    if (!path)
        return;
    host::Files& files = host::Files::current();
    std::string p = path->toUtf8();
    stream = files.openRead(p);
    if (!stream)
        return;
    std::int64_t size = files.size(p);
    // A negative size (unknown) becomes 0, so the stream reads as empty. Sizes above 2^31-1 are
    // cut to 2^31-1 so they fit the int count.
    remaining = size < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(size, 0x7fffffff));
}

FileInputStream::~FileInputStream() {
    close();
}

int FileInputStream::available() {
    return remaining;
}

void FileInputStream::close() {
    stream.reset();
}

int FileInputStream::readFile(void* into, int n) {
    if (!stream || n <= 0)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(into);
    int total = 0;
    // The host read may return fewer bytes than asked. The loop keeps reading until n bytes
    // arrive, or until a read returns 0 or fails.
    while (total < n) {
        std::int64_t got = stream->read(bytes + total, n - total);
        if (got <= 0)
            break;
        total += static_cast<int>(got);
    }
    return total;
}

int FileInputStream::read() {
    if (remaining <= 0)
        return -1;
    if (buffered == 0) {
        // A refill never asks for more than `remaining`, so the buffer cannot hold bytes past the
        // size given at open.
        buffered = readFile(buffer, std::min(BUFFER_SIZE, remaining));
        bufferStart = 0;
        if (buffered == 0) {
            remaining = 0; // the file ended before its size said
            return -1;
        }
    }
    --buffered;
    --remaining;
    return buffer[bufferStart++];
}

int FileInputStream::read(memory::ArrayReference<std::int8_t> b, int off, int len) {
    if (len <= 0)
        return 0;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    int want = std::min(len, remaining);
    auto* out = reinterpret_cast<std::uint8_t*>(b->elements + off);
    int k = std::min(want, buffered);
    std::memcpy(out, buffer + bufferStart, static_cast<size_t>(k));
    bufferStart += k;
    buffered -= k;
    // The rest goes straight into the caller's array, bypassing the buffer. Example: remaining
    // 3000, buffered 200, len 1000 takes 200 from the buffer and 800 from the file, which leaves
    // remaining at 2000.
    k += readFile(out + k, want - k);
    remaining = k < want ? 0 : remaining - k;
    return k;
}

long long FileInputStream::skip(long long n) {
    if (n <= 0)
        return 0;
    long long want = std::min<long long>(n, remaining);
    long long k = std::min<long long>(want, buffered);
    bufferStart += static_cast<int>(k);
    buffered -= static_cast<int>(k);
    // Skipped bytes beyond the buffer are read into this stack scratch area and thrown away, at
    // most 4096 bytes at a time.
    std::uint8_t scratch[4096];
    while (k < want) {
        int got = readFile(scratch, static_cast<int>(std::min<long long>(want - k, sizeof scratch)));
        if (got == 0)
            break;
        k += got;
    }
    remaining = k < want ? 0 : remaining - static_cast<int>(k);
    return k;
}

} // namespace com::velmora::platform::io
