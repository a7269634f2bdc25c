/*
 * Sends console bytes one at a time to stdout or stderr, chosen once at construction. Write errors
 * are ignored.
 */
#include "com/velmora/platform/io/SystemOutStream.h"

#include <cstdio>

using com::velmora::memory::ArrayReference;

namespace com::velmora::platform::io {

SystemOutStream::SystemOutStream(bool toStandardError) : toStandardError(toStandardError) {}

void SystemOutStream::close() {
    flush();
}

void SystemOutStream::flush() {}

// The array forms are the base's byte-by-byte loop through write(int).
void SystemOutStream::write(ArrayReference<std::int8_t> b) {
    OutputStream::write(b);
}

void SystemOutStream::write(ArrayReference<std::int8_t> b, int off, int len) {
    OutputStream::write(b, off, len);
}

void SystemOutStream::write(int value) {
    // fputc writes value converted to unsigned char, and its result is discarded.
    std::fputc(value, toStandardError ? stderr : stdout);
}

} // namespace com::velmora::platform::io
