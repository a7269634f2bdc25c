#include "java/lang/System.h"

#include <cstring>

#include "com/velmora/platform/io/SystemOutStream.h"
#include "java/io/PrintStream.h"
#include "platform/Clock.h"

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;
using com::velmora::platform::io::SystemOutStream;
using java::io::PrintStream;

namespace java::lang {

// Defined in this order so out is made before err and released after it.
Reference<PrintStream> System::out(new PrintStream(Reference<SystemOutStream>(new SystemOutStream(false))));
Reference<PrintStream> System::err(new PrintStream(Reference<SystemOutStream>(new SystemOutStream(true))));

std::int64_t System::currentTimeMillis() {
    // Absolute times near 8e8 s carry about 0.1 us of rounding: a microsecond of
    // slack keeps a time such as start + 0.06 s from reading a millisecond short
    // (the virtual clock lands exactly on such times).
    return static_cast<std::int64_t>(host::Clock::current().now() * 1000.0 + 1e-3);
}

namespace {
template <class T> void copyElements(const ArrayReference<T>& src, std::int32_t srcPos,
                                     const ArrayReference<T>& dst, std::int32_t dstPos, std::int32_t count) {
    KROX_CHECK_NOT_NULL(src.get());
    KROX_CHECK_NOT_NULL(dst.get());
    KROX_CHECK_RANGE(srcPos, static_cast<std::int64_t>(srcPos) + count, src->length);
    KROX_CHECK_RANGE(dstPos, static_cast<std::int64_t>(dstPos) + count, dst->length);
    if (count <= 0)
        return;
    std::memmove(dst->elements + dstPos, src->elements + srcPos, sizeof(T) * static_cast<std::size_t>(count));
}
} // namespace

void System::arraycopy(ArrayReference<std::int8_t> src, std::int32_t srcPos, ArrayReference<std::int8_t> dst,
                       std::int32_t dstPos, std::int32_t count) {
    copyElements(src, srcPos, dst, dstPos, count);
}

void System::arraycopy(ArrayReference<std::int32_t> src, std::int32_t srcPos,
                       ArrayReference<std::int32_t> dst, std::int32_t dstPos, std::int32_t count) {
    copyElements(src, srcPos, dst, dstPos, count);
}

} // namespace java::lang
