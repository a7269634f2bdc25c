/*
 * Writes bytes straight to a host output file without buffering. Any failure to open, write, sync
 * or close sets `failed_`, and nothing clears it.
 */
#include "com/velmora/platform/io/FileOutputStream.h"

#include "platform/Files.h"

namespace com::velmora::platform::io {

FileOutputStream::FileOutputStream(memory::Reference<java::lang::String> path, bool append) {
    if (path)
        stream = host::Files::current().openWrite(path->toUtf8(), append);
    // A null path also counts as a failure, and later writes fail too because there is no stream.
    failed_ = !stream;
}

FileOutputStream::~FileOutputStream() {
    close();
}

void FileOutputStream::put(const void* data, int n) {
    if (!stream || !stream->write(data, n))
        failed_ = true;
}

void FileOutputStream::write(int value) {
    // Only the low 8 bits of value are written.
    auto byte = static_cast<std::uint8_t>(value);
    put(&byte, 1);
}

void FileOutputStream::write(memory::ArrayReference<std::int8_t> b, int off, int len) {
    if (len <= 0)
        return;
    KROX_CHECK_NOT_NULL(b.get());
    KROX_CHECK_RANGE(off, static_cast<std::int64_t>(off) + len, b->length);
    put(b->elements + off, len);
}

void FileOutputStream::flush() {}

bool FileOutputStream::sync() {
    if (!stream || !stream->sync())
        failed_ = true;
    return !failed_;
}

void FileOutputStream::close() {
    if (!stream)
        return;
    // The stream is dropped even when closing fails, so a second close returns at once.
    if (!stream->close())
        failed_ = true;
    stream.reset();
}

} // namespace com::velmora::platform::io
