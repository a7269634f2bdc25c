#pragma once
// FileInputStream: a byte stream over a file, with a 1024-byte read-ahead buffer for
// the single-byte read (the data streams read numbers byte by byte).
//
// The stream hands out exactly the bytes the file holds: `remaining` starts at the
// file size and the buffer counts what really arrived, so a file that is shorter than
// its size said, or fails to read, ends early instead of yielding stale bytes. The
// array read returns 0 (not -1) once nothing remains.

#include <cstdint>
#include <memory>

#include "com/velmora/memory/Reference.h"
#include "java/io/InputStream.h"
#include "java/lang/String.h"

namespace host {
class InputFile;
}

namespace com::velmora::platform::io {

class FileInputStream : public java::io::InputStream {
public:
    static constexpr int BUFFER_SIZE = 1024;

    explicit FileInputStream(memory::Reference<java::lang::String> path);
    ~FileInputStream() override;

    using InputStream::read;
    int available() override;
    void close() override;
    int read() override;
    int read(memory::ArrayReference<std::int8_t> b, int off, int len) override;
    long long skip(long long n) override;

    // False when the file could not be opened (or after close).
    bool isOpen() const { return stream != nullptr; }

private:
    // Reads up to n bytes straight from the file; the count read (0 at the end or on error).
    int readFile(void* into, int n);

    std::unique_ptr<host::InputFile> stream;
    int remaining;
    int buffered;
    int bufferStart;
    std::uint8_t buffer[BUFFER_SIZE];
};

} // namespace com::velmora::platform::io
