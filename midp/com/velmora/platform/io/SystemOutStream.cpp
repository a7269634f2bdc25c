#include "com/velmora/platform/io/SystemOutStream.h"

#include <cstdio>

#include "com/velmora/memory/Checks.h"

using com::velmora::memory::ArrayReference;

namespace com::velmora::platform::io {

SystemOutStream::SystemOutStream(bool toStandardError) : toStandardError(toStandardError) {}

void SystemOutStream::close() { flush(); }

void SystemOutStream::flush() {}

void SystemOutStream::write(ArrayReference<std::int8_t> b) { write(b, 0, b->length); }

void SystemOutStream::write(ArrayReference<std::int8_t> b, int off, int len) {
    if (len <= 0)
        return;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    for (int i = 0; i < len; ++i)
        write(static_cast<int>(b->elements[off + i]));
}

void SystemOutStream::write(int value) { std::fputc(value, toStandardError ? stderr : stdout); }

} // namespace com::velmora::platform::io
