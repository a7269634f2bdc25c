/*
 * Supplies the default output operations: close and flush do nothing, and the array writes send
 * each byte through write(int).
 */
#include "java/io/OutputStream.h"

#include "com/velmora/memory/Checks.h"

using com::velmora::memory::ArrayReference;

namespace java::io {

void OutputStream::close() {}

void OutputStream::flush() {}

void OutputStream::write(ArrayReference<std::int8_t> b) {
    write(b, 0, b->length);
}

void OutputStream::write(ArrayReference<std::int8_t> b, int off, int len) {
    if (len <= 0)
        return;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    for (int i = 0; i < len; ++i)
        write(static_cast<int>(b->elements[off + i]));
}

} // namespace java::io
