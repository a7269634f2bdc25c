#pragma once
// The base of every byte input stream. Subclasses provide the single-byte read and
// skip; the other operations have working defaults built on the single-byte read.
//
// End of data is -1 from the single-byte read. The default array read stops there
// and returns the count it got, or -1 when the stream was already at its end; streams
// that can read blocks faster override it. No operation throws or reports errors
// beyond its result, and nothing locks: streams live on the main thread.
//
// Subclasses that override one `read` overload bring the others back into scope
// with `using InputStream::read;`.

#include <cstdint>

#include "com/velmora/memory/ArrayReference.h"
#include "java/lang/Object.h"

namespace java::io {

class InputStream : public java::lang::Object {
public:
    // Bytes that can be read without waiting; 0 unless a subclass knows better.
    virtual int available();
    virtual void close();
    virtual void mark(int readLimit);
    virtual bool markSupported();
    // The next byte as 0..255, or -1 at the end of data.
    virtual int read() = 0;
    // read(b, 0, b.length).
    virtual int read(com::velmora::memory::ArrayReference<std::int8_t> b);
    // Up to len bytes into b[off] onward: the count stored, 0 when len is 0, -1 when
    // the stream is at its end before the first byte.
    virtual int read(com::velmora::memory::ArrayReference<std::int8_t> b, int off, int len);
    virtual void reset();
    virtual long long skip(long long n) = 0;
    // Four single-byte reads combined big-endian without masking: a -1 among them
    // sets every bit from its own position upward, so a -1 last gives -1 overall.
    virtual int readFastInt();
};

} // namespace java::io
