#pragma once
// An input stream over a byte array, or over a window of one (offset, length). Holds
// a count on the array until close. Array reads return -1 once nothing is left and
// the shorter count when less is left than asked. No mark or reset.
//
// A closed stream reads as ended; the window is the caller's to keep inside the
// array (checked builds abort otherwise).

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "java/io/InputStream.h"

namespace java::io {

class ByteArrayInputStream : public InputStream {
public:
    explicit ByteArrayInputStream(com::velmora::memory::ArrayReference<std::int8_t> b);
    ByteArrayInputStream(com::velmora::memory::ArrayReference<std::int8_t> b, int offset, int length);
    ~ByteArrayInputStream() override;

    int available() override;
    // Releases the array; count and position keep their values.
    void close() override;
    int read() override;
    int read(com::velmora::memory::ArrayReference<std::int8_t> b) override;
    int read(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len) override;
    // At most what is left; n is taken as its low 32 bits and a negative n skips nothing.
    long long skip(long long n) override;

protected:
    com::velmora::memory::ArrayReference<std::int8_t> buffer;
    std::int8_t* bytes; // buffer's elements; null once closed
    int count;          // one past the last readable index
    int position;       // index of the next byte
};

} // namespace java::io
