/*
 * Supplies the default stream operations: close, mark and reset do nothing, mark is unsupported,
 * and available is 0. The array read and readFastInt are built from repeated single-byte reads.
 */
#include "java/io/InputStream.h"

#include <cstdint>

#include "com/velmora/memory/Checks.h"

using com::velmora::memory::ArrayReference;

namespace java::io {

int InputStream::available() {
    return 0;
}

void InputStream::close() {}

void InputStream::mark(int) {}

bool InputStream::markSupported() {
    return false;
}

int InputStream::read(ArrayReference<std::int8_t> b) {
    return read(b, 0, b->length);
}

int InputStream::read(ArrayReference<std::int8_t> b, int off, int len) {
    // Returning before the checks means a null array with len 0 is accepted.
    if (len == 0)
        return 0;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    std::int8_t* out = b->elements + off;
    for (int i = 0; i < len; ++i) {
        int value = read();
        if (value < 0)
            return i == 0 ? -1 : i;
        out[i] = static_cast<std::int8_t>(value);
    }
    return len;
}

void InputStream::reset() {}

int InputStream::readFastInt() {
    // Shifted as unsigned so a -1 spreads its bits upward without undefined shifts.
    auto r1 = static_cast<std::uint32_t>(read());
    auto r2 = static_cast<std::uint32_t>(read());
    auto r3 = static_cast<std::uint32_t>(read());
    auto r4 = static_cast<std::uint32_t>(read());
    // Bytes 12 34 56 followed by -1 give -1, while -1 followed by 00 00 00 gives 0xFF000000.
    return static_cast<std::int32_t>((r1 << 24) | (r2 << 16) | (r3 << 8) | r4);
}

} // namespace java::io
